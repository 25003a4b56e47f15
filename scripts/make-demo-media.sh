#!/usr/bin/env bash
# Pictures and live-TV segments for the demo back end (devserver): posters and backgrounds with the
# title drawn on them, person photos, channel logos, programme stills, and two short looped live
# streams that the server slides a live playlist over. The films themselves reuse media/film.
# Idempotent: nothing is redone while the demo catalogue and this script are unchanged.
set -euo pipefail
export LC_ALL=C.UTF-8
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
fixtures=$here/devserver/fixtures
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -r "$font" ] || { echo "make-demo-media: $font is missing (fonts-dejavu-core)" >&2; exit 1; }

stamp=$( (cat "$fixtures"/*.tsv "$0") | sha256sum | cut -d' ' -f1)
if [ -s "$out/.demo-media-stamp" ] && [ "$(cat "$out/.demo-media-stamp")" = "$stamp" ]; then exit 0; fi

mkdir -p "$out"
work=$(mktemp -d "$out/.demo-media.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/jobs" "$work/text" "$work/images" "$work/live"
jobs=0

# Data lines of a table: no comments, no empty lines.
rows() { grep -v -e '^#' -e '^[[:space:]]*$' "$fixtures/$1"; }

# Word-wraps $1 to lines of at most $2 characters.
wrap() {
  local line="" result="" word
  for word in $1; do
    if [ -z "$line" ]; then line=$word
    elif (( ${#line} + 1 + ${#word} <= $2 )); then line="$line $word"
    else result+="$line"$'\n'; line=$word; fi
  done
  printf '%s' "$result$line"
}

# Two gradient colours from a key, so every picture of one asset shares its look.
colours() {
  local sum
  sum=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
  printf '0x%02x%02x%02x 0x%02x%02x%02x\n' $((sum % 90 + 20)) $((sum / 90 % 90 + 20)) $((sum / 8100 % 90 + 40)) \
    $((sum % 70 + 120)) $((sum / 70 % 70 + 120)) $((sum / 4900 % 70 + 150))
}

# picture KEY TEXT DIR NAME:WxH:FONTSIZE:WRAP ... — adds every size of one picture to the current batch;
# one ffmpeg run draws a batch of several pictures, so start-up costs are paid rarely.
inputs=() graph="" maps=() inputNo=0 batched=0
picture() {
  local key=$1 text=$2 dir=$3
  shift 3
  local c0 c1 spec name size fs wrapAt w h tf
  read -r c0 c1 < <(colours "$key")
  mkdir -p "$work/images/$dir"
  for spec in "$@"; do
    IFS=: read -r name size fs wrapAt <<<"$spec"
    w=${size%x*}; h=${size#*x}
    tf="$work/text/$jobs-$inputNo.txt"
    wrap "$text" "$wrapAt" >"$tf"
    # A small gradient scaled up looks the same and costs a fraction of a full-size one.
    inputs+=(-f lavfi -i "gradients=s=$(( (w + 7) / 8 ))x$(( (h + 7) / 8 )):c0=${c0}:c1=${c1}:nb_colors=2,trim=end_frame=1,scale=${w}:${h}")
    graph+="[$inputNo]drawtext=fontfile=$font:textfile=$tf:expansion=none:fontsize=$fs:fontcolor=white:"
    graph+="shadowcolor=black@0.6:shadowx=2:shadowy=2:line_spacing=$((fs / 4)):x=(w-text_w)/2:y=(h-text_h)/2[o$inputNo];"
    maps+=(-map "[o$inputNo]" -frames:v 1 -q:v 4 "$work/images/$dir/${name}_${size}.jpg")
    inputNo=$((inputNo + 1))
  done
  batched=$((batched + 1))
  if [ "$batched" -ge 8 ]; then flush; fi
}

flush() {
  [ "$inputNo" -gt 0 ] || return 0
  {
    printf 'exec ffmpeg -nostdin -loglevel error -y'
    printf ' %q' "${inputs[@]}" -filter_complex "${graph%;}" "${maps[@]}"
    printf '\n'
  } >"$work/jobs/$(printf '%05d' "$jobs").sh"
  jobs=$((jobs + 1))
  inputs=() graph="" maps=() inputNo=0 batched=0
}

while IFS=$'\t' read -r key title _; do
  picture "$key" "$title" "assets/$key" poster:215x325:20:14 poster:430x650:40:14 \
    background:1920x1080:96:24 background:752x421:40:22 background:455x255:26:22
done < <(rows films.tsv; rows series.tsv)

while IFS=$'\t' read -r key first last _; do
  picture "$key" "$first $last" "persons/$key" vertical:215x325:22:10 square:200x200:20:10
done < <(rows persons.tsv)

while IFS=$'\t' read -r key title _; do
  picture "$key" "$title" "channels/$key" wide:40x24:6:40 wide:407x230:40:14 strip:324x112:30:20 strip:355x112:30:20
done < <(rows channels.tsv)

while IFS=$'\t' read -r key title _; do
  picture "genre-$key" "$title" "channel-genres/$key" icon:128x128:16:10
done < <(rows channel-genres.tsv)

n=0
while IFS=$'\t' read -r genre title _; do
  n=$((n + 1))
  picture "programme-$n-$genre" "$title" "programmes/$n" still:407x230:30:16
done < <(rows programmes.tsv)

while IFS=$'\t' read -r key title _; do
  picture "banner-$key" "$title" "banners/$key" main:752x421:36:24 background:1920x1080:80:26
done < <(rows banners.tsv)

flush

# Two 20 s live loops; the server lists their 2 s segments in a sliding window with discontinuities.
for loop in a b; do
  mkdir -p "$work/live/$loop"
  if [ $loop = a ]; then src="testsrc2=size=640x360:rate=25:duration=20"; tone=523; else
    src="smptehdbars=size=640x360:rate=25:duration=20"; tone=392; fi
  label="$work/text/live-$loop.txt"
  printf 'Прямой эфир %s' "$(printf '%s' $loop | tr ab AB)" >"$label"
  cat >"$work/jobs/live-$loop.sh" <<JOB
cd $(printf '%q' "$work/live/$loop")
exec ffmpeg -nostdin -loglevel error -y -f lavfi -i $(printf '%q' "$src") \
  -f lavfi -i "sine=frequency=$tone:sample_rate=48000:duration=20" \
  -vf $(printf '%q' "drawtext=fontfile=$font:textfile=$label:expansion=none:fontsize=36:fontcolor=white:box=1:boxcolor=black@0.5:x=24:y=24") \
  -c:v libx264 -preset ultrafast -g 50 -keyint_min 50 -sc_threshold 0 -pix_fmt yuv420p -b:v 600k \
  -c:a aac -b:a 96k -ac 2 -f hls -hls_time 2 -hls_list_size 0 -hls_playlist_type vod \
  -hls_segment_filename seg_%03d.ts index.m3u8
JOB
done

workers=$(( $(nproc) > 6 ? 6 : $(nproc) ))
find "$work/jobs" -name '*.sh' -print0 | sort -z | xargs -0 -n 1 -P "$workers" bash

rm -rf "$out/images" "$out/live"
mv "$work/images" "$out/images"
mv "$work/live" "$out/live"
printf '%s\n' "$stamp" >"$out/.demo-media-stamp"
echo "setup: demo pictures and live streams in $out"
