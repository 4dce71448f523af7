#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder and starts the game.
# The program folder is $SLAMVALE_HOME (default ~/Slamvale). Reinstalling replaces
# the program files only: data.mdb and the media the player added stay as they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
home="${SLAMVALE_HOME:-$HOME/Slamvale}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${SLAMVALE_BUILD_DIR:-$root/build}"
cmake --install "$build" --prefix "$home" --component folder >/dev/null
# Starter media: never replaces a file the player already has.
if [ -d "$home/starter-media" ]; then
    cp -rn "$home/starter-media/." "$home/"
fi
if [ ! -e "$home/data.mdb" ]; then
    "$home/slamvale-newdb" "$home/data.mdb"
fi
exec "$home/slamvale" "$@"
