#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds brimlet and starts it on this machine;
# scripts/run.sh kvupdate runs the updater's demo instead (scripts/run-kvupdate.sh).
#
# What the program keeps of the machine (registry hives, session database, autostart entries)
# and of the user (user hive, user data) goes to a private tree in the build folder,
# $KV_BUILD_DIR/sysroot, so trying the program leaves nothing behind on the system; the
# machine's network interfaces, its udev database, its pppd peers and its os-release show
# through into that tree, so the program counts the real traffic. KV_SYSROOT=/ runs it against
# the real system instead, with the user's own configuration folders.
#
# Where no connection is configured yet, the interface of the default route becomes the
# monitored connection, set machine-wide as an administrator would. Without a display the
# program runs on a virtual one (Xvfb, with trayer as its notification area) and a screenshot
# of that screen is saved after a few seconds.
#
# Environment: KV_BUILD_DIR (build folder, default build), KV_CMAKE_ARGS (passed to cmake),
# KV_RUN_FOR (seconds: end brimlet after that long; default: it runs until it is quit or
# Ctrl+C), KV_SCREENSHOT (where the screenshot goes, default $KV_BUILD_DIR/brimlet-screen.png),
# KV_SYSROOT (the system root the program uses: / for the real system; default the private tree).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# scripts/run.sh kvupdate: the updater's demo, one update carried through (see that script).
if [ "${1:-}" = kvupdate ]; then
    exec scripts/run-kvupdate.sh
fi

source scripts/lib/build.sh
source scripts/lib/display.sh

kv_build brimlet kvreg
brimlet=$root/$build/counter_app/brimlet
kvreg=$root/$build/tools/kvreg/kvreg
key='HKLM\Software\Solwen\Solwen brimlet'

private=false
if [ -z "${KV_SYSROOT+set}" ]; then
    private=true
    KV_SYSROOT=$root/$build/sysroot
    # shellcheck disable=SC2119 # no extra folders
    kv_private_sysroot
    echo "run: the program keeps its machine and user state in $KV_SYSROOT (KV_SYSROOT=/ for the real system)"
fi
export KV_SYSROOT
[ "$KV_SYSROOT" != / ] || KV_SYSROOT=

# Machine-wide changes need root on the real system; the private tree is the user's own.
as_root() {
    if $private || [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo --preserve-env=KV_SYSROOT "$@"
    fi
}

# The text that names an interface, as the program's interface table gives it: dial-up
# links share one description; other adapters are named by the model that udev knows for
# them, else by the interface name.
adapter_description() {
    local name=$1 net=${KV_SYSROOT:-}/sys/class/net/$1
    local type index entry key value model=
    type=$(cat "$net/type" 2>/dev/null || echo 0)
    case $type in
        256 | 257 | 258 | 259 | 512) echo "WAN (PPP/SLIP) Interface"; return ;;
    esac
    index=$(cat "$net/ifindex" 2>/dev/null || echo 0)
    entry=${KV_SYSROOT:-}/run/udev/data/n$index
    if [ -r "$entry" ]; then
        local from_database='' encoded='' plain=''
        while IFS='=' read -r key value; do
            case $key in
                E:INTERFACE | E:ID_NET_NAME) [ "$value" = "$name" ] || return 1 ;;
                E:ID_MODEL_FROM_DATABASE) from_database=$value ;;
                E:ID_MODEL_ENC) encoded=$(printf '%b' "$value") ;;
                E:ID_MODEL) plain=$value ;;
            esac
        done <"$entry"
        for model in "$from_database" "$encoded" "$plain"; do
            model=$(printf '%s' "$model" | sed -e 's/^[[:space:][:cntrl:]]*//' -e 's/[[:space:][:cntrl:]]*$//')
            if [ -n "$model" ]; then
                echo "$model"
                return
            fi
        done
    fi
    echo "$name"
}

configured=$("$kvreg" get "$key" MonitorConnectionName 2>/dev/null || true)
if [ -z "$(printf '%s' "$configured" | tr -d '[:space:][:cntrl:]')" ]; then
    interface=$(ip -o route show default 2>/dev/null | sed -n 's/.* dev \([^ ]*\).*/\1/p' | head -n 1)
    if [ -z "$interface" ]; then
        echo "run: no default route; brimlet will ask which connection to monitor" >&2
    else
        description=$(adapter_description "$interface" || echo "$interface")
        echo "run: monitoring $interface (\"$description\"), set machine-wide in $key"
        as_root "$kvreg" set "$key" MonitorConnectionName --string "$description"
        as_root "$kvreg" set "$key" MonitorConnectionType --dword 0
    fi
fi

# The session database is shared by every user of the machine. Like the installer of a
# desktop program, make its folder once as root, writable for the group users, so that an
# ordinary user's first start can create the table in it.
dbdir=${KV_SYSROOT:-}"/var/lib/Solwen/Solwen brimlet/db"
if $private; then
    kv_shared_folder "$dbdir"
else
    as_root bash -c "$(declare -f kv_shared_folder); kv_shared_folder \"\$1\" users" run "$dbdir"
fi

kv_ensure_display brimlet

"$brimlet" &
brimlet_pid=$!
kv_track

if $headless; then
    shot=${KV_SCREENSHOT:-$root/$build/brimlet-screen.png}
    sleep 5
    if kill -0 "$brimlet_pid" 2>/dev/null && import -window root "$shot"; then
        echo "run: screenshot of the virtual screen: $shot"
    fi
fi

if [ -n "${KV_RUN_FOR:-}" ]; then
    sleep "$KV_RUN_FOR"
    # SIGTERM, as at the end of a session: brimlet stores its running block and ends.
    kill -TERM "$brimlet_pid" 2>/dev/null || true
fi
status=0
wait "$brimlet_pid" || status=$?
kv_untrack_last
exit "$status"
