#include "viewmodels/shell/AppViewModel.h"

#include "constants/MainSectionConst.h"
#include "services/AppServices.h"

#include "viewmodels/common/ProfileTexts.h"
#include "storage/IdentityChanges.h"
#include "storage/TokenStore.h"

#include <QDebug>
#include <QPointer>

namespace quenvia {

AppViewModel::AppViewModel(QObject *parent) : AppViewModel(AppCalls::from(AppServices::current()), parent) {}

AppViewModel::AppViewModel(AppCalls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::make_shared<const AppCalls>(std::move(calls)))
    , m_identityGeneration(TokenStore::identityGeneration())
{
    connect(&IdentityChanges::instance(), &IdentityChanges::identityChanged, this, &AppViewModel::followIdentity);
}

void AppViewModel::followIdentity(const IdentityChange &change)
{
    // Once the content root is shown its screens follow on their own; an idle root has offered nothing.
    if (m_screenState == ScreenState::Content || m_state.isIdle()
        || !IdentityChanges::concerns(change, m_identityGeneration))
        return;
    m_identityGeneration = change.generation;
    // Another profile of the same account (the picker's own switch) leaves the list as it is.
    if (change.previous.accountId == change.current.accountId)
        return;
    // The profiles on offer were another account's: none is offered any more, and the load runs
    // again for who is watching now (nobody: straight to the content root).
    m_lockedProfileId.reset();
    setSwitchMessage({});
    setState(ViewModelState<QList<ProfileModel>>::loading());
    load(m_calls);
}

QList<ProfileModel> AppViewModel::profiles() const
{
    const auto *loaded = m_state.value();
    return loaded ? *loaded : QList<ProfileModel>();
}

QVariantList AppViewModel::profileCards() const
{
    QVariantList cards;
    for (const ProfileModel &profile : profiles()) {
        const QString description =
            profile.isChild && profile.parentLockMpaaRating ? ageLabel(*profile.parentLockMpaaRating) : QString();
        cards.append(QVariantMap{{QStringLiteral("id"), profile.id.toString(QUuid::WithoutBraces)},
                                 {QStringLiteral("name"), profile.name},
                                 {QStringLiteral("isChild"), profile.isChild},
                                 {QStringLiteral("description"), description}});
    }
    return cards;
}

void AppViewModel::setScreenState(ScreenState screenState)
{
    m_screenState = screenState;
    Q_EMIT screenStateChanged();
}

void AppViewModel::setSelectedProfile(const std::optional<ProfileModel> &profile)
{
    m_selectedProfile = profile;
    Q_EMIT selectedProfileChanged();
}

void AppViewModel::setAlertTitle(const QString &title)
{
    m_alertTitle = title;
    Q_EMIT alertTitleChanged();
}

QVariant AppViewModel::alertMessageValue() const
{
    return m_alertMessage ? QVariant(*m_alertMessage) : QVariant();
}

void AppViewModel::setAlertMessage(const std::optional<QString> &message)
{
    m_alertMessage = message;
    Q_EMIT alertMessageChanged();
}

void AppViewModel::loadData()
{
    load(m_calls);
}

void AppViewModel::retry()
{
    setState(ViewModelState<QList<ProfileModel>>::idle());
}

void AppViewModel::selectProfile(int index)
{
    const QList<ProfileModel> list = profiles();
    if (m_switching || index < 0 || index >= list.size() || pinCodeNeeded(index))
        return;
    switchTo(m_calls, list.at(index));
}

QCoro::Task<> AppViewModel::switchTo(std::shared_ptr<const AppCalls> calls, ProfileModel profile)
{
    const QPointer<AppViewModel> self(this);
    const quint64 generation = m_generation;
    setSwitching(true);
    setSwitchMessage({});
    bool switched = false;
    try {
        switched = co_await calls->changeProfile(profile.id);
    } catch (...) {
        switched = false;
    }
    if (!self)
        co_return;
    setSwitching(false);
    // Someone else signed in (or nobody is) meanwhile: the picker started over for them.
    if (generation != m_generation)
        co_return;
    // The child's interface must never show over a token that still names another profile.
    if (!switched || calls->storedProfileId() != profile.id) {
        setSwitchMessage(ProfileTexts::switchFailed());
        co_return;
    }
    setSelectedProfile(profile);
    setScreenState(ScreenState::Content);
}

void AppViewModel::setSwitching(bool switching)
{
    if (switching == m_switching)
        return;
    m_switching = switching;
    Q_EMIT switchingChanged();
}

void AppViewModel::setSwitchMessage(const QString &message)
{
    if (message == m_switchMessage)
        return;
    m_switchMessage = message;
    Q_EMIT switchMessageChanged();
}

bool AppViewModel::pinCodeNeeded(int index) const
{
    const QList<ProfileModel> list = profiles();
    return m_lockedProfileId && index >= 0 && index < list.size() && list.at(index).id != *m_lockedProfileId;
}

QString AppViewModel::pinCodeDescription(int index) const
{
    const QList<ProfileModel> list = profiles();
    if (!m_lockedProfileId || index < 0 || index >= list.size())
        return {};
    for (const ProfileModel &profile : list)
        if (profile.id == *m_lockedProfileId)
            return ProfileTexts::leaveText(profile.name, list.at(index).name);
    return {};
}

void AppViewModel::unlock()
{
    m_lockedProfileId.reset();
    Q_EMIT stateChanged();
}

QString AppViewModel::lockedProfileIdText() const
{
    return m_lockedProfileId ? m_lockedProfileId->toString(QUuid::WithoutBraces) : QString();
}

void AppViewModel::setState(ViewModelState<QList<ProfileModel>> state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void AppViewModel::setShowMainSectionTv()
{
    if (m_isShowMainSectionTv)
        return;
    m_isShowMainSectionTv = true;
    Q_EMIT isShowMainSectionTvChanged();
}

QCoro::Task<> AppViewModel::load(std::shared_ptr<const AppCalls> calls)
{
    // The calls are held by value so a request in flight outlives this object;
    // the requests are owned by this object, so they end with it.
    QPointer<AppViewModel> self(this);
    const quint64 generation = ++m_generation;
    const auto current = [&] { return self && m_generation == generation; };
    using State = ViewModelState<QList<ProfileModel>>;
    if (m_state.isIdle())
        setState(State::loading());
    m_identityGeneration = TokenStore::identityGeneration();

    std::vector<MainSectionDto> sections;
    try {
        sections = co_await calls->getSections(this);
    } catch (...) {
        if (!current())
            co_return;
        qInfo().noquote() << "Error when load sections";
        setState(State::failed(std::current_exception()));
        co_return;
    }
    if (!current())
        co_return;
    for (const MainSectionDto &section : sections) {
        if (section.uri == MainSectionConst::tv)
            setShowMainSectionTv();
    }

    if (!calls->isAuthorized()) {
        setState(State::loaded({}));
        setScreenState(ScreenState::Content);
        co_return;
    }

    std::vector<ProfileDto> dtos;
    try {
        dtos = co_await calls->getProfiles(this);
    } catch (...) {
        if (!current())
            co_return;
        qInfo().noquote() << "Error when load profiles";
        setState(State::failed(std::current_exception()));
        co_return;
    }
    if (!current())
        co_return;

    if (dtos.empty()) {
        calls->logout();
        setScreenState(ScreenState::Content);
        setState(State::loaded({}));
        co_return;
    }
    QList<ProfileModel> profiles;
    profiles.reserve(static_cast<qsizetype>(dtos.size()));
    for (const ProfileDto &dto : dtos)
        profiles.append(ProfileModel::fromDto(dto));
    // A restart must not open the lock of a child's profile.
    m_lockedProfileId.reset();
    const std::optional<QUuid> stored = calls->storedProfileId();
    for (const ProfileModel &profile : profiles)
        if (stored && profile.id == *stored && profile.isChild && profile.pinCode)
            m_lockedProfileId = profile.id;
    setState(State::loaded(std::move(profiles)));
}

} // namespace quenvia
