#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// The problem a content complaint reports.
// Persisted and sent on the wire: add cases only at the end.
enum class ComplaintType {
    nonPlaying,
    videoQualityBad,
    noVideo,
    noSound,
    videoAndSoundDesync,
};

template <>
struct EnumTraits<ComplaintType>
{
    static constexpr std::array<EnumCase<ComplaintType>, 5> cases{
        EnumCase<ComplaintType>{ComplaintType::nonPlaying, "nonPlaying", "nonPlaying"},
        EnumCase<ComplaintType>{ComplaintType::videoQualityBad, "videoQualityBad", "videoQualityBad"},
        EnumCase<ComplaintType>{ComplaintType::noVideo, "noVideo", "noVideo"},
        EnumCase<ComplaintType>{ComplaintType::noSound, "noSound", "noSound"},
        EnumCase<ComplaintType>{ComplaintType::videoAndSoundDesync, "videoAndSoundDesync", "videoAndSoundDesync"},
    };
};

} // namespace quenvia
