/*
 * Builds profiles from single values or from the service's record; fromDto goes through the full
 * constructor, so both ways fill the same fields.
 */
#include "models/ProfileModel.h"

namespace quenvia {

ProfileModel::ProfileModel(QUuid id, QString name, std::optional<QString> iconAvatar, bool isChild,
                           std::optional<MpaaRating> parentLockMpaaRating, std::optional<QString> pinCode,
                           bool canEdit)
    : id(id), name(std::move(name)), iconAvatar(std::move(iconAvatar)), isChild(isChild),
      parentLockMpaaRating(parentLockMpaaRating), pinCode(std::move(pinCode)), canEdit(canEdit)
{
}

ProfileModel ProfileModel::fromDto(const ProfileDto &dto)
{
    // Order matters: the avatar and PIN parameters share a type, as do the two flags, so swapped
    // arguments would still compile.
    return ProfileModel(dto.id, dto.name, dto.iconAvatar, dto.isChild.value_or(false), dto.parentLockMpaaRating,
                        dto.pinCode, false);
}

} // namespace quenvia
