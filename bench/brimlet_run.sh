#!/usr/bin/env bash
# End-to-end figures of the running brimlet: the time from its start to its status window on
# the screen, its resident memory after a minute, and its CPU time per minute with the status
# window shown and hidden.
#
# The program runs from a build folder (as scripts/run.sh runs it) on a private machine
# (KV_SYSROOT with the kernel's network views linked in, its own registry and database),
# monitoring lo, on a virtual display of its own unless DISPLAY is set. Nothing is sent
# anywhere: the counter only reads the machine's interface table.
#
# bench/brimlet_run.sh [BUILD_FOLDER]   (default: build)
# KV_BENCH_STARTS (default 5) starts are timed; KV_BENCH_SECONDS (default 60) is the minute.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
brimlet=$(pwd)/$build/counter_app/brimlet
kvreg=$(pwd)/$build/tools/kvreg/kvreg
starts=${KV_BENCH_STARTS:-5}
minute=${KV_BENCH_SECONDS:-60}
for tool in "$brimlet" "$kvreg"; do
    [ -x "$tool" ] || { echo "bench: $tool is missing; build the targets brimlet and kvreg first" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "bench: xdotool is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/sys/var/lib" "$work/config" "$work/data" "$work/run"
chmod 700 "$work/run"
ln -s /proc "$work/sys/proc"
ln -s /sys "$work/sys/sys"
export KV_SYSROOT=$work/sys XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
"$kvreg" set 'HKLM\Software\Solwen\Solwen brimlet' MonitorConnectionName --string lo
"$kvreg" set 'HKCU\Software\Solwen\Solwen brimlet' Language --dword 2

if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
fi
export QT_QPA_PLATFORM=xcb

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
status_window() { xdotool search --onlyvisible --classname brimlet 2>/dev/null | head -n 1; }
cpu_us() {
    # The time on a CPU of all the process's threads, from the scheduler's nanosecond account
    # (the clock ticks of /proc/PID/stat are too coarse for a quiet minute).
    local total=0 run rest task
    for task in /proc/"$1"/task/*/schedstat; do
        read -r run rest <"$task" || continue
        total=$(( total + run ))
    done
    echo $(( total / 1000 ))
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
stop() {
    kill -TERM "$1"
    wait "$1" 2>/dev/null || true
    local kept=() p
    for p in "${pids[@]}"; do
        [ "$p" = "$1" ] || kept+=("$p")
    done
    pids=("${kept[@]}")
}
start() {
    "$brimlet" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
}

echo "brimlet from $build, display $DISPLAY, monitoring lo"

# 1. From the start of the process to its status window mapped on the screen. The first start
# on a fresh machine also creates the database; the later ones open it.
times=()
for (( i = 0; i < starts; i++ )); do
    t0=$(now_ms)
    start
    until [ -n "$(status_window)" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "bench: brimlet ended early" >&2; exit 1; }
    done
    times+=($(( $(now_ms) - t0 )))
    stop "$pid"
done
mapfile -t sorted < <(printf '%s\n' "${times[@]:1}" | sort -n)
echo "start to status window: first start ${times[0]} ms, later starts median ${sorted[$(( ${#sorted[@]} / 2 ))]} ms" \
    "(all: ${times[*]} ms)"

# 2. and 3. A minute with the status window shown, then a minute with it hidden.
start
until window=$(status_window) && [ -n "$window" ]; do sleep 0.05; done
sleep 2
cpu0=$(cpu_us "$pid")
sleep "$minute"
cpu1=$(cpu_us "$pid")
echo "resident memory after a minute: $(rss_kb "$pid") kB"
echo "CPU time per minute, status window shown: $(( (cpu1 - cpu0) * 60 / minute / 1000 )) ms"

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $(( X + 391 )) $(( Y + 7 )) click 1 # the window's minimise button
sleep 1
[ -z "$(status_window)" ] || { echo "bench: the status window did not hide" >&2; exit 1; }
cpu0=$(cpu_us "$pid")
sleep "$minute"
cpu1=$(cpu_us "$pid")
echo "CPU time per minute, status window hidden: $(( (cpu1 - cpu0) * 60 / minute / 1000 )) ms"
echo "resident memory after two minutes: $(rss_kb "$pid") kB"
stop "$pid"
