#!/usr/bin/env bash
# Plays a round robin of the starter roster, writes its page with
# `slamvale-sim round-robin --html` and photographs the page in a headless
# Chromium (Debian package `chromium`), the way a roster designer sees it.
#
#   scripts/round-robin-screenshot.sh [OUT.png] [MATCHES]
#
# Needs build/bin/slamvale-sim and build/bin/slamvale-newdb (./scripts/build.sh).
# Default output: docs/screenshots/round-robin.png. The page is kept beside it
# in a temporary folder that the script names at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SLAMVALE_BUILD_DIR:-$root/build}"
out="${1:-$root/docs/screenshots/round-robin.png}"
matches="${2:-2000}"

browser=""
for candidate in chromium chromium-browser google-chrome; do
    if command -v "$candidate" >/dev/null 2>&1; then
        browser="$candidate"
        break
    fi
done
if [ -z "$browser" ]; then
    echo "No Chromium found: install the Debian package 'chromium'." >&2
    exit 1
fi

work="$(mktemp -d)"
"$build/bin/slamvale-newdb" "$work/data.mdb" >/dev/null
"$build/bin/slamvale-sim" round-robin --matches "$matches" --seed 15 --db "$work/data.mdb" \
    --html "$work/round-robin.html" >"$work/round-robin.json"

# A profile of its own, nothing fetched, nothing kept.
"$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --hide-scrollbars --user-data-dir="$work/profile" --window-size=1100,1950 \
    --screenshot="$out" "file://$work/round-robin.html" >/dev/null 2>&1
rm -rf "$work/profile"
if [ ! -s "$out" ]; then
    echo "Chromium wrote no screenshot." >&2
    exit 1
fi
echo "Page: $work/round-robin.html"
echo "Screenshot: $out"
