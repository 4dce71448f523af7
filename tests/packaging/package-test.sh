#!/usr/bin/env bash
# package-test.sh SOURCE BUILD VERSION APP-ID
# Packs the finished build into the Debian package and checks it as a player
# would meet it: its control fields, every file with its mode, the desktop
# entry, the metainfo, lintian, and then the unpacked game started headless by
# a new player until its main menu is up, twice.
set -euo pipefail
source_dir="$1"
build_dir="$2"
version="$3"
app_id="$4"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# --- The package ---------------------------------------------------------
arch="$(dpkg --print-architecture)"
deb="$("$source_dir/scripts/make-deb.sh" "$build_dir" "$work/out")"
expect_eq "package file" "slamvale_${version}_${arch}.deb" "$(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq Package slamvale "$(field Package)"
expect_eq Version "$version" "$(field Version)"
expect_eq Architecture "$arch" "$(field Architecture)"
expect_eq Section games "$(field Section)"
depends="$(field Depends)"
# From the programs' own links, and the libraries and plugin opened at run time.
for dep in libc6 libstdc++6 libqt6core6 libqt6widgets6 libssl3 libsdl2-mixer-2.0-0 libqt6svg6; do
    grep -Eq "(^|, )${dep//+/\\+}( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

# Every file with its mode, and nothing else.
expected="$work/expected"
{
    for program in slamvale slamvale-newdb slamvale-sim slamvale-roster; do
        echo "-rwxr-xr-x ./usr/games/$program"
        echo "-rw-r--r-- ./usr/share/man/man6/$program.6.gz"
    done
    echo "-rw-r--r-- ./usr/share/applications/$app_id.desktop"
    echo "-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml"
    echo "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/slamvale.svg"
    for size in 16 24 32 48 64 128 256; do
        echo "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/slamvale.png"
    done
    echo "-rw-r--r-- ./usr/share/doc/slamvale/copyright"
    echo "-rw-r--r-- ./usr/share/doc/slamvale/changelog.gz"
    (cd "$source_dir/assets/starter" && find . -type f -printf '%P\n') |
        sed 's|^|-rw-r--r-- ./usr/share/slamvale/starter-media/|'
} | sort >"$expected"
listing="$work/listing"
dpkg-deb -c "$deb" >"$listing"
awk '$1 !~ /^d/ { print $1, $6 }' "$listing" | sort >"$work/files"
if ! diff -u "$expected" "$work/files" >"$work/files.diff"; then
    fail "the package's files differ from what it should hold:"
    cat "$work/files.diff" >&2
fi
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' "$listing" | grep . >&2 &&
    fail "folders that are not drwxr-xr-x"
awk '$2 != "root/root" { print }' "$listing" | grep . >&2 && fail "entries not owned by root"
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print }' "$listing" | grep . >&2 && fail "entries outside /usr"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for size in 16 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/slamvale.png" |
        grep -q "PNG image data, $size x $size," || fail "the ${size}px icon is not a ${size}x${size} PNG"
done

# --- Desktop entry, metainfo, lintian --------------------------------------
desktop="$root/usr/share/applications/$app_id.desktop"
out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
grep -qx 'Categories=Game;SportsGame;' "$desktop" || fail "the desktop entry is not in Game"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ -x "$root/usr/games/${exec_line%% *}" ] || fail "Exec=$exec_line is not a program of the package"
out="$(appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate: $out"
out="$(appstreamcli validate-tree --no-net "$root" 2>&1)" || fail "appstreamcli validate-tree: $out"

# Kept warnings, each with its reason (see also the README):
#   none at present.
kept_warnings='^$'
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
grep '^E: ' "$work/lintian" >&2 && fail "lintian reports errors"
grep '^W: ' "$work/lintian" | grep -Ev "$kept_warnings" >&2 && fail "lintian reports new warnings"

# --- The three programs' command lines ------------------------------------
home="$work/home"
mkdir -p "$home"
player_env=(env -i "PATH=/usr/bin:/bin" "HOME=$home" "XDG_DATA_HOME=$work/xdg"
            "SDL_AUDIODRIVER=dummy" "LANG=C.UTF-8")
cd "$work" # any folder will do
for program in slamvale slamvale-newdb slamvale-sim slamvale-roster; do
    expect_eq "$program --version" "$program $version" \
        "$("${player_env[@]}" "$root/usr/games/$program" --version)"
    help="$("${player_env[@]}" "$root/usr/games/$program" --help)" || fail "$program --help fails"
    for part in --help --version SLAMVALE_HOME '~/.local/share/slamvale' 'Exit codes'; do
        grep -qF -- "$part" <<<"$help" || fail "$program --help does not say $part"
    done
    status=0
    "${player_env[@]}" "$root/usr/games/$program" --no-such-option >"$work/stdout" 2>"$work/stderr" ||
        status=$?
    expect_eq "$program --no-such-option: exit code" 2 "$status"
    expect_eq "$program --no-such-option: lines on stderr" 1 "$(wc -l <"$work/stderr")"
    grep -qF -- "--no-such-option" "$work/stderr" || fail "$program's message does not name the option"
    [ ! -s "$work/stdout" ] || fail "$program --no-such-option printed on stdout"
done
[ ! -e "$work/xdg" ] || fail "a mistaken command line made the data folder"

# --- A new player starts the unpacked game, twice ---------------------------
exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

# Starts the game and waits for its main menu (a visible "Slamvale" window of
# the menu's size); then ends it.
start_until_menu() {
    local log="$1" game window="" size=""
    "${player_env[@]}" "DISPLAY=$display" "$root/usr/games/slamvale" >"$log" 2>&1 &
    game=$!
    pids+=("$game")
    for _ in $(seq 600); do
        for window in $(DISPLAY="$display" xdotool search --onlyvisible --name '^Slamvale$' 2>/dev/null); do
            size="$(DISPLAY="$display" xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
            [ "${size%%x*}" -ge 700 ] && break 2
            size=""
        done
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$size" ]; then
        fail "no main menu came up ($log):"
        cat "$log" >&2
    fi
    sleep 1 # the store's checks after the first paint
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
}

snapshot() { # every file of the data folder with its checksum
    (cd "$1" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}

data="$work/xdg/slamvale"
start_until_menu "$work/first.log"
[ -f "$data/data.mdb" ] || fail "the first start made no $data/data.mdb"
[ -d "$data/logs" ] && [ -z "$(ls -A "$data/logs")" ] || fail "the first start made no empty logs/"
for folder in wrestlers belts announcers music sounds; do
    diff -r "$source_dir/assets/starter/$folder" "$data/$folder" >&2 ||
        fail "the starter $folder were not copied"
done
expect_eq "what lies beside the data folder" "slamvale" "$(ls -A "$work/xdg")"
# XDG_DATA_HOME is set: nothing of the game's goes under HOME.
[ ! -e "$home/Slamvale" ] && [ ! -e "$home/.local" ] || fail "the game wrote to HOME: $(ls -A "$home")"
# The roster is readable, with the starter wrestlers in it.
sim_out="$("${player_env[@]}" "$root/usr/games/slamvale-sim" --wrestlers "Kestrel Vane,Brannoc Hale" \
    --matches 3 --seed 1 2>&1)" || fail "slamvale-sim cannot read the new roster: $sim_out"
grep -q '"matches": *3' <<<"$sim_out" || fail "slamvale-sim played no matches: $sim_out"

before="$(snapshot "$data")"
start_until_menu "$work/second.log"
expect_eq "the data folder after a second start" "$before" "$(snapshot "$data")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checked: $deb"
