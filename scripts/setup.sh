#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config binutils
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    libqt6sql6-sqlite libsqlite3-dev libjpeg-dev libzip-dev libssl-dev libgl-dev
    libcurl4-openssl-dev libacl1-dev libbenchmark-dev libxcb1-dev
    # run and look at the windows
    fonts-dejavu-core xvfb xauth imagemagick xdotool trayer
    # the updater asks for administrator rights through polkit
    pkexec
    # tests: desktop-entry launcher, setpriv/flock, network namespaces, the sqlite3 shell
    # that leaves a committed write in a table's log
    libglib2.0-bin util-linux iproute2 sqlite3
    # tests: the installation's desktop entries, polkit policy and systemd unit checked
    desktop-file-utils libxml2-utils polkitd systemd
    # tests: a private message bus standing in for logind and NetworkManager
    dbus-daemon
    # tests: throw-away TLS certificates for the HTTPS tests
    openssl
    # benchmarks: an independent client downloading from the update server
    curl
    # benchmarks: the reference archiver beside the updater's extraction, and peak memory
    zip unzip time
    # scripts/check-format.sh
    clang-format
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages: ${missing[*]}; run this script as root to install them" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
