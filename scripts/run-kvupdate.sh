#!/usr/bin/env bash
# scripts/run.sh kvupdate: the updater carried through one update on this machine.
#
# Installs what is missing (Debian 12, as root) and builds as for brimlet. Then, as a maker and
# an administrator would, in the private tree $KV_BUILD_DIR/sysroot (nothing outside it
# changes):
#   - cmake --install puts both programs in place there as on a machine (README, "Install"):
#     the updater in opt/tervane/kvupdate, brimlet in opt/solwen/brimlet, registered with the
#     updater under the version id of this build;
#   - the maker's update server (tools/update-server, on 127.0.0.1) offers a newer brimlet,
#     signed with a demo key (tools/kvsign) whose certificate is trusted in etc/kv/trusted-signers;
#   - the updater's configuration address (httpcfgfile) points at that server.
# Then the tray program starts (kvupdate /tray). It finds the update after its splash time and
# raises its alert; clicking the alert starts kvupdate /alertwindow, which hands its command
# line to the tray program, which opens the wizard: continue through its pages to download,
# verify and install the new brimlet (the wizard starts it once its signature verified).
#
# Without a display it all runs on a virtual one (Xvfb, with trayer as the notification area):
# the script follows the alert itself, clicks the wizard's Continue button and saves a
# screenshot of each step (build/kvupdate-screen-*.png), then ends the tray with kvupdate /quit.
#
# Environment: KV_BUILD_DIR (build folder, default build), KV_CMAKE_ARGS (passed to cmake),
# KV_TRAY_USER (an ordinary user, e.g. nobody: the tray program and the starts that reach it
# run as that user, and the wizard asks for administrator rights through the tree's pkexec,
# the stand-in tools/pkexec-standin installed setuid root while the demo runs, which runs it as
# root in the tree; the script removes it when it ends, however it ends).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

source scripts/lib/build.sh
source scripts/lib/display.sh

kv_build kvupdate kvupdate-machine-state kvupdate-runonce brimlet update-server kvsign kvreg pkexec-standin
bin=$root/$build
kvreg=$bin/tools/kvreg/kvreg

# The demo always works on the private tree: it installs programs and trusts a throw-away key.
export KV_SYSROOT=$bin/sysroot
kv_private_sysroot "$KV_SYSROOT/etc/kv/trusted-signers"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$bin/kvupdate-demo/runtime
    install -d -m 0700 "$XDG_RUNTIME_DIR"
fi
echo "run: the updater and brimlet are installed in $KV_SYSROOT/opt"

demo=$bin/kvupdate-demo
app=$KV_SYSROOT/opt/tervane/kvupdate
brimlet_dir=$KV_SYSROOT/opt/solwen/brimlet
mkdir -p "$demo"
app_id='{6A2F0C3E-81D4-4B7A-9E25-D03C7B1F4A68}'
updater_key='HKLM\SOFTWARE\Tervane\kvupdate'

# A former run's check and install records go, so the demo starts afresh; then the
# installation, onto the private tree (KV_SYSROOT and DESTDIR the same), registers brimlet
# anew. The component's own record leaves build/install_manifest.txt, that of a real
# installation, alone. The updater's local configuration copy goes, so that it fetches the
# demo server's.
"$kvreg" delete "$updater_key" lastupdate >/dev/null 2>&1 || true
"$kvreg" delete-key "$updater_key\\$app_id" >/dev/null 2>&1 || true
if ! DESTDIR=$KV_SYSROOT cmake --install "$bin" --component kvsuite >"$demo/install.log" 2>&1; then
    cat "$demo/install.log" >&2
    echo "run: the installation failed (see $demo/install.log)" >&2
    exit 1
fi
rm -f "$app/kvupdate.xml"

# The user the tray program runs as, with folders of his own; root runs everything else.
# The stand-in pkexec runs any root-owned program of the tree as root for whoever asks, without
# asking back: it lies there only while the demo runs and goes on every way out of the script
# (a run ended by SIGKILL leaves it until the next run, which removes it first).
standin=$KV_SYSROOT/usr/bin/pkexec
rm -f "$standin"
tray_user=${KV_TRAY_USER:-}
if [ -n "$tray_user" ]; then
    trap 'rm -f "$standin"; kv_cleanup' EXIT
    install -D -o root -m 4755 "$bin/tools/pkexec-standin/pkexec-standin" "$standin"
    user_home=$demo/home-$tray_user
    rm -rf "$user_home"
    install -d -o "$tray_user" -m 0700 "$user_home" "$user_home/.config" "$user_home/.local/share" "$user_home/run"
    as_tray_user() {
        setpriv --reuid="$tray_user" --regid="$(id -g "$tray_user")" --init-groups \
            env HOME="$user_home" XDG_CONFIG_HOME="$user_home/.config" XDG_DATA_HOME="$user_home/.local/share" \
            XDG_RUNTIME_DIR="$user_home/run" "$@"
    }
    echo "run: the tray program runs as $tray_user; the wizard gets root through $KV_SYSROOT/usr/bin/pkexec"
else
    as_tray_user() { "$@"; }
fi

# The maker's demo key; the administrator trusts its certificate for programs the updater runs.
if [ ! -f "$demo/demo-signer.key" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 365 -subj "/CN=kvupdate demo signer" \
        -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
        -keyout "$demo/demo-signer.key" -out "$demo/demo-signer.pem" 2>/dev/null
fi
install -m 0644 "$demo/demo-signer.pem" "$KV_SYSROOT/etc/kv/trusted-signers/kvupdate-demo.pem"

# The update server's repository: brimlet in the version the installation registered and a
# newer one, the program signed by the maker, installed and started by the updater (update
# mode 5).
old_version=$("$kvreg" get "$updater_key\\$app_id" version)
new_version='{8C4A91F2-3B7E-4D06-A5C8-F1E2D93B6A07}'
group_id='{B5D2E7A1-9F43-4C8E-8A06-3E7C1D24F95B}'
repo=$demo/repo
rm -rf "$repo"
mkdir -p "$repo/brimlet/files"
"$bin/tools/kvsign/kvsign" --key "$demo/demo-signer.key" --cert "$demo/demo-signer.pem" \
    "$bin/counter_app/brimlet" "$repo/brimlet/files/brimlet"
printf '{"version": "kvupdate demo server 1.0"}\n' >"$repo/service.json"
cat >"$repo/brimlet/app.json" <<JSON
{
  "aid": "2",
  "clsid": "$app_id",
  "title": "Solwen brimlet",
  "versions": ["$old_version", "$new_version"],
  "groups": [
    {
      "gid": 10, "clsid": "$group_id", "title": "Program",
      "description": "The traffic counter", "required": true,
      "modules": [
        {
          "dest_folder": "%program%", "filename": "brimlet",
          "actions": [{"version": "$new_version", "updatemode": "run", "fid": 301, "file": "brimlet"}]
        }
      ]
    }
  ]
}
JSON

"$bin/tools/update-server/update-server" "$repo" >"$demo/server.port" 2>"$demo/server.log" &
kv_track
for _ in $(seq 100); do
    [ -s "$demo/server.port" ] && break
    sleep 0.1
done
port=$(head -n 1 "$demo/server.port")
if [ -z "$port" ]; then
    echo "run: the update server did not start (see $demo/server.log)" >&2
    exit 1
fi
echo "run: update server on http://127.0.0.1:$port (log: $demo/server.log)"

# What the administrator sets: where the configuration comes from.
"$kvreg" set "$updater_key" httpcfgfile --string "http://127.0.0.1:$port/kvupdate.xml"

kv_ensure_display "the updater"

kvupdate=$app/kvupdate
as_tray_user "$kvupdate" /tray 2>"$demo/tray.log" &
tray_pid=$!
kv_track
echo "run: kvupdate /tray started (log: $demo/tray.log)"

if ! $headless; then
    echo "run: after its splash time the tray program checks for updates and raises its alert;"
    echo "     click it to open the wizard. 'scripts/run.sh kvupdate' ends with the tray program."
    status=0
    wait "$tray_pid" || status=$?
    kv_untrack_last
    exit "$status"
fi

shot() {
    local file=$bin/kvupdate-screen-$1.png
    if import -window root "$file" 2>/dev/null; then
        echo "run: screenshot ($2): $file"
    fi
}
wizard_window() {
    xdotool search --onlyvisible --name '^kvliveupdate$' 2>/dev/null | head -n 1
}
# A click on one of the wizard's buttons, which sit at fixed places from its bottom right
# corner (the virtual display has no window manager to give a window the keyboard): Continue
# 128 pixels from the right, Abort (Beenden on the summary page) 49.
click_button() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove "$((X + WIDTH - $2))" "$((Y + HEIGHT - 21))" click 1
}

# The weekly test runs two seconds after the start; the alert shows for five seconds.
sleep 3.5
shot 1-alert "the tray icon and the update alert"
# What a click on the alert starts.
as_tray_user "$kvupdate" /alertwindow
for _ in $(seq 100); do
    [ -n "$(wizard_window)" ] && break
    sleep 0.2
done
if [ -z "$(wizard_window)" ]; then
    echo "run: the wizard did not open (see $demo/tray.log)" >&2
    as_tray_user "$kvupdate" /quit || true
    exit 1
fi
sleep 3
shot 2-wizard "the wizard opened from the alert"
# Continue through the pages: the applications, the selection, the install.
for step in 3-selection 4-install 5-summary; do
    window=$(wizard_window)
    [ -n "$window" ] || break
    click_button "$window" 128
    sleep 4
    # The wizard starts the new brimlet once its signature verified and waits for it: end it
    # as its user would, once it is seen.
    started=$(pgrep -f "^$brimlet_dir/brimlet" | head -n 1 || true)
    if [ -n "$started" ]; then
        shot "$step-brimlet" "the new brimlet, started by the updater"
        kill -TERM "$started" 2>/dev/null || true
        sleep 3
    fi
    shot "$step" "the wizard after Continue"
done

installed=$("$kvreg" get "$updater_key\\$app_id" version 2>/dev/null || true)
if [ "$installed" = "$new_version" ]; then
    echo "run: brimlet updated: version $new_version recorded"
else
    echo "run: brimlet's recorded version is still ${installed:-none} (see $demo/tray.log)"
fi
# Beenden on the summary page closes the wizard, as its user does; the tray program goes on.
window=$(wizard_window)
if [ -n "$window" ]; then
    click_button "$window" 49
    sleep 2
    shot 6-closed "the wizard closed, the tray program goes on"
fi
as_tray_user "$kvupdate" /quit || true
for _ in $(seq 50); do
    kill -0 "$tray_pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$tray_pid" 2>/dev/null; then
    echo "run: the tray program did not end on /quit" >&2
    exit 1
fi
kv_untrack_last
echo "run: kvupdate /quit ended the tray program"
