#!/usr/bin/env bash
# Installs the Debian 12 packages Slamvale needs to build, test, package and play.
# Does nothing when everything is already there. When another package manager
# is at work (an update service, say), waits for it first: see wait-for-apt.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wait-for-apt.sh"

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev
    qt6-speech-dev qt6-speech-flite-plugin
    libsqlcipher-dev sqlcipher libssl-dev
    libzip-dev
    libsdl2-mixer-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    fonts-dejavu-core
    dpkg-dev file lintian desktop-file-utils appstream man-db
    xvfb xdotool x11-utils
)

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Waiting here covers apt-get update too; apt's own timeout covers a package
# manager that starts in between.
slamvale_wait_for_apt
wait_option=(-o "DPkg::Lock::Timeout=${SLAMVALE_APT_WAIT:-600}")
"${SUDO[@]}" apt-get "${wait_option[@]}" update -qq
slamvale_wait_for_apt
"${SUDO[@]}" apt-get "${wait_option[@]}" install -y -qq --no-install-recommends "${missing[@]}"
