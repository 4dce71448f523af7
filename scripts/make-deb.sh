#!/usr/bin/env bash
# make-deb.sh BUILD OUT: packs the finished build in BUILD into a .deb in OUT
# and prints its path. The package appears in OUT whole or not at all.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: make-deb.sh BUILD-FOLDER OUT-FOLDER" >&2
    exit 2
fi
build="$1"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
debs=("$work"/slamvale_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "make-deb.sh: CPack made no single slamvale_*.deb:" >&2
    cat "$work/cpack.log" >&2
    exit 1
fi
name="$(basename "${debs[0]}")"
mkdir -p "$out"
cp "${debs[0]}" "$out/.$name.part"
mv -f "$out/.$name.part" "$out/$name"
echo "$out/$name"
