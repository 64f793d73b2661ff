#!/usr/bin/env bash
# The update server streaming one large module file: the time of a download over loopback
# and the server's peak resident memory before and after it, which must stay flat however
# large the file is (the server sends a file in pieces as the socket drains).
#
# bench/update_server_download.sh [BUILD_FOLDER]   (default: build)
# KV_BENCH_MIB (default 1024) is the file's size in MiB; the file is sparse, so it costs no disk.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
server=$(pwd)/$build/tools/update-server/update-server
mib=${KV_BENCH_MIB:-1024}
[ -x "$server" ] || { echo "bench: $server is missing; build the target update-server first" >&2; exit 1; }
command -v curl >/dev/null || { echo "bench: the curl program is missing" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/repo/app/files"
truncate -s "${mib}M" "$work/repo/app/files/big.bin"
cat > "$work/repo/app/app.json" <<JSON
{"clsid": "{BENCH}", "versions": ["{V1}"], "groups": [{"gid": 1, "modules": [
 {"filename": "big.bin", "actions": [{"version": "{V1}", "updatemode": 1, "fid": 1, "file": "big.bin"}]}]}]}
JSON

"$server" "$work/repo" >"$work/port" 2>/dev/null &
pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
peak() { awk '/VmHWM/ {print $2}' "/proc/$pid/status"; }

before=$(peak)
read -r bytes seconds < <(curl -s -o /dev/null -w '%{size_download} %{time_total}\n' \
    "http://127.0.0.1:$port/files/app/big.bin")
after=$(peak)
echo "file:            $mib MiB ($bytes bytes received)"
echo "download time:   $seconds s"
echo "server peak RSS: $before KiB before, $after KiB after"
