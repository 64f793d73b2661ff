#!/usr/bin/env bash
# End-to-end figures of the running brimlet: the time from its start to its status window on
# the screen, its resident memory after a minute, and its CPU time per minute with the status
# window shown and hidden, without traffic and under steady loopback traffic. Next to it, in the
# same minutes on the same display, runs a bare Qt Widgets program of the same shape
# (bench/bare_qt_reference.cpp): brimlet's figures are also given as multiples of its figures,
# which depend far less on the machine and on what else runs on it.
#
# The program runs from a build folder (as scripts/run.sh runs it) on a private machine
# (KV_SYSROOT with the kernel's network views linked in, its own registry and database),
# monitoring lo, on a virtual display of its own unless DISPLAY is set. The traffic
# (bench/loopback_sender.cpp) stays on the loopback interface.
#
# bench/brimlet_run.sh [BUILD_FOLDER]   (default: build)
# KV_BENCH_STARTS (default 5) starts are timed; KV_BENCH_SECONDS (default 60) is the minute;
# KV_BENCH_TRAFFIC (default "2 50") is the number of streams and the megabits a second of each.
# KV_BENCH_ROWS (default 0): with a number, the starts are timed on a session table of that many
# rows (bench/session_table_file.cpp), not on a fresh machine. KV_BENCH_ONLY_STARTS=1 ends the
# run after the timed starts.
set -euo pipefail
cd "$(dirname "$0")/.."

# As root the whole run moves into a network namespace of its own, whose lo carries only the
# traffic sent here: other programs' loopback traffic would otherwise be counted too.
if [ "$(id -u)" = 0 ] && [ -z "${KV_BENCH_NETNS:-}" ] && command -v unshare >/dev/null; then
    exec env KV_BENCH_NETNS=1 unshare --net "$(pwd)/bench/brimlet_run.sh" "$@"
fi
if [ -n "${KV_BENCH_NETNS:-}" ]; then
    ip link set lo up
fi

build=${1:-build}
case $build in
/*) folder=$build ;;
*) folder=$(pwd)/$build ;;
esac
brimlet=$folder/counter_app/brimlet
kvreg=$folder/tools/kvreg/kvreg
reference=$folder/bench/bare_qt_reference
sender=$folder/bench/loopback_sender
starts=${KV_BENCH_STARTS:-5}
minute=${KV_BENCH_SECONDS:-60}
read -r streams megabits <<<"${KV_BENCH_TRAFFIC:-2 50}"
rows=${KV_BENCH_ROWS:-0}
tablefile=$folder/bench/session_table_file
for tool in "$brimlet" "$kvreg" "$reference" "$sender"; do
    [ -x "$tool" ] || {
        echo "bench: $tool is missing; build the targets brimlet, kvreg, bare_qt_reference and loopback_sender first" >&2
        exit 1
    }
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
if [ "$rows" -gt 0 ]; then
    [ -x "$tablefile" ] || { echo "bench: $tablefile is missing; build the target session_table_file" >&2; exit 1; }
    "$tablefile" "$rows"
fi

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
    "$brimlet" >/dev/null 2>>"$work/brimlet.err" &
    pid=$!
    pids+=("$pid")
}

echo "brimlet from $build, display $DISPLAY, monitoring lo${KV_BENCH_NETNS:+ in a network namespace of its own}"

# 1. From the start of the process to its status window mapped on the screen. The first start
# on a fresh machine also creates the database; the later ones open it.
times=()
for (( i = 0; i < starts; i++ )); do
    t0=$(now_ms)
    start
    until [ -n "$(status_window)" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "bench: brimlet ended early:" >&2; tail -n 5 "$work/brimlet.err" >&2; exit 1; }
    done
    times+=($(( $(now_ms) - t0 )))
    stop "$pid"
done
mapfile -t sorted < <(printf '%s\n' "${times[@]:1}" | sort -n)
echo "start to status window: first start ${times[0]} ms, later starts median ${sorted[$(( ${#sorted[@]} / 2 ))]} ms" \
    "(all: ${times[*]} ms)"
[ -z "${KV_BENCH_ONLY_STARTS:-}" ] || exit 0

# 2. to 5. Four minutes of one instance, next to the reference program: the status window shown
# without traffic and under traffic, then hidden (its own minimise button) under traffic and
# without. The reference runs through all four; its first minute is its yardstick.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
per_minute_ms() { echo $(( ($2 - $1) * 60 / minute / 1000 )); }
traffic_on() {
    "$sender" "$streams" "$megabits" &
    traffic=$!
    pids+=("$traffic")
    sleep 2 # the connections up and the rate steady
}

"$reference" >/dev/null 2>&1 &
ref=$!
pids+=("$ref")
start
until window=$(status_window) && [ -n "$window" ]; do sleep 0.05; done
until [ -n "$(xdotool search --onlyvisible --classname bare_qt_reference 2>/dev/null | head -n 1)" ]; do sleep 0.05; done
sleep 2

cpu0=$(cpu_us "$pid") ref0=$(cpu_us "$ref")
sleep "$minute"
cpu1=$(cpu_us "$pid") ref1=$(cpu_us "$ref")
rss=$(rss_kb "$pid") ref_rss=$(rss_kb "$ref")
shown=$(per_minute_ms "$cpu0" "$cpu1") ref_cpu=$(per_minute_ms "$ref0" "$ref1")
echo "resident memory after a minute: brimlet $rss kB, reference $ref_rss kB, ratio $(ratio "$rss" "$ref_rss")"
echo "CPU time per minute, status window shown: brimlet $shown ms, reference $ref_cpu ms, ratio $(ratio "$shown" "$ref_cpu")"

traffic_on
cpu0=$(cpu_us "$pid") ref0=$(cpu_us "$ref")
sleep "$minute"
cpu1=$(cpu_us "$pid") ref1=$(cpu_us "$ref")
shown_busy=$(per_minute_ms "$cpu0" "$cpu1")
echo "CPU time per minute, status window shown, traffic $streams x $megabits Mbit/s: brimlet $shown_busy ms," \
    "reference $(per_minute_ms "$ref0" "$ref1") ms, ratio to the idle reference $(ratio "$shown_busy" "$ref_cpu")"

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $(( X + 391 )) $(( Y + 7 )) click 1 # the window's minimise button
sleep 1
[ -z "$(status_window)" ] || { echo "bench: the status window did not hide" >&2; exit 1; }
cpu0=$(cpu_us "$pid")
sleep "$minute"
cpu1=$(cpu_us "$pid")
hidden_busy=$(per_minute_ms "$cpu0" "$cpu1")
echo "CPU time per minute, status window hidden, traffic $streams x $megabits Mbit/s: brimlet $hidden_busy ms"

stop "$traffic"
sleep 1
cpu0=$(cpu_us "$pid")
sleep "$minute"
cpu1=$(cpu_us "$pid")
hidden=$(per_minute_ms "$cpu0" "$cpu1")
echo "CPU time per minute, status window hidden, no traffic: brimlet $hidden ms"
echo "resident memory after four minutes: brimlet $(rss_kb "$pid") kB, reference $(rss_kb "$ref") kB"
stop "$pid"
stop "$ref"
