// libFuzzer entry: arbitrary bytes into decodeJson of the envelopes and nested wire types.
// A decoding failure must be a DecodingError; a decoded value must survive its own encoding.
#include "dto/ApiListResponse.h"
#include "dto/ErrorDto.h"
#include "dto/ListResultDto.h"
#include "dto/PagedResultDto.h"
#include "dto/account/AccountDto.h"
#include "dto/asset/AssetDto.h"
#include "dto/asset/CountryDto.h"
#include "dto/channel/ChannelDto.h"
#include "dto/mainsection/MainSectionDto.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quenvia;

namespace {

template <class T>
void decodeAndRoundTrip(const QByteArray &bytes)
{
    T value;
    try {
        value = decodeJson<T>(bytes);
    } catch (const DecodingError &) {
        return;
    }
    const QByteArray encoded = encodeJson(value);
    if (!(decodeJson<T>(encoded) == value)) {
        std::fprintf(stderr, "encoding does not read back: %s\n", encoded.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    decodeAndRoundTrip<PagedResultDto<AssetListItemDto>>(bytes);
    decodeAndRoundTrip<ApiListResponse<ChannelDto>>(bytes);
    decodeAndRoundTrip<ListResultDto<CountryDto>>(bytes);
    decodeAndRoundTrip<ErrorDto>(bytes);
    decodeAndRoundTrip<AssetDto>(bytes);
    decodeAndRoundTrip<PagedResultDto<MainSectionItemsetDto>>(bytes);
    decodeAndRoundTrip<std::vector<MainSectionDto>>(bytes);
    decodeAndRoundTrip<AccountDto>(bytes);
    return 0;
}
