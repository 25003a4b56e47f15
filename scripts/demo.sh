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
trap 'kill $server 2>/dev/null || true' EXIT INT TERM
# Start the app once the server answers (or has died).
for _ in $(seq 1 100); do
  curl -s -o /dev/null --cacert "$gen/pki/ca.pem" https://127.0.0.1:8443/web && break
  kill -0 $server 2>/dev/null || { echo "demo: devserver did not start" >&2; exit 1; }
  sleep 0.1
done
QUENVIA_CA_BUNDLE="$gen/pki/ca.pem" "$build/quenvia/quenvia" "$@"
