#!/usr/bin/env bash
# HLS test media: a 20 s film in two video variants with two audio renditions
# ("ru" and "en"), written as a master playlist with its media playlists; and
# the same at 3 minutes and a low bitrate for the demo catalogue (demo/).
set -euo pipefail
out=$1

# hls DIR SECONDS PRESET HIGH-KBPS LOW-KBPS
hls() {
  local dir=$1 seconds=$2 preset=$3 high=$4 low=$5
  [ -s "$out/$dir/master.m3u8" ] && return 0
  mkdir -p "$out/$dir"
  (cd "$out/$dir" && ffmpeg -nostdin -loglevel error -y \
    -f lavfi -i "testsrc2=size=640x360:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -f lavfi -i "sine=frequency=660:sample_rate=48000:duration=$seconds" \
    -filter_complex "[0:v]split=2[v0][v1];[v1]scale=320:180[v1s]" \
    -map "[v0]" -map "[v1s]" -map 1:a -map 2:a \
    -c:v libx264 -preset "$preset" -g 50 -keyint_min 50 -sc_threshold 0 -pix_fmt yuv420p \
    -b:v:0 "${high}k" -maxrate:v:0 "$((high * 9 / 8))k" -bufsize:v:0 "$((high * 2))k" \
    -b:v:1 "${low}k" -maxrate:v:1 "$((low * 6 / 5))k" -bufsize:v:1 "$((low * 2))k" \
    -c:a aac -b:a 96k -ac 2 \
    -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename "stream_%v/seg_%03d.ts" \
    -master_pl_name master.m3u8 \
    -var_stream_map "v:0,agroup:aud v:1,agroup:aud a:0,agroup:aud,language:ru,name:ru,default:yes a:1,agroup:aud,language:en,name:en" \
    "stream_%v/index.m3u8")
  echo "setup: HLS media ($seconds s) in $out/$dir"
}

hls film 20 veryfast 800 250
hls demo 180 ultrafast 400 150
