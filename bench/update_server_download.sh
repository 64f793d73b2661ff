#!/usr/bin/env bash
# The update server streaming one large module file: the time of a download over loopback
# and the server's peak resident memory before and after it, which must stay flat however
# large the file is (the server sends a file in pieces as the socket drains).
#
# bench/update_server_download.sh [BUILD_FOLDER]   (default: build)
# KV_BENCH_MIB (default 1024) is the file's size in MiB; the file is sparse, so it costs no disk.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/update_server.sh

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

big_file_repository "$work/repo"
truncate -s "${mib}M" "$work/repo/app/files/big.bin"
start_update_server "$server" "$work/repo" "$work/port"
pid=$server_pid
port=$server_port
peak() { awk '/VmHWM/ {print $2}' "/proc/$pid/status"; }

before=$(peak)
read -r bytes seconds < <(curl -s -o /dev/null -w '%{size_download} %{time_total}\n' \
    "http://127.0.0.1:$port/files/app/big.bin")
after=$(peak)
echo "file:            $mib MiB ($bytes bytes received)"
echo "download time:   $seconds s"
echo "server peak RSS: $before KiB before, $after KiB after"
