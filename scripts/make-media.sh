#!/usr/bin/env bash
# HLS test media: a 20 s film in two video variants with two audio renditions
# ("ru" and "en"), written as a master playlist with its media playlists.
set -euo pipefail
out=$1
[ -s "$out/film/master.m3u8" ] && exit 0
mkdir -p "$out/film"
cd "$out/film"
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "testsrc2=size=640x360:rate=25:duration=20" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=20" \
  -f lavfi -i "sine=frequency=660:sample_rate=48000:duration=20" \
  -filter_complex "[0:v]split=2[v0][v1];[v1]scale=320:180[v1s]" \
  -map "[v0]" -map "[v1s]" -map 1:a -map 2:a \
  -c:v libx264 -preset veryfast -g 50 -keyint_min 50 -sc_threshold 0 -pix_fmt yuv420p \
  -b:v:0 800k -maxrate:v:0 900k -bufsize:v:0 1600k \
  -b:v:1 250k -maxrate:v:1 300k -bufsize:v:1 500k \
  -c:a aac -b:a 96k -ac 2 \
  -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename "stream_%v/seg_%03d.ts" \
  -master_pl_name master.m3u8 \
  -var_stream_map "v:0,agroup:aud v:1,agroup:aud a:0,agroup:aud,language:ru,name:ru,default:yes a:1,agroup:aud,language:en,name:en" \
  "stream_%v/index.m3u8"
echo "setup: HLS test media in $out/film"
