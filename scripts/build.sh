#!/usr/bin/env bash
# Configures and builds Slamvale into build/ (or $SLAMVALE_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SLAMVALE_BUILD_DIR:-$root/build}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLAMVALE_WERROR=$werror "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
