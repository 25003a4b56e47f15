/*
 * Drives PIN entry against a cached list of profiles that load fetches. typeDigit passes a
 * finished entry either to check, which compares it with the cached code and may go on to
 * switchTo, or to confirmNewCode, which hands a repeated entry to save. The network steps are
 * coroutines: m_busy covers the waits in save, callPhone and switchTo, and m_done closes the
 * keypad once a code is accepted or saved. loadData has to succeed first, because typeDigit
 * ignores digits until the state holds a value.
 */
#include "viewmodels/profiles/ProfilePinCodeViewModel.h"

#include "api/AccountApiClient.h"
#include "extensions/DateExtensions.h"
#include "models/ProfileModel.h"
#include "viewmodels/common/ProfileTexts.h"
#include "viewmodels/profiles/ProfileSwitch.h"
#include "services/AppServices.h"

#include <QDebug>

namespace quenvia {

namespace {

QUuid profileIdFrom(const QString &text)
{
    // Text that can't be parsed gives a null QUuid, so a malformed id clears the property instead
    // of raising an error.
    return QUuid::fromString(text.trimmed());
}

} // namespace

ProfilePinCodeViewModel::ProfilePinCodeViewModel(QObject *parent)
    : ProfilePinCodeViewModel(ProfilesCalls::from(AppServices::current()), parent)
{
}

ProfilePinCodeViewModel::ProfilePinCodeViewModel(ProfilesCalls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::move(calls))
{
    // canRemind depends on the seconds left, so a change in the countdown has to announce the
    // actions as well.
    connect(&m_countdown, &ResendCountdown::secondsLeftChanged, this, [this] {
        Q_EMIT secondsLeftChanged();
        Q_EMIT actionsChanged();
    });
    // canRemind and canRemove are computed from these values, so a change in one of them must make
    // bindings read both again.
    for (auto signal : {&ProfilePinCodeViewModel::busyChanged, &ProfilePinCodeViewModel::stateChanged,
                        &ProfilePinCodeViewModel::viewStateChanged, &ProfilePinCodeViewModel::inputsChanged})
        connect(this, signal, this, &ProfilePinCodeViewModel::actionsChanged);
    // title and description are computed too. The title also depends on m_firstEntry, which has no
    // signal here, so confirmNewCode emits textsChanged itself.
    for (auto signal : {&ProfilePinCodeViewModel::viewStateChanged, &ProfilePinCodeViewModel::inputsChanged})
        connect(this, signal, this, &ProfilePinCodeViewModel::textsChanged);
    connect(&m_code, &DigitEntry::changed, this, &ProfilePinCodeViewModel::enteredCountChanged);
}

void ProfilePinCodeViewModel::setCoordinator(NavigationCoordinator *coordinator)
{
    if (coordinator == m_coordinator)
        return;
    m_coordinator = coordinator;
    Q_EMIT coordinatorChanged();
}

void ProfilePinCodeViewModel::setUserInfo(UserInfo *userInfo)
{
    if (userInfo == m_userInfo)
        return;
    m_userInfo = userInfo;
    Q_EMIT userInfoChanged();
}

void ProfilePinCodeViewModel::setCheckProfileId(const QString &id)
{
    // Compared after parsing, so the same id written with braces or surrounding spaces counts as
    // no change.
    const QUuid uuid = profileIdFrom(id);
    if (uuid == m_checkProfileId)
        return;
    m_checkProfileId = uuid;
    Q_EMIT inputsChanged();
}

void ProfilePinCodeViewModel::setNextProfileId(const QString &id)
{
    const QUuid uuid = profileIdFrom(id);
    if (uuid == m_nextProfileId)
        return;
    m_nextProfileId = uuid;
    Q_EMIT inputsChanged();
}

void ProfilePinCodeViewModel::setLastCallDate(const QDateTime &date)
{
    if (date == m_countdown.lastCallDate())
        return;
    m_countdown.setLastCallDate(date);
    Q_EMIT lastCallDateChanged();
}

void ProfilePinCodeViewModel::setViewState(PinCodeViewState state)
{
    if (state == m_viewState)
        return;
    m_viewState = state;
    // Digits typed for the old state must not count in the new one. Both are dropped before the
    // signal, so a title read in response is already right.
    m_firstEntry.reset();
    m_code.clear();
    Q_EMIT viewStateChanged();
}

void ProfilePinCodeViewModel::setViewStateValue(int state)
{
    // Other integers are ignored. The test relies on Check and Reminder being the lowest and
    // highest values of the enum.
    if (state >= int(PinCodeViewState::Check) && state <= int(PinCodeViewState::Reminder))
        setViewState(PinCodeViewState(state));
}

void ProfilePinCodeViewModel::setDescriptionText(const QString &text)
{
    if (text == m_descriptionText)
        return;
    m_descriptionText = text;
    Q_EMIT inputsChanged();
}

void ProfilePinCodeViewModel::setSwitchesProfile(bool switches)
{
    if (switches == m_switchesProfile)
        return;
    m_switchesProfile = switches;
    Q_EMIT inputsChanged();
}

QString ProfilePinCodeViewModel::title() const
{
    if (m_viewState != PinCodeViewState::SetNew)
        return ProfileTexts::checkTitle();
    return m_firstEntry ? ProfileTexts::confirmTitle() : ProfileTexts::newTitle();
}

QString ProfilePinCodeViewModel::description() const
{
    return m_viewState == PinCodeViewState::Reminder ? ProfileTexts::reminderText() : m_descriptionText;
}

bool ProfilePinCodeViewModel::canRemind() const
{
    // A profile missing from the cache, or one without a code, leaves nothing to remind of, so the
    // result is false.
    const ProfileDto *locked = profile(m_checkProfileId);
    return m_viewState != PinCodeViewState::SetNew && locked && locked->pinCode && !m_busy && !m_done
        && secondsLeft() == 0;
}

bool ProfilePinCodeViewModel::canRemove() const
{
    const ProfileDto *edited = profile(m_checkProfileId);
    return m_viewState == PinCodeViewState::SetNew && edited && edited->pinCode && !m_busy && !m_done;
}

void ProfilePinCodeViewModel::loadData()
{
    load();
}

void ProfilePinCodeViewModel::retry()
{
    // Only resets the state; fetching the profiles again takes a call to loadData.
    setState(ViewModelState<bool>::idle());
}

void ProfilePinCodeViewModel::appear()
{
    m_countdown.start();
}

void ProfilePinCodeViewModel::disappear()
{
    m_countdown.stop();
}

void ProfilePinCodeViewModel::typeDigit(int digit)
{
    if (m_busy || m_done || !m_state.value() || !m_code.accepts(digit))
        return;
    // Cleared before the digit is stored, because check or confirmNewCode may set a new message
    // further down that has to stay.
    setMessage({});
    if (!m_code.type(digit))
        return;
    if (m_viewState == PinCodeViewState::SetNew)
        confirmNewCode(m_code.text());
    else
        check(m_code.text());
}

void ProfilePinCodeViewModel::deleteDigit()
{
    if (m_busy || m_done || m_code.isEmpty())
        return;
    setMessage({});
    m_code.erase();
}

void ProfilePinCodeViewModel::remind()
{
    // Tested here as well as in the property: callPhone sets m_busy before it first suspends, so a
    // second press during the call stops at this line.
    if (canRemind())
        callPhone();
}

void ProfilePinCodeViewModel::removePinCode()
{
    // An empty optional tells save to remove the code rather than set one.
    if (canRemove())
        save(std::nullopt);
}

// The result points into m_profiles, which load and save replace. Don't hold it across a co_await;
// copy what is needed first.
const ProfileDto *ProfilePinCodeViewModel::profile(const QUuid &id) const
{
    for (const ProfileDto &dto : m_profiles)
        if (dto.id == id)
            return &dto;
    return nullptr;
}

QCoro::Task<> ProfilePinCodeViewModel::load()
{
    const QPointer<ProfilePinCodeViewModel> self(this);
    setState(ViewModelState<bool>::loading());
    try {
        std::vector<ProfileDto> profiles = co_await AccountApiClient(this).getProfiles();
        if (!self)
            co_return;
        // Assigned only after a successful fetch, so a failed reload keeps the earlier list.
        m_profiles = std::move(profiles);
    } catch (...) {
        if (!self)
            co_return;
        qInfo().noquote() << "Error when load profiles";
        // The exception has to be captured inside the handler, as std::current_exception returns
        // null outside it.
        setState(ViewModelState<bool>::failed(std::current_exception()));
        co_return;
    }
    setState(ViewModelState<bool>::loaded(true));
    // A missing profile is not a load failure: the state stays loaded and only the message tells
    // of it.
    if (!profile(m_checkProfileId))
        setMessage(ProfileTexts::profileGone());
}

QCoro::Task<> ProfilePinCodeViewModel::check(QString code)
{
    const ProfileDto *locked = profile(m_checkProfileId);
    if (!locked) {
        m_code.clear();
        setMessage(ProfileTexts::profileGone());
        co_return;
    }
    // With "1234" stored and "1243" typed, the entry is cleared and m_done stays false, so typing
    // can start again.
    if (locked->pinCode && *locked->pinCode != code) {
        qInfo().noquote() << "Wrong PIN code";
        m_code.clear();
        setMessage(ProfileTexts::wrongPin());
        co_return;
    }
    // A copy, so that nothing below depends on locked, which points into m_profiles.
    const std::optional<QString> pinCode = locked->pinCode;
    if (m_viewState == PinCodeViewState::Reminder && m_userInfo && m_userInfo->profileId() == m_checkProfileId)
        m_userInfo->setPinCode(pinCode);
    // Set before accepted is emitted, so handlers find the keypad closed. m_done has no signal of
    // its own, hence the explicit actionsChanged.
    m_done = true;
    Q_EMIT actionsChanged();
    // The owner may close the screen on the signal.
    const QPointer<ProfilePinCodeViewModel> self(this);
    Q_EMIT accepted();
    // self is tested first, since m_switchesProfile can't be read once the object is gone.
    if (!self || !m_switchesProfile)
        co_return;
    // With no next profile, or the same one, there is nothing to switch on the server and the
    // screen just closes.
    if (m_nextProfileId.isNull() || m_nextProfileId == m_checkProfileId) {
        if (m_coordinator)
            m_coordinator->pop();
        co_return;
    }
    co_await switchTo(m_nextProfileId);
}

QCoro::Task<> ProfilePinCodeViewModel::switchTo(QUuid profileId)
{
    const QPointer<ProfilePinCodeViewModel> self(this);
    const ProfileDto *next = profile(profileId);
    if (!next) {
        m_done = false;
        m_code.clear();
        setMessage(ProfileTexts::profileGone());
        co_return;
    }
    // Converted before the wait, because next would dangle if m_profiles were replaced meanwhile.
    const ProfileModel model = ProfileModel::fromDto(*next);
    setBusy(true);
    const bool switched = co_await deliverProfileSwitch(m_calls.changeProfile, profileId);
    if (!self)
        co_return;
    setBusy(false);
    if (!switched) {
        // The code was right: the keypad stays for another go at the switch.
        m_done = false;
        m_code.clear();
        setMessage(ProfileTexts::switchFailed());
        Q_EMIT actionsChanged();
        co_return;
    }
    // Updated only once the server has agreed, and before the screens close, so the session never
    // shows a profile that was refused.
    if (m_userInfo)
        m_userInfo->setProfile(model);
    // The PIN screen and the profile list under it.
    if (m_coordinator)
        m_coordinator->popCount(2);
}

void ProfilePinCodeViewModel::confirmNewCode(const QString &code)
{
    // The first entry is only kept. "1234" then "1234" reaches save; "1234" then "1235" drops
    // both, and the next code typed is a first entry again.
    if (!m_firstEntry) {
        m_firstEntry = code;
        m_code.clear();
        Q_EMIT textsChanged();
        return;
    }
    // Compared before the reset, which destroys the stored entry.
    const bool same = *m_firstEntry == code;
    m_firstEntry.reset();
    Q_EMIT textsChanged();
    if (!same) {
        m_code.clear();
        setMessage(ProfileTexts::pinMismatch());
        return;
    }
    save(code);
}

QCoro::Task<> ProfilePinCodeViewModel::save(std::optional<QString> pinCode)
{
    const QPointer<ProfilePinCodeViewModel> self(this);
    const QString failure = pinCode ? ProfileTexts::saveFailed() : ProfileTexts::removeFailed();
    setBusy(true);
    setMessage({});
    // The profile goes back as the server has it now, with only the code changed.
    std::optional<ProfileDto> edited;
    try {
        std::vector<ProfileDto> profiles = co_await AccountApiClient(this).getProfiles();
        if (!self)
            co_return;
        m_profiles = std::move(profiles);
        // Copied out of m_profiles, so the edit leaves the cache alone until the save succeeds and
        // survives the next suspension.
        if (const ProfileDto *current = profile(m_checkProfileId))
            edited = *current;
    } catch (...) {
        if (!self)
            co_return;
        qInfo().noquote() << "Error when load profiles";
    }
    // If edited is still empty, no save request is sent and saved stays false.
    bool saved = false;
    if (edited) {
        edited->pinCode = pinCode;
        saved = co_await AccountApiClient(this).saveProfile(*edited);
        if (!self)
            co_return;
    }
    setBusy(false);
    if (!saved) {
        if (edited)
            qInfo().noquote() << "Error on request to save profile";
        m_code.clear();
        setMessage(edited ? failure : ProfileTexts::profileGone());
        co_return;
    }
    // The cached list was fetched before the save and still has the old code. canRemove and check
    // read it, so it is brought up to date here.
    for (ProfileDto &dto : m_profiles)
        if (dto.id == m_checkProfileId)
            dto.pinCode = pinCode;
    m_done = true;
    Q_EMIT actionsChanged();
    // The session's copy changes only when the edited profile is the current one.
    if (m_userInfo && m_userInfo->profileId() == m_checkProfileId)
        m_userInfo->setPinCode(pinCode);
    if (m_coordinator)
        m_coordinator->pop();
}

QCoro::Task<> ProfilePinCodeViewModel::callPhone()
{
    const QPointer<ProfilePinCodeViewModel> self(this);
    setBusy(true);
    setMessage({});
    const bool called = co_await AccountApiClient(this).sendPin(m_checkProfileId);
    if (!self)
        co_return;
    setBusy(false);
    if (!called) {
        qInfo().noquote() << "Error when send PIN code";
        setMessage(ProfileTexts::callFailed());
        co_return;
    }
    // Does nothing if a reminder is already showing, so digits typed before a repeated call are
    // kept.
    setViewState(PinCodeViewState::Reminder);
    setLastCallDate(DateExtensions::reformatted(m_countdown.now()));
}

void ProfilePinCodeViewModel::setState(ViewModelState<bool> state)
{
    // Emits on each call without comparing, unlike the two setters below.
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void ProfilePinCodeViewModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ProfilePinCodeViewModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

} // namespace quenvia
