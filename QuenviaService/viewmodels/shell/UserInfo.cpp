#include "viewmodels/shell/UserInfo.h"

#include "services/AuthChanges.h"
#include "services/AuthService.h"
#include "viewmodels/shell/ServiceBindings.h"

#include <QDebug>

namespace quenvia {

namespace {

QCoro::Task<> runSwitch(UserInfo::ProfileSwitcher switcher, QUuid profileId)
{
    try {
        co_await switcher(profileId);
    } catch (...) {
        // The switch reports its own failures and never throws; should it,
        // nothing may escape the detached task.
        qInfo().noquote() << "Error on request to change profile";
    }
}

} // namespace

UserInfo::UserInfo(QObject *parent)
    : UserInfo(serviceProfileSwitcher(), parent)
{
    // The server can end the session (a refused refresh): the screens must not
    // go on showing the account while the app browses anonymously.
    m_accountPair = AuthService::isAuthorized();
    connect(&AuthChanges::instance(), &AuthChanges::pairChanged, this, [this] {
        const bool accountPair = AuthService::isAuthorized();
        const bool ended = m_accountPair && !accountPair;
        m_accountPair = accountPair;
        if (ended && m_isAuth)
            clear();
    });
}

UserInfo::UserInfo(ProfileSwitcher switcher, QObject *parent)
    : QObject(parent)
    , m_switcher(std::move(switcher))
{
}

QString UserInfo::ageLabelText() const
{
    return m_parentLockMpaaRating ? ageLabel(*m_parentLockMpaaRating) : QString();
}

void UserInfo::setPinCode(const std::optional<QString> &pinCode)
{
    m_pinCode = pinCode;
    Q_EMIT pinCodeChanged();
}

void UserInfo::setCheckSubscriptionStatusUntilDate(const QDateTime &date)
{
    setCheckSubscriptionStatusUntilDate(date.isValid() ? std::optional<QDateTime>(date) : std::nullopt);
}

void UserInfo::setCheckSubscriptionStatusUntilDate(const std::optional<QDateTime> &date)
{
    m_checkUntil = date;
    Q_EMIT checkSubscriptionStatusUntilDateChanged();
}

void UserInfo::setProfile(const ProfileModel &profile)
{
    m_profileId = profile.id;
    Q_EMIT profileIdChanged();
    m_name = profile.name;
    Q_EMIT nameChanged();
    m_isChild = profile.isChild;
    Q_EMIT isChildChanged();
    m_parentLockMpaaRating = profile.parentLockMpaaRating;
    Q_EMIT parentLockMpaaRatingChanged();
    setPinCode(profile.pinCode);
    m_isAuth = true;
    Q_EMIT isAuthChanged();
}

void UserInfo::clear()
{
    m_profileId = QUuid::createUuid();
    Q_EMIT profileIdChanged();
    m_name.clear();
    Q_EMIT nameChanged();
    m_isChild = false;
    Q_EMIT isChildChanged();
    m_parentLockMpaaRating.reset();
    Q_EMIT parentLockMpaaRatingChanged();
    setPinCode(std::nullopt);
    m_isAuth = false;
    Q_EMIT isAuthChanged();
    setCheckSubscriptionStatusUntilDate(std::optional<QDateTime>());
}

void UserInfo::changeProfile(const QUuid &profileId)
{
    if (m_switcher)
        runSwitch(m_switcher, profileId);
}

} // namespace quenvia
