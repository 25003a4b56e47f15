#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/MpaaRating.h"

namespace quenvia {

// One viewing profile. pinCode is the one member that changes after decoding: the PIN screens set or clear it
// and send the profile back.
struct ProfileDto
{
    QUuid id;
    QString name;
    std::optional<QString> iconAvatar;
    std::optional<bool> isChild;
    std::optional<MpaaRating> parentLockMpaaRating;
    std::optional<QString> pinCode;

    bool operator==(const ProfileDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &ProfileDto::id),
                          wire::field("name", &ProfileDto::name),
                          wire::field("iconAvatar", &ProfileDto::iconAvatar),
                          wire::field("isChild", &ProfileDto::isChild),
                          wire::field("parentLockMpaaRating", &ProfileDto::parentLockMpaaRating),
                          wire::field("pinCode", &ProfileDto::pinCode)};
    }
};

} // namespace quenvia
