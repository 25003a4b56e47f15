#pragma once
#include "viewmodels/profiles/ProfilesCalls.h"
#include "dto/account/ProfileDto.h"
#include "viewmodels/common/DigitEntry.h"
#include "viewmodels/common/DigitPadModel.h"
#include "viewmodels/common/PinCodeViewState.h"
#include "viewmodels/common/ResendCountdown.h"
#include "viewmodels/common/ViewModelState.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <optional>
#include <vector>

namespace quenvia {

// The PIN code screen. Check: the PIN code of the profile being left is typed
// to go on to the next profile (the switch waits for the server; on success
// the PIN screen and the list under it close). Reminder: the same entry after
// the service has called the account's phone with the code, and the wait
// before another call. SetNew: a new code typed twice and saved into the
// profile, or the code removed. A wrong or unsaved code says so and keeps the
// keypad; a second action while one runs does nothing; no code is logged.
// Main thread only; every coroutine checks that the object lives on after each
// suspension.
class ProfilePinCodeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    // Profile ids as text, with or without braces.
    Q_PROPERTY(QString checkProfileId READ checkProfileIdText WRITE setCheckProfileId NOTIFY inputsChanged)
    Q_PROPERTY(QString nextProfileId READ nextProfileIdText WRITE setNextProfileId NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime lastCallDate READ lastCallDate WRITE setLastCallDate NOTIFY lastCallDateChanged)
    Q_PROPERTY(int viewState READ viewStateValue WRITE setViewStateValue NOTIFY viewStateChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText WRITE setDescriptionText NOTIFY inputsChanged)
    // False: a correct code only emits accepted(); the owner goes on (the start-up picker).
    Q_PROPERTY(bool switchesProfile READ switchesProfile WRITE setSwitchesProfile NOTIFY inputsChanged)

    Q_PROPERTY(quenvia::ViewModelStatus::Status state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString description READ description NOTIFY textsChanged)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)
    // How many digits are typed; the digits themselves stay inside.
    Q_PROPERTY(int enteredCount READ enteredCount NOTIFY enteredCountChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool canRemind READ canRemind NOTIFY actionsChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY actionsChanged)
    Q_PROPERTY(quenvia::DigitPadModel *digits READ digits CONSTANT)

public:
    static constexpr int pinDigits = 4;

    explicit ProfilePinCodeViewModel(QObject *parent = nullptr);
    explicit ProfilePinCodeViewModel(ProfilesCalls calls, QObject *parent = nullptr);

    ResendCountdown &countdown() { return m_countdown; }

    NavigationCoordinator *coordinator() const { return m_coordinator; }
    void setCoordinator(NavigationCoordinator *coordinator);
    UserInfo *userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfo *userInfo);
    QUuid checkProfileId() const { return m_checkProfileId; }
    QString checkProfileIdText() const { return m_checkProfileId.toString(QUuid::WithoutBraces); }
    void setCheckProfileId(const QString &id);
    QUuid nextProfileId() const { return m_nextProfileId; }
    QString nextProfileIdText() const { return m_nextProfileId.toString(QUuid::WithoutBraces); }
    void setNextProfileId(const QString &id);
    QDateTime lastCallDate() const { return m_countdown.lastCallDate(); }
    void setLastCallDate(const QDateTime &date);
    PinCodeViewState viewState() const { return m_viewState; }
    int viewStateValue() const { return int(m_viewState); }
    void setViewState(PinCodeViewState state);
    void setViewStateValue(int state);
    QString descriptionText() const { return m_descriptionText; }
    void setDescriptionText(const QString &text);
    bool switchesProfile() const { return m_switchesProfile; }
    void setSwitchesProfile(bool switches);

    ViewModelStatus::Status state() const { return m_state.status(); }
    QString title() const;
    QString description() const;
    int codeLength() const { return pinDigits; }
    int enteredCount() const { return m_code.size(); }
    bool isBusy() const { return m_busy; }
    QString message() const { return m_message; }
    int secondsLeft() const { return m_countdown.secondsLeft(); }
    bool canRemind() const;
    bool canRemove() const;
    DigitPadModel *digits() { return &m_digits; }

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void retry();
    // The wait before another call ticks while the screen is on show.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void typeDigit(int digit);
    Q_INVOKABLE void deleteDigit();
    // Asks the service to call the account's phone with the code.
    Q_INVOKABLE void remind();
    Q_INVOKABLE void removePinCode();

Q_SIGNALS:
    void coordinatorChanged();
    void userInfoChanged();
    void inputsChanged();
    void lastCallDateChanged();
    void viewStateChanged();
    void stateChanged();
    void textsChanged();
    void enteredCountChanged();
    void busyChanged();
    void messageChanged();
    void secondsLeftChanged();
    void actionsChanged();
    // The code was right (check and reminder).
    void accepted();

private:
    QCoro::Task<> load();
    QCoro::Task<> check(QString code);
    QCoro::Task<> switchTo(QUuid profileId);
    QCoro::Task<> save(std::optional<QString> pinCode);
    QCoro::Task<> callPhone();
    void confirmNewCode(const QString &code);
    const ProfileDto *profile(const QUuid &id) const;
    void setState(ViewModelState<bool> state);
    void setBusy(bool busy);
    void setMessage(const QString &message);

    ProfilesCalls m_calls;
    QPointer<NavigationCoordinator> m_coordinator;
    QPointer<UserInfo> m_userInfo;
    QUuid m_checkProfileId;
    QUuid m_nextProfileId;
    PinCodeViewState m_viewState = PinCodeViewState::Check;
    QString m_descriptionText;
    bool m_switchesProfile = true;

    ViewModelState<bool> m_state;
    std::vector<ProfileDto> m_profiles;
    DigitPadModel m_digits;
    ResendCountdown m_countdown;
    DigitEntry m_code{pinDigits};
    // SetNew: the first entry, waiting for its repetition.
    std::optional<QString> m_firstEntry;
    bool m_busy = false;
    // A correct code has been taken: nothing more is typed here.
    bool m_done = false;
    QString m_message;
};

} // namespace quenvia
