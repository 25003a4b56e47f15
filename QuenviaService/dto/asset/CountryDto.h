#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// A country; the country list is also kept in the on-disk cache in this form.
struct CountryDto
{
    // An integer, not a UUID.
    qint64 id = 0;
    QString title;
    QString codeIso2;
    std::optional<QString> phoneCode;
    qint64 movieCount = 0;
    qint64 serialCount = 0;

    bool operator==(const CountryDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &CountryDto::id),
                          wire::field("title", &CountryDto::title),
                          wire::field("codeIso2", &CountryDto::codeIso2),
                          wire::field("phoneCode", &CountryDto::phoneCode),
                          wire::field("movieCount", &CountryDto::movieCount),
                          wire::field("serialCount", &CountryDto::serialCount)};
    }
};

} // namespace quenvia
