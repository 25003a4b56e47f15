#pragma once
#include "viewmodels/shell/AppCalls.h"
#include "models/ProfileModel.h"
#include "storage/Identity.h"
#include "viewmodels/common/ViewModelState.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>

namespace quenvia {

// Behind the root scene: the start-up load (main sections, the signed-in test,
// the account's profiles), whether the root shows the profile picker or the
// content root, the profile chosen in the picker, whether the TV tab exists,
// and the texts of the app-wide alert. Every assignment is announced. Until the
// content root is shown the picker follows who is watching: when another account
// (or nobody) is signed in, the start-up load runs again for them.
class AppViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status state READ state NOTIFY stateChanged)
    Q_PROPERTY(QVariantList profiles READ profileCards NOTIFY stateChanged)
    Q_PROPERTY(ScreenState screenState READ screenState NOTIFY screenStateChanged)
    Q_PROPERTY(bool isShowMainSectionTv READ isShowMainSectionTv NOTIFY isShowMainSectionTvChanged)
    Q_PROPERTY(bool hasSelectedProfile READ hasSelectedProfile NOTIFY selectedProfileChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertTitleChanged)
    Q_PROPERTY(QVariant alertMessage READ alertMessageValue NOTIFY alertMessageChanged)
    // The child's profile, with a PIN code, that the stored token names: leaving
    // it for another profile needs that code. "" when there is none.
    Q_PROPERTY(QString lockedProfileId READ lockedProfileIdText NOTIFY stateChanged)
    // The picker's switch is under way: further choices are ignored.
    Q_PROPERTY(bool switching READ isSwitching NOTIFY switchingChanged)
    // Why the last choice did not go through; "" when there is nothing to say.
    Q_PROPERTY(QString switchMessage READ switchMessage NOTIFY switchMessageChanged)

public:
    enum class ScreenState { Profiles, Content };
    Q_ENUM(ScreenState)

    // On the services the app runs on (AppServices::current()).
    explicit AppViewModel(QObject *parent = nullptr);
    explicit AppViewModel(AppCalls calls, QObject *parent = nullptr);

    const ViewModelState<QList<ProfileModel>> &loadState() const { return m_state; }
    ViewModelStatus::Status state() const { return m_state.status(); }
    // The loaded profiles, in the server's order; empty unless loaded.
    QList<ProfileModel> profiles() const;
    // The picker's cards: "id", "name", "isChild" and "description" (the age
    // label of a child's profile, empty otherwise).
    QVariantList profileCards() const;

    ScreenState screenState() const { return m_screenState; }
    void setScreenState(ScreenState screenState);
    bool isShowMainSectionTv() const { return m_isShowMainSectionTv; }
    const std::optional<ProfileModel> &selectedProfile() const { return m_selectedProfile; }
    bool hasSelectedProfile() const { return m_selectedProfile.has_value(); }
    void setSelectedProfile(const std::optional<ProfileModel> &profile);

    QString alertTitle() const { return m_alertTitle; }
    void setAlertTitle(const QString &title);
    const std::optional<QString> &alertMessage() const { return m_alertMessage; }
    QVariant alertMessageValue() const;
    void setAlertMessage(const std::optional<QString> &message);

    // Starts the start-up load and returns at once; from idle it shows loading.
    // A load still running is superseded: its answers are dropped. The
    // requests are aborted when this object is destroyed.
    Q_INVOKABLE void loadData();
    // The error view's retry: back to idle, so the idle placeholder loads again.
    Q_INVOKABLE void retry();
    // The picker's choice: the service is asked to switch to that profile, and
    // only once it did and the stored token names it, that profile and the
    // content root. A failed switch stays on the picker with switchMessage;
    // choosing again retries. Nothing while the choice needs the PIN code
    // (pinCodeNeeded(index)) or a switch runs.
    Q_INVOKABLE void selectProfile(int index);
    bool isSwitching() const { return m_switching; }
    QString switchMessage() const { return m_switchMessage; }
    // Choosing that profile leaves the locked profile for another one.
    Q_INVOKABLE bool pinCodeNeeded(int index) const;
    // What the PIN screen says for that choice.
    Q_INVOKABLE QString pinCodeDescription(int index) const;
    // The locked profile's PIN code was typed correctly: the choice is free.
    Q_INVOKABLE void unlock();
    QString lockedProfileIdText() const;

Q_SIGNALS:
    void stateChanged();
    void screenStateChanged();
    void isShowMainSectionTvChanged();
    void selectedProfileChanged();
    void alertTitleChanged();
    void alertMessageChanged();
    void switchingChanged();
    void switchMessageChanged();

private:
    QCoro::Task<> load(std::shared_ptr<const AppCalls> calls);
    QCoro::Task<> switchTo(std::shared_ptr<const AppCalls> calls, ProfileModel profile);
    void setSwitching(bool switching);
    void setSwitchMessage(const QString &message);
    void setState(ViewModelState<QList<ProfileModel>> state);
    void setShowMainSectionTv();
    void followIdentity(const IdentityChange &change);

    // Shared with the coroutines under way, which may outlive this object.
    std::shared_ptr<const AppCalls> m_calls;
    // Moved on by every load; a load whose number is no longer current drops its answers.
    quint64 m_generation = 0;
    // The token store's identity generation the profiles were asked for under.
    quint64 m_identityGeneration = 0;
    ViewModelState<QList<ProfileModel>> m_state;
    ScreenState m_screenState = ScreenState::Profiles;
    bool m_isShowMainSectionTv = false;
    std::optional<ProfileModel> m_selectedProfile;
    std::optional<QUuid> m_lockedProfileId;
    QString m_alertTitle;
    bool m_switching = false;
    QString m_switchMessage;
    std::optional<QString> m_alertMessage;
};

} // namespace quenvia
