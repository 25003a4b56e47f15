#!/usr/bin/env bash
# Launch to a still home screen, timed from outside with a frame poller on a private X display (the
# screen grabbed every ~10 ms), for the app against the demo back end and for a comparison program,
# runs interleaved (app, other, app, other, ...), medians printed with every run's figures. Each
# program is run two ways: a first start (a new home: no stored sign-in, no cached pictures) and a
# warm start (the home the first warm-up left). Runs in a network namespace of its own, so the
# demo back end on the app's port meets no other demo.
#   bench/startup/launch_to_home.sh [--rounds N] [--display :N] [--app PATH] [--other "command ..."]
# The default comparison is Kodi with its audio to the null sink, if installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUENVIA_BUILD_DIR:-$here/build}
gen=$here/build/generated
rounds=5
display=:79
appBinary=$build/quenvia/quenvia
other="env KODI_AE_SINK=NULL KODI_GL_INTERFACE=GLX /usr/lib/x86_64-linux-gnu/kodi/kodi.bin --windowing=x11 -fs"
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --app) appBinary=$2; shift 2 ;;
    --other) other=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "${QUENVIA_LAUNCH_OWN_NETWORK:-}" ]; then
  exec env QUENVIA_LAUNCH_OWN_NETWORK=1 unshare --net -- bash -c 'ip link set lo up && exec "$0" "$@"' "$0" \
    --rounds "$rounds" --display "$display" --app "$appBinary" --other "$other"
fi
poller=$build/bench/startup/frame_poller
tmp=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -br >/dev/null 2>&1 & pids+=($!)
"$build/devserver/devserver" --port 8443 --cert "$gen/pki/server.pem" --key "$gen/pki/server-key.pem" \
  --media "$gen/media" --quiet >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display
sleep 1

# One start under a D-Bus session and keyring of its own (the keyring's files under $2, so that a
# warm start finds the sign-in the one before stored): prints the poller's line.
start() { # home data command...
  local home=$1 data=$2; shift 2
  mkdir -p "$home" "$data"
  HOME=$home XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$data \
    dbus-run-session -- bash -c '
      echo -n quenvia-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
      for _ in $(seq 1 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
        sleep 0.05
      done
      exec "$@"' bash "$poller" --settle 3000 --timeout 30000 -- "$@" 2>/dev/null | tail -1
}
app=(env QUENVIA_CA_BUNDLE="$gen/pki/ca.pem" "$appBinary")
# shellcheck disable=SC2206
otherCommand=($other)

# Warm-ups: they fill the warm homes (sign-in, pictures; the other program's first-run state).
start "$tmp/app-warm" "$tmp/app-warm-data" "${app[@]}" >/dev/null
start "$tmp/other-warm" "$tmp/other-warm-data" "${otherCommand[@]}" >/dev/null
declare -A results
for i in $(seq 1 "$rounds"); do
  for who in app other; do
    if [ $who = app ]; then cmd=("${app[@]}"); else cmd=("${otherCommand[@]}"); fi
    results[$who-first]+="$(start "$tmp/$who-first-$i" "$tmp/$who-first-$i-data" "${cmd[@]}" | awk '{print $4}') "
    rm -rf "$tmp/$who-first-$i" "$tmp/$who-first-$i-data"
    results[$who-warm]+="$(start "$tmp/$who-warm" "$tmp/$who-warm-data" "${cmd[@]}" | awk '{print $4}') "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
echo "launch to a still screen (last change before 3 s without one), ms from exec, $rounds rounds interleaved"
for kind in first warm; do
  a=$(echo "${results[app-$kind]}" | median)
  o=$(echo "${results[other-$kind]}" | median)
  echo "$kind start: app ${results[app-$kind]}-> median $a | other ${results[other-$kind]}-> median $o | ratio $(awk -v a="$a" -v o="$o" 'BEGIN {printf "%.2f", a / o}')"
done
