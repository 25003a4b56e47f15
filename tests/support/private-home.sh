#!/usr/bin/env bash
# Runs a test with a fresh HOME and XDG folders of its own, removed afterwards,
# so no test reads or writes the real home's cache, settings or data.
set -euo pipefail
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quenvia-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/cache" "$tmp/config" "$tmp/data" "$tmp/state"
export HOME="$tmp/home" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config" \
  XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state"
"$@"
