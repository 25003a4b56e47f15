#pragma once
#include <QString>

#include <optional>

namespace quenvia {

// What the QR-code login screen shows: the device code and the address the QR code encodes.
struct AuthModel
{
    std::optional<QString> code;
    // The code-entry page with "?code=" and the code appended.
    std::optional<QString> url;
};

} // namespace quenvia
