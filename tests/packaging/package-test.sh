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
deb="$(env -u SOURCE_DATE_EPOCH "$source_dir/scripts/make-deb.sh" "$build_dir" "$work/out")"
expect_eq "package file" "slamvale_${version}_${arch}.deb" "$(basename "$deb")"
# Packing the same build again gives the same bytes: every member carries the
# changelog's time, not the moment of packing.
second="$(env -u SOURCE_DATE_EPOCH "$source_dir/scripts/make-deb.sh" "$build_dir" "$work/again")"
cmp -s "$deb" "$second" || fail "two packs of one build differ"
released="$(date -u -d "$(sed -n '0,/^ -- .*  /s/^ -- .*  //p' "$source_dir/packaging/changelog")" +%s)"
expect_eq "the time of the package's members" "$(date -u -d "@$released" '+%Y-%m-%d %H:%M')" \
    "$(TZ=UTC dpkg-deb -c "$deb" | awk 'NR == 1 { print $4, $5 }')"

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq Package slamvale "$(field Package)"
expect_eq Version "$version" "$(field Version)"
expect_eq Architecture "$arch" "$(field Architecture)"
expect_eq Section games "$(field Section)"
depends="$(field Depends)"
# From the programs' own links, and the libraries and plugin opened at run time.
for dep in libc6 libstdc++6 libqt6core6 libqt6widgets6 libssl3 libzip4 libsdl2-mixer-2.0-0 libqt6svg6; do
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
expect_eq "the desktop entry's Exec" /usr/games/slamvale "$exec_line"
[ -x "$root$exec_line" ] || fail "Exec=$exec_line is not a program of the package"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
out="$(appstreamcli validate-tree --no-net "$root" 2>&1)" || fail "appstreamcli validate-tree: $out"
# Without a configured address the metainfo names no screenshot, so that the
# full check, which fetches every address it names, passes too.
grep -q '<screenshot' "$metainfo" && fail "screenshots on no configured address"
out="$(appstreamcli validate "$metainfo" 2>&1)" || fail "appstreamcli validate (with the network): $out"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo names no GPL-3.0-or-later"
grep -q '<content_attribute id="violence-' "$metainfo" || fail "the metainfo has no violence rating"
# Every release of the changelog, newest first.
expect_eq "releases in the metainfo" \
    "$(sed -n 's/^slamvale (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog" | paste -sd' ')" \
    "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | paste -sd' ')"
for program in slamvale slamvale-newdb slamvale-sim slamvale-roster; do
    grep -qF "<binary>$program</binary>" "$metainfo" || fail "the metainfo does not provide $program"
    grep -qF "$program" <<<"$(field Description)" || fail "the Description does not name $program"
done
# The copyright file is machine-readable and carries the linked-in libraries' notices.
copyright="$root/usr/share/doc/slamvale/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
for part in 'License: GPL-3.0+' 'License: BSD-3-clause' 'License: Expat' 'Zetetic LLC' 'Niels Lohmann'; do
    grep -qF "$part" "$copyright" || fail "the copyright file does not say '$part'"
done
# With an address configured, each screenshot is named under it.
shots="$work/shots-build"
if cmake -S "$source_dir" -B "$shots" -G Ninja -DSLAMVALE_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
        -DSLAMVALE_SCREENSHOT_BASE_URL=https://shots.example.org/slamvale/ >"$work/shots.log" 2>&1; then
    shots_metainfo="$shots/packaging/files/$app_id.metainfo.xml"
    expect_eq "screenshot addresses with a base address" \
        "https://shots.example.org/slamvale/match.png https://shots.example.org/slamvale/main-menu.png https://shots.example.org/slamvale/set-up.png https://shots.example.org/slamvale/wrestler-editor.png https://shots.example.org/slamvale/records.png" \
        "$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$shots_metainfo" | paste -sd' ')"
    out="$(appstreamcli validate --no-net "$shots_metainfo" 2>&1)" ||
        fail "appstreamcli validate with screenshots: $out"
else
    fail "a build with SLAMVALE_SCREENSHOT_BASE_URL does not configure:"
    cat "$work/shots.log" >&2
fi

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
    # One wording for a mistaken command line across the four programs.
    for mistake in --no-such-option --help=x --version=2; do
        status=0
        "${player_env[@]}" "$root/usr/games/$program" "$mistake" >"$work/stdout" 2>"$work/stderr" ||
            status=$?
        expect_eq "$program $mistake: exit code" 2 "$status"
        expect_eq "$program $mistake: stderr" "$program: unknown option '$mistake' (see --help)" \
            "$(cat "$work/stderr")"
        [ ! -s "$work/stdout" ] || fail "$program $mistake printed on stdout"
    done
    # "--" ends the options: what comes before it still counts.
    expect_eq "$program --version --" "$program $version" \
        "$("${player_env[@]}" "$root/usr/games/$program" --version -- 2>&1)"
done
# A SLAMVALE_HOME that is not an absolute path is refused by all four alike,
# and makes no folder.
relative_home_refused="The folder SLAMVALE_HOME names, '~/Slamvale', cannot be used: it is not an absolute path (give the whole path, starting with '/')."
for line in "slamvale-newdb" "slamvale-sim --wrestlers A,B --matches 1" "slamvale-roster backups"; do
    read -r -a words <<<"$line"
    status=0
    "${player_env[@]}" "SLAMVALE_HOME=~/Slamvale" "$root/usr/games/${words[0]}" "${words[@]:1}" \
        >"$work/stdout" 2>"$work/stderr" || status=$?
    expect_eq "$line with a relative SLAMVALE_HOME: exit code" 1 "$status"
    expect_eq "$line with a relative SLAMVALE_HOME" "${words[0]}: $relative_home_refused" \
        "$(cat "$work/stderr")"
done
# The game says the same before its message box (left open, so it is ended here).
timeout 10 "${player_env[@]}" "SLAMVALE_HOME=~/Slamvale" QT_QPA_PLATFORM=offscreen \
    "$root/usr/games/slamvale" >"$work/stdout" 2>"$work/stderr" || true
grep -qxF "slamvale: $relative_home_refused" "$work/stderr" ||
    fail "the game's words for a relative SLAMVALE_HOME: $(cat "$work/stderr")"
[ ! -e "$work/~" ] || fail "a relative SLAMVALE_HOME made a folder named ~"
[ ! -e "$work/xdg" ] || fail "a mistaken command line made the data folder"

# --- A new player starts the unpacked game, twice ---------------------------
# Starts Xvfb and waits until it takes a connection, not just until it
# names its display: on a busy machine the name comes well before the server
# listens. Tries a second server once.
start_x() {
    local attempt server
    for attempt in 1 2; do
        exec 3>"$work/display"
        Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb-$attempt.log" 2>&1 &
        server=$!
        pids+=("$server")
        exec 3>&-
        for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
        display=":$(head -n1 "$work/display")"
        for _ in $(seq 300); do
            [ "$display" != ":" ] && xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
            kill -0 "$server" 2>/dev/null || break
            sleep 0.1
        done
        kill "$server" 2>/dev/null || true
        echo "Xvfb took no connection (attempt $attempt):" >&2
        cat "$work/xvfb-$attempt.log" >&2
    done
    return 1
}
start_x || fail "no X server to start the game on"

# Starts the game and waits for its main menu (a visible "Slamvale" window of
# the menu's size); then ends it.
start_until_menu() {
    local log="$1" game window="" size=""
    shift
    "${player_env[@]}" "$@" "DISPLAY=$display" "$root/usr/games/slamvale" >"$log" 2>&1 &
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
    else
        # The desktop entry's StartupWMClass names the window's class, so
        # that task bars pair the window with its menu entry.
        DISPLAY="$display" xprop -id "$window" WM_CLASS | grep -qF "\"$wm_class\"" ||
            fail "the menu's $(DISPLAY="$display" xprop -id "$window" WM_CLASS) lacks $wm_class"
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

# A new player runs slamvale-newdb before his first start: the start lays out
# the pictures and sounds all the same.
newdb_data="$work/newdb-xdg/slamvale"
"${player_env[@]}" "XDG_DATA_HOME=$work/newdb-xdg" "$root/usr/games/slamvale-newdb" >/dev/null ||
    fail "slamvale-newdb made no roster"
start_until_menu "$work/after-newdb.log" "XDG_DATA_HOME=$work/newdb-xdg"
for folder in wrestlers belts announcers music sounds; do
    diff -r "$source_dir/assets/starter/$folder" "$newdb_data/$folder" >&2 ||
        fail "after slamvale-newdb, the first start did not lay out $folder"
done

# Without XDG_DATA_HOME the folders the game makes under HOME are private.
fresh_home="$work/fresh-home"
mkdir -p "$fresh_home"
start_until_menu "$work/fresh-home.log" XDG_DATA_HOME= "HOME=$fresh_home"
for folder in .local .local/share .local/share/slamvale; do
    expect_eq "the mode of ~/$folder" 700 "$(stat -c %a "$fresh_home/$folder" 2>&1)"
done

# Two games started together for a folder holding only slamvale.ini: both
# come up, on the roster one of them made, keyed with that password.
shared="$work/shared"
mkdir -p "$shared"
printf '[Database]\nPassword=both of us\n' >"$shared/slamvale.ini"
games=()
for n in 1 2; do
    "${player_env[@]}" "SLAMVALE_HOME=$shared" "DISPLAY=$display" "$root/usr/games/slamvale" \
        >"$work/together-$n.log" 2>&1 &
    games+=($!)
    pids+=($!)
done
menus=0
for _ in $(seq 600); do
    menus=0
    for window in $(DISPLAY="$display" xdotool search --onlyvisible --name '^Slamvale$' 2>/dev/null); do
        size="$(DISPLAY="$display" xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
        [ "${size%%x*}" -ge 700 ] && menus=$((menus + 1))
    done
    [ "$menus" -ge 2 ] && break
    kill -0 "${games[0]}" 2>/dev/null && kill -0 "${games[1]}" 2>/dev/null || break
    sleep 0.1
done
sleep 1
expect_eq "main menus of two games started together" 2 "$menus"
for n in 1 2; do
    kill "${games[$((n - 1))]}" 2>/dev/null || true
    wait "${games[$((n - 1))]}" 2>/dev/null || true
    grep -E 'slamvale:|already exists' "$work/together-$n.log" >&2 && fail "game $n of two refused to start"
done
"${player_env[@]}" "SLAMVALE_HOME=$shared" "$root/usr/games/slamvale-sim" \
    --wrestlers "Kestrel Vane,Brannoc Hale" --matches 1 --seed 1 >/dev/null 2>&1 ||
    fail "the roster two games made together does not open with its password"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checked: $deb"
