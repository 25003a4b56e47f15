/*
 * Holds the current viewer's state for the screens and announces each assignment by signal.
 * setProfile() fills it, clear() empties it, and a change of stored identity to nobody triggers
 * clear() by itself.
 */
#include "viewmodels/shell/UserInfo.h"

#include "storage/IdentityChanges.h"
#include "storage/TokenStore.h"

namespace quenvia {

UserInfo::UserInfo(QObject *parent)
    : QObject(parent)
    , m_identityGeneration(TokenStore::identityGeneration())
{
    // The server can end the session (a refused refresh): the screens must not
    // go on showing the account while the app browses anonymously.
    connect(&IdentityChanges::instance(), &IdentityChanges::identityChanged, this,
            [this](const IdentityChange &change) {
                if (!IdentityChanges::concerns(change, m_identityGeneration))
                    return;
                // Recorded for changes to a named user too, so the next check compares against the
                // newest change followed.
                m_identityGeneration = change.generation;
                if (change.current.isAnonymous() && m_isAuth)
                    clear();
            });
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
    // Both branches are optionals, which selects the other overload instead of calling this one
    // again.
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
    // Set last, so a slot on isAuthChanged finds the whole profile in place; slots on the earlier
    // signals still see a mix of old and new.
    m_isAuth = true;
    Q_EMIT isAuthChanged();
}

void UserInfo::clear()
{
    // A fresh random id, as at construction, so the id of the profile that left is not kept.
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
    // setProfile() leaves this date alone, so it survives a profile switch and ends with the
    // sign-out.
    setCheckSubscriptionStatusUntilDate(std::optional<QDateTime>());
}

} // namespace quenvia
