#!/usr/bin/env bash
# Configures and builds into build/ (or $QUENVIA_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUENVIA_BUILD_DIR:-$here/build}
# Worktrees of one clone share ccache entries when paths are taken relative to the tree.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QUENVIA_BUILD_TYPE:-RelWithDebInfo}" \
  -DQUENVIA_WERROR=$werror -DQUENVIA_GENERATED_DIR="$here/build/generated" "$@" >/dev/null
cmake --build "$build" --parallel "${QUENVIA_JOBS:-$(nproc)}"
