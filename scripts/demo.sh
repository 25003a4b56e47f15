#!/usr/bin/env bash
# Set-up, build, then the local demo back end and the app against it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${QUENVIA_BUILD_DIR:-$here/build}
gen=$here/build/generated
"$build/devserver/devserver" --port 8443 --cert "$gen/pki/server.pem" --key "$gen/pki/server-key.pem" \
  --media "$gen/media" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 0.5
QUENVIA_CA_BUNDLE="$gen/pki/ca.pem" "$build/quenvia/quenvia" "$@"
