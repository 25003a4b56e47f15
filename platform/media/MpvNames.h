#pragma once

namespace quenvia::MpvNames {

// The protocols libavformat may open for the decoder: network only. "crypto" serves AES-128 HLS over
// these; a playlist entry naming file://, pipe: or any other protocol is refused.
inline constexpr char allowedProtocols[] = "http,https,tls,tcp,crypto";

} // namespace quenvia::MpvNames
