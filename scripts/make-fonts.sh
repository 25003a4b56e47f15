#!/usr/bin/env bash
# Montserrat (OFL) from the npm registry, unpacked into the build tree.
set -euo pipefail
out=$1
ls "$out"/Montserrat_*.ttf >/dev/null 2>&1 && exit 0
command -v npm >/dev/null || { echo "setup: npm missing"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && timeout 120 npm pack --silent @expo-google-fonts/montserrat@0.4.2 >/dev/null 2>&1 \
  || timeout 120 npm pack --silent @expo-google-fonts/montserrat >/dev/null)
tar -xzf "$tmp"/*.tgz -C "$tmp"
mkdir -p "$out"
for w in 300Light 400Regular 500Medium 600SemiBold 700Bold 800ExtraBold; do
  f=$(find "$tmp/package" -name "Montserrat_${w}.ttf" | head -n 1)
  [ -n "$f" ] && cp "$f" "$out/"
done
ls "$out"/Montserrat_*.ttf >/dev/null
echo "setup: Montserrat in $out"
