#pragma once

// The names libmpv knows options, properties, commands and track fields by, in one place: a misspelt name
// is not an error to libmpv (an unknown property reads as absent), so each is written once.
namespace quenvia::MpvNames {

// The protocols libavformat may open for the decoder: network only. "crypto" serves AES-128 HLS over
// these; a playlist entry naming file://, pipe: or any other protocol is refused.
inline constexpr char allowedProtocols[] = "http,https,tls,tcp,crypto";

// Values of the yes/no options and properties.
inline constexpr char yes[] = "yes";
inline constexpr char no[] = "no";

// Options set before the core starts.
inline constexpr char config[] = "config";
inline constexpr char loadScripts[] = "load-scripts";
inline constexpr char ytdl[] = "ytdl";
inline constexpr char osc[] = "osc";
inline constexpr char inputDefaultBindings[] = "input-default-bindings";
inline constexpr char inputVoKeyboard[] = "input-vo-keyboard";
inline constexpr char terminal[] = "terminal";
inline constexpr char idle[] = "idle";
inline constexpr char keepOpen[] = "keep-open";
inline constexpr char networkTimeout[] = "network-timeout";
inline constexpr char demuxerMaxBytes[] = "demuxer-max-bytes";
inline constexpr char demuxerMaxBackBytes[] = "demuxer-max-back-bytes";
inline constexpr char tlsVerify[] = "tls-verify";
inline constexpr char tlsCaFile[] = "tls-ca-file";
inline constexpr char videoOutput[] = "vo";
inline constexpr char audioOutput[] = "ao";
// libavformat's options of the demuxer and the stream layer, and the one set in both.
inline constexpr char demuxerLavfOptions[] = "demuxer-lavf-o";
inline constexpr char streamLavfOptions[] = "stream-lavf-o";
inline constexpr char protocolWhitelist[] = "protocol_whitelist";
// The video output that renders into the app's video item.
inline constexpr char renderVideoOutput[] = "libmpv";

// Properties read, set or observed.
inline constexpr char pause[] = "pause";
inline constexpr char timePos[] = "time-pos";
inline constexpr char duration[] = "duration";
inline constexpr char eofReached[] = "eof-reached";
inline constexpr char trackList[] = "track-list";
inline constexpr char videoBitrate[] = "video-bitrate";
inline constexpr char audioBitrate[] = "audio-bitrate";
inline constexpr char audioLanguages[] = "alang";
inline constexpr char audioTrack[] = "aid";

// Commands and their flags.
inline constexpr char loadfile[] = "loadfile";
inline constexpr char replace[] = "replace";
inline constexpr char stop[] = "stop";
inline constexpr char seek[] = "seek";
inline constexpr char absolute[] = "absolute";
// What loadfile answers with.
inline constexpr char playlistEntryId[] = "playlist_entry_id";

// Log levels asked for.
inline constexpr char logWarnings[] = "warn";
inline constexpr char logNothing[] = "no";

// Fields of a track-list entry.
inline constexpr char trackType[] = "type";
inline constexpr char trackSelected[] = "selected";
inline constexpr char trackId[] = "id";
inline constexpr char trackLanguage[] = "lang";
inline constexpr char trackTitle[] = "title";
inline constexpr char trackDemuxWidth[] = "demux-w";
inline constexpr char trackDemuxHeight[] = "demux-h";
inline constexpr char audioTrackType[] = "audio";
inline constexpr char videoTrackType[] = "video";

} // namespace quenvia::MpvNames
