#!/usr/bin/env bash
# Installs what the build, the tests and the demo need, then prepares the
# generated files (fonts, test PKI, HLS media) under the build tree.
# Idempotent: a second run only redoes what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUENVIA_BUILD_DIR:-$here/build}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qcoro-qt6-dev
  libmpv-dev libsecret-1-dev libqrencode-dev libzbar-dev libphonenumber-dev nlohmann-json3-dev
  libbenchmark-dev libcpp-httplib-dev libssl-dev openssl
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick-shapes
  qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  ffmpeg fonts-dejavu-core xvfb xauth libgl1-mesa-dri dbus gnome-keyring libsecret-tools
  clang libclang-rt-14-dev curl ca-certificates
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$build/generated"
"$here/scripts/make-fonts.sh" "$build/generated/fonts" || echo "setup: Montserrat not fetched; the system font will be used"
"$here/scripts/make-pki.sh" "$build/generated/pki"
"$here/scripts/make-media.sh" "$build/generated/media"
if [ -x "$here/scripts/make-demo-media.sh" ]; then "$here/scripts/make-demo-media.sh" "$build/generated/media"; fi
echo "setup: done"
