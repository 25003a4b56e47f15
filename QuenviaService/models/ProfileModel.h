#pragma once
#include "models/ModelIdentity.h"
#include "dto/account/ProfileDto.h"
#include "dto/enums/MpaaRating.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quenvia {

// One viewer profile of the account, as the profile pickers, the PIN screen and the session use it.
struct ProfileModel
{
    // Keyed by id on the profile gate: the same profile with another PIN is the same button.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    QString name;
    std::optional<QString> iconAvatar;
    // A child's profile opens on the children's tab.
    bool isChild = false;
    std::optional<MpaaRating> parentLockMpaaRating;
    // As the service returns it; none when it sends none.
    std::optional<QString> pinCode;
    // The current profile may edit this one.
    bool canEdit = false;

    // A blank profile: fresh id, nothing else set.
    ProfileModel() = default;
    ProfileModel(QUuid id, QString name, std::optional<QString> iconAvatar, bool isChild,
                 std::optional<MpaaRating> parentLockMpaaRating, std::optional<QString> pinCode, bool canEdit);

    // The profile record as every builder reads it: values copied as they are, a missing child flag is
    // false, and canEdit is false (the profiles screen decides it on its own).
    static ProfileModel fromDto(const ProfileDto &dto);
};

} // namespace quenvia
