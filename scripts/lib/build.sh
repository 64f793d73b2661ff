# shellcheck shell=bash
# Sourced by the run scripts: what is missing installed (Debian 12, as root), the build
# folder configured once, and the private system root the programs keep their state in.
# Expects to run from the repository's top folder, with $root set to it.

# kv_build TARGET...: installs what is missing and builds the targets in $build
# (KV_BUILD_DIR, default build; KV_CMAKE_ARGS go to cmake the first time).
kv_build() {
    scripts/setup.sh
    build=${KV_BUILD_DIR:-build}
    if [ ! -f "$build/CMakeCache.txt" ]; then
        # shellcheck disable=SC2086 # the arguments are meant to split
        cmake -S . -B "$build" -G Ninja ${KV_CMAKE_ARGS:-}
    fi
    cmake --build "$build" -j "$(nproc)" --target "$@"
}

# kv_private_sysroot FOLDER...: makes $KV_SYSROOT the private tree the programs keep the
# machine's and the user's state in, with the extra folders given. The machine's state
# lives in real folders of the tree; what the programs only read of the machine is the
# machine's own, through links (sysfs keeps its links relative, so /sys/class/net/<if>
# resolves inside the real /sys).
kv_private_sysroot() {
    mkdir -p "$KV_SYSROOT/etc/xdg/autostart" "$KV_SYSROOT/var/lib" "$KV_SYSROOT/usr/local/share" \
        "$KV_SYSROOT/usr/local/lib" "$KV_SYSROOT/usr/sbin" "$KV_SYSROOT/home/.config" \
        "$KV_SYSROOT/home/.local/share" "$@"
    local shown
    for shown in /proc /sys /run /etc/os-release /etc/ppp /usr/sbin/pppd; do
        if [ -e "$shown" ] && [ ! -L "$KV_SYSROOT$shown" ]; then
            ln -sfn "$shown" "$KV_SYSROOT$shown"
        fi
    done
    export XDG_CONFIG_HOME=$KV_SYSROOT/home/.config
    export XDG_DATA_HOME=$KV_SYSROOT/home/.local/share
}

# kv_shared_folder FOLDER [GROUP]: the folder that every user of the machine shares (the
# counter's database folder), made as the installation makes it: its parents rwxr-xr-x, the
# folder itself rwxrwsr-t for GROUP (default: the caller's own group), so that each user may
# add entries and none may remove or replace another's. A folder made earlier without the
# sticky bit gets it.
kv_shared_folder() {
    local folder=$1 group=${2:-}
    if [ ! -d "$folder" ]; then
        install -d -m 0755 "$(dirname "$(dirname "$folder")")" "$(dirname "$folder")"
        install -d -m 3775 ${group:+-g "$group"} "$folder"
    elif [ ! -k "$folder" ]; then
        chmod +t "$folder"
    fi
}
