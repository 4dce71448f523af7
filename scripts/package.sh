#!/usr/bin/env bash
# Builds the Debian package slamvale_<version>_<arch>.deb into packages/ (or
# the folder given): installs what is missing, builds, then packs with CPack.
# Install it with: sudo apt install ./packages/slamvale_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/packages}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/make-deb.sh" "${SLAMVALE_BUILD_DIR:-$root/build}" "$out"
