# shellcheck shell=bash
# Sourced by the run scripts: the processes a script starts, ended when it exits, and a
# virtual display (Xvfb, with trayer as its notification area) where there is none.

# The started processes, oldest first; kv_track adds the last one started in the background.
pids=()
kv_track() {
    pids+=($!)
}
# Forgets the newest tracked process, which the script has waited for itself.
kv_untrack_last() {
    pids=("${pids[@]:0:${#pids[@]}-1}")
}

kv_cleanup() {
    local i
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    [ -z "${display_file:-}" ] || rm -f "$display_file"
}
trap kv_cleanup EXIT
# An interrupt or a termination ends the script through its exit, so the cleanup runs then too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# kv_ensure_display WHO: without a display, starts the virtual one, exports DISPLAY and sets
# headless=true; WHO names what runs there in the message.
# shellcheck disable=SC2034 # read by the scripts that source this
headless=false
kv_ensure_display() {
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        return
    fi
    # shellcheck disable=SC2034
    headless=true
    display_file=$(mktemp)
    # -displayfd picks a free display number and writes it once the server listens.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    kv_track
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        echo "run: Xvfb did not start" >&2
        exit 1
    fi
    DISPLAY=:$(head -n 1 "$display_file")
    export DISPLAY
    echo "run: no display; $1 runs on the virtual display $DISPLAY"
    trayer --edge bottom --align right --widthtype request --height 24 --transparent true --alpha 0 \
        --tint 0x2b3440 >/dev/null 2>&1 &
    kv_track
}
