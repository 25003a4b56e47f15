#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/ComplaintType.h"

namespace quenvia {

// The body of a complaint about an item that does not play properly.
// Its key order differs from the declared order; wireFields() gives the one the service uses.
struct ContentComplaintRequest
{
    QUuid itemId;
    ComplaintType complaintType{};
    std::optional<QString> descriptionText;

    ContentComplaintRequest() = default;
    ContentComplaintRequest(QUuid itemId, ComplaintType complaintType, std::optional<QString> descriptionText)
        : itemId(itemId), complaintType(complaintType), descriptionText(std::move(descriptionText))
    {
    }

    bool operator==(const ContentComplaintRequest &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("description", &ContentComplaintRequest::descriptionText),
                          wire::field("complaintType", &ContentComplaintRequest::complaintType),
                          wire::field("itemId", &ContentComplaintRequest::itemId)};
    }
};

} // namespace quenvia
