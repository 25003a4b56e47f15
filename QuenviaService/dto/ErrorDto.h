#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// An error that an answer reports inside its body.
struct ErrorDto
{
    qint64 code = 0;
    QString message;

    bool operator==(const ErrorDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("code", &ErrorDto::code), wire::field("message", &ErrorDto::message)};
    }
};

} // namespace quenvia
