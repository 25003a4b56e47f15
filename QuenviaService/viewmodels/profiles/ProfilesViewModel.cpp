/*
 * Loads profiles into m_profiles and turns card presses into navigation or a server switch. load()
 * hands its rows to publish(), which marks them against the session's current profile; a change of
 * that profile runs publish() again over the rows already held. selectProfile() goes back, pushes
 * the PIN screen or starts switchTo(), and m_busy blocks presses while the switch waits. m_loading
 * separately admits one list request at a time.
 */
#include "viewmodels/profiles/ProfilesViewModel.h"

#include "api/AccountApiClient.h"
#include "viewmodels/common/ProfileTexts.h"
#include "viewmodels/profiles/ProfileSwitch.h"
#include "services/AppServices.h"

#include <QDebug>

namespace quenvia {

ProfilesViewModel::ProfilesViewModel(QObject *parent)
    : ProfilesViewModel(ProfilesCalls::from(AppServices::current()), parent)
{
}

ProfilesViewModel::ProfilesViewModel(ProfilesCalls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::move(calls))
{
}

void ProfilesViewModel::setCoordinator(NavigationCoordinator *coordinator)
{
    if (coordinator == m_coordinator)
        return;
    m_coordinator = coordinator;
    Q_EMIT coordinatorChanged();
}

void ProfilesViewModel::setUserInfo(UserInfo *userInfo)
{
    if (userInfo == m_userInfo)
        return;
    // Drops the connections to the previous session first; otherwise its later changes would still
    // republish this list.
    if (m_userInfo)
        disconnect(m_userInfo, nullptr, this, nullptr);
    m_userInfo = userInfo;
    if (m_userInfo) {
        // The marks and the editing rights follow the current profile.
        const auto refresh = [this] { publish(m_profiles.rows()); };
        connect(m_userInfo, &UserInfo::profileIdChanged, this, refresh);
        connect(m_userInfo, &UserInfo::isChildChanged, this, refresh);
    }
    publish(m_profiles.rows());
    Q_EMIT userInfoChanged();
}

void ProfilesViewModel::setChosenRow(int row)
{
    if (row == m_chosenRow)
        return;
    m_chosenRow = row;
    Q_EMIT chosenChanged();
}

// Looked up afresh on each read, so the answer follows the list as well as the chosen row; no such
// row means false.
bool ProfilesViewModel::chosenCanEdit() const
{
    const ProfileModel *chosen = m_profiles.at(m_chosenRow);
    return chosen && chosen->canEdit;
}

bool ProfilesViewModel::chosenHasPinCode() const
{
    const ProfileModel *chosen = m_profiles.at(m_chosenRow);
    return chosen && chosen->pinCode.has_value();
}

void ProfilesViewModel::loadData()
{
    load(false);
}

// Only puts the state back to idle; no request goes out until loadData() is called.
void ProfilesViewModel::retry()
{
    setState(ViewModelState<bool>::idle());
}

void ProfilesViewModel::reappear()
{
    if (m_state.value())
        load(true);
}

void ProfilesViewModel::selectProfile(int row)
{
    const ProfileModel *chosen = m_profiles.at(row);
    if (m_busy || !chosen || !m_coordinator || !m_userInfo)
        return;
    setMessage({});
    if (chosen->id == m_userInfo->profileId()) {
        m_coordinator->pop();
        return;
    }
    // The lock belongs to the profile being left, not to the one chosen: from a child with a PIN
    // code to an adult the PIN screen opens, the other way round switchTo() runs directly.
    if (currentIsLocked()) {
        const ProfileModel *current = m_profiles.find(m_userInfo->profileId());
        const QString currentName = current ? current->name : m_userInfo->name();
        m_coordinator->push(QuenviaRoute::profilePinCodeView(m_userInfo->profileId(), chosen->id, QDateTime(),
                                                             PinCodeViewState::Check,
                                                             ProfileTexts::leaveText(currentName, chosen->name)));
        return;
    }
    switchTo(*chosen);
}

void ProfilesViewModel::editPinCode(int row)
{
    const ProfileModel *profile = m_profiles.at(row);
    if (m_busy || !profile || !profile->canEdit || !m_coordinator)
        return;
    setMessage({});
    m_coordinator->push(QuenviaRoute::profilePinCodeView(profile->id, profile->id, QDateTime(),
                                                         PinCodeViewState::SetNew,
                                                         ProfileTexts::newPinText(profile->name)));
}

void ProfilesViewModel::editProfiles()
{
    if (!m_busy && m_coordinator)
        m_coordinator->push(QuenviaRoute::profileEdit());
}

// Reads m_userInfo unchecked, so callers must have tested it, as selectProfile() does. A row that
// is found settles the answer even when the session disagrees: a child whose PIN code is gone from
// the list is not locked, though hasPinCode() may still be true.
bool ProfilesViewModel::currentIsLocked() const
{
    // The list just read from the server wins over what the session kept.
    if (const ProfileModel *current = m_profiles.find(m_userInfo->profileId()))
        return current->isChild && current->pinCode.has_value();
    return m_userInfo->isChild() && m_userInfo->hasPinCode();
}

QCoro::Task<> ProfilesViewModel::load(bool quietly)
{
    if (m_loading)
        co_return;
    const QPointer<ProfilesViewModel> self(this);
    m_loading = true;
    if (!quietly)
        setState(ViewModelState<bool>::loading());
    std::vector<ProfileDto> dtos;
    try {
        dtos = co_await AccountApiClient(this).getProfiles();
    } catch (...) {
        if (!self)
            co_return;
        m_loading = false;
        qInfo().noquote() << "Error when load profiles";
        // A failed reload keeps the cards on show.
        if (!quietly)
            setState(ViewModelState<bool>::failed(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    m_loading = false;
    std::vector<ProfileModel> profiles;
    profiles.reserve(dtos.size());
    for (const ProfileDto &dto : dtos)
        profiles.push_back(ProfileModel::fromDto(dto));
    // Rows go in before the state turns loaded, so a listener on stateChanged finds them in place.
    publish(std::move(profiles));
    setState(ViewModelState<bool>::loaded(true));
}

// Takes the profile by value because a quiet reload can replace the rows while the switch is
// waiting, which could leave a reference into the list dangling.
QCoro::Task<> ProfilesViewModel::switchTo(ProfileModel profile)
{
    const QPointer<ProfilesViewModel> self(this);
    // Runs before the first suspension, as the task starts at the call, so a second press already
    // meets m_busy.
    setBusy(true);
    const bool switched = co_await deliverProfileSwitch(m_calls.changeProfile, profile.id);
    if (!self)
        co_return;
    setBusy(false);
    if (!switched) {
        setMessage(ProfileTexts::switchFailed());
        co_return;
    }
    profile.canEdit = false;
    if (m_userInfo)
        m_userInfo->setProfile(profile);
    if (m_coordinator)
        m_coordinator->pop();
}

void ProfilesViewModel::publish(std::vector<ProfileModel> profiles)
{
    const QUuid current = m_userInfo ? m_userInfo->profileId() : QUuid();
    m_profiles.replace(std::move(profiles), current, m_userInfo && m_userInfo->isChild());
    // The row number is the same but what stands in that row may differ, so the values derived
    // from it are announced as changed.
    Q_EMIT chosenChanged();
}

void ProfilesViewModel::setState(ViewModelState<bool> state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void ProfilesViewModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ProfilesViewModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

} // namespace quenvia
