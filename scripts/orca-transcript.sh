#!/usr/bin/env bash
# Plays Slamvale under the Orca screen reader on an X display and writes what
# Orca said after each key (from its debug log) to docs/accessibility/.
#
#   scripts/orca-transcript.sh DISPLAY [SCENARIO...]
#
# DISPLAY is an X display with a window manager (Xvfb :N and openbox will
# do). The scenarios are scripts/orca/*.steps unless named. The game is the
# one in $SLAMVALE_BUILD_DIR (default build/); it runs on a fresh program
# folder made for the run, so every transcript starts from the starter roster.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
display="${1:?usage: orca-transcript.sh DISPLAY [SCENARIO...]}"
shift
build="${SLAMVALE_BUILD_DIR:-$root/build}"
game="$build/bin/slamvale"
[ -x "$game" ] || game="$build/src/app/slamvale"
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }
if [ "$#" -eq 0 ]; then
    set -- "$root"/scripts/orca/*.steps
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A reader-only session: its own session bus, on which the accessibility bus
# is started; speech goes nowhere but the log (no speech server is asked for).
mkdir -p "$work/orca-prefs"
cat >"$work/orca-prefs/user-settings.conf" <<'JSON'
{"general": {"speechServerFactory": "none", "speechFactoryModules": [], "enableSpeech": true, "enableBraille": false, "enableMouseReview": false, "enableSound": false,
 "enableTutorialMessages": false, "enableEchoByCharacter": false,
 "enableKeyEcho": false, "enablePrintableKeys": false, "enableModifierKeys": false,
 "enableNavigationKeys": false, "enableFunctionKeys": false, "enableActionKeys": false,
 "enableEchoByWord": false, "enableEchoBySentence": false,
 "speakNumbersAsDigits": false, "onlySpeakDisplayedText": false},
 "keybindings": {}, "pronunciations": {},
 "profiles": {"default": {"profile": ["Default", "default"]}}}
JSON
# Orca's whole debug logs are kept beside the build, for a closer look.
logs="$build/orca-logs"
mkdir -p "$logs"
for scenario in "$@"; do
    home="$work/home-$(basename "$scenario" .steps)"
    mkdir -p "$home"
    DISPLAY="$display" XDG_RUNTIME_DIR="$work" dbus-run-session -- \
        python3 "$root/scripts/orca-transcript.py" --game "$game" --home "$home" \
        --prefs "$work/orca-prefs" --logs "$logs" --out "$root/docs/accessibility" "$scenario"
done
