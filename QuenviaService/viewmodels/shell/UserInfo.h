#pragma once
#include "dto/enums/MpaaRating.h"
#include "models/ProfileModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace quenvia {

// The signed-in user and the current profile, as the screens below the content
// root read them. Every assignment is announced, equal values included.
class UserInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAuth READ isAuth NOTIFY isAuthChanged)
    Q_PROPERTY(QUuid profileId READ profileId NOTIFY profileIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool isChild READ isChild NOTIFY isChildChanged)
    Q_PROPERTY(QString ageLabel READ ageLabelText NOTIFY parentLockMpaaRatingChanged)
    Q_PROPERTY(bool hasPinCode READ hasPinCode NOTIFY pinCodeChanged)
    // An invalid date while none is set.
    Q_PROPERTY(QDateTime checkSubscriptionStatusUntilDate READ checkSubscriptionStatusUntilDateValue WRITE
                   setCheckSubscriptionStatusUntilDate NOTIFY checkSubscriptionStatusUntilDateChanged)

public:
    // Signs out locally when who is watching becomes nobody (a sign-out, a
    // session the service refused).
    explicit UserInfo(QObject *parent = nullptr);

    bool isAuth() const { return m_isAuth; }
    QUuid profileId() const { return m_profileId; }
    QString name() const { return m_name; }
    bool isChild() const { return m_isChild; }
    std::optional<MpaaRating> parentLockMpaaRating() const { return m_parentLockMpaaRating; }
    QString ageLabelText() const;
    const std::optional<QString> &pinCode() const { return m_pinCode; }
    bool hasPinCode() const { return m_pinCode.has_value(); }
    std::optional<QDateTime> checkSubscriptionStatusUntilDate() const { return m_checkUntil; }
    QDateTime checkSubscriptionStatusUntilDateValue() const { return m_checkUntil.value_or(QDateTime()); }

    // The PIN screen sets, reminds and removes the current profile's PIN.
    void setPinCode(const std::optional<QString> &pinCode);
    // An invalid date clears it.
    void setCheckSubscriptionStatusUntilDate(const QDateTime &date);
    void setCheckSubscriptionStatusUntilDate(const std::optional<QDateTime> &date);

    // Makes the profile the current one and marks the user signed in.
    void setProfile(const ProfileModel &profile);
    // Local sign-out; the stored tokens are left to the caller.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void isAuthChanged();
    void profileIdChanged();
    void nameChanged();
    void isChildChanged();
    void parentLockMpaaRatingChanged();
    void pinCodeChanged();
    void checkSubscriptionStatusUntilDateChanged();

private:
    bool m_isAuth = false;
    // The identity generation this object has followed up to.
    quint64 m_identityGeneration = 0;
    QUuid m_profileId = QUuid::createUuid();
    QString m_name;
    bool m_isChild = false;
    std::optional<MpaaRating> m_parentLockMpaaRating;
    std::optional<QString> m_pinCode;
    std::optional<QDateTime> m_checkUntil;
};

} // namespace quenvia
