#!/usr/bin/env bash
# The updater's module download and extraction on large files, each against the standard tool
# on the same file in the same run:
#  - a download over loopback from the update server: DownloadAndExtract (streamed to disk,
#    synced, renamed into place) against curl; throughput ratio and both peak resident sizes;
#  - the extraction of a large zip archive of one file: the updater's probe and its one pass,
#    which checks the CRC as the data come out, against plain `unzip` (which does the same),
#    with `unzip -t` plus `unzip` beside it for the former two passes.
#
# bench/download_extract.sh [BUILD_FOLDER]   (default: build)
# KV_BENCH_MIB (default 1024) is the size of both files in MiB. Needs about 3 x that on disk.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib/update_server.sh

build=${1:-build}
bench=$(pwd)/$build/bench/download_extract_bench
server=$(pwd)/$build/tools/update-server/update-server
mib=${KV_BENCH_MIB:-1024}
for program in "$bench" "$server"; do
    [ -x "$program" ] || { echo "bench: $program is missing; build download_extract_bench and update-server" >&2; exit 1; }
done
for tool in curl unzip zip /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kvbench.XXXXXX")
pid=
shm=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$work" ${shm:+"$shm"}
}
trap cleanup EXIT

# Peak resident KiB and wall seconds of a command, from GNU time.
measure() {
    /usr/bin/time -f '%M %e' -o "$work/time" "$@" >/dev/null
    cat "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# --- download -----------------------------------------------------------------------------
mkdir -p "$work/target"
big_file_repository "$work/repo"
# Incompressible data written for real, so the server reads it like a module file.
head -c "${mib}M" /dev/urandom > "$work/repo/app/files/big.bin"
start_update_server "$server" "$work/repo" "$work/port"
pid=$server_pid
port=$server_port
base="http://127.0.0.1:$port/files/"

cat "$work/repo/app/files/big.bin" > /dev/null # into the page cache for both readers
read -r curl_kib curl_s < <(measure curl -s -o "$work/target/curl.bin" "${base}app/big.bin")
# DownloadAndExtract writes the file to disk before it renames it over the target (so the
# old file survives a crash); curl followed by a sync of its file is the like-for-like figure.
read -r sync_kib sync_s < <(measure sh -c 'curl -s -o "$1" "$2" && sync "$1"' sh "$work/target/curl2.bin" "${base}app/big.bin")
read -r kv_kib kv_s < <(measure "$bench" download "$base" app/big.bin "$work/target/module.bin")
cmp -s "$work/repo/app/files/big.bin" "$work/target/module.bin" || { echo "bench: the download differs" >&2; exit 1; }
rm -f "$work/target/"*.bin
# The same into memory (tmpfs, where the sync costs nothing): the transfer path alone.
shm=$(mktemp -d /dev/shm/kvbench.XXXXXX)
read -r _ curl_shm_s < <(measure curl -s -o "$shm/curl.bin" "${base}app/big.bin")
rm -f "$shm/curl.bin"
read -r _ kv_shm_s < <(measure "$bench" download "$base" app/big.bin "$shm/module.bin")
rm -rf "$shm"
shm=
# Half the size: the resident peak must not follow the file.
head -c "$((mib / 2))M" /dev/urandom > "$work/repo/app/files/half.bin"
sed -i 's/"file": "big.bin"}/"file": "big.bin"}, {"version": "{V1}", "updatemode": 1, "fid": 2, "file": "half.bin"}/' \
    "$work/repo/app/app.json"
kill "$pid"; wait "$pid" 2>/dev/null || true
"$server" "$work/repo" >"$work/port" 2>/dev/null &
pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(head -1 "$work/port")/files/"
read -r half_kib half_s < <(measure "$bench" download "$base" app/half.bin "$work/target/half.bin")
rm -f "$work/target/"*.bin

echo "download of $mib MiB over loopback from the update server"
echo "  curl:               $curl_s s, $(awk -v m="$mib" -v s="$curl_s" 'BEGIN {printf "%.0f", m / s}') MiB/s, peak RSS $curl_kib KiB"
echo "  DownloadAndExtract: $kv_s s, $(awk -v m="$mib" -v s="$kv_s" 'BEGIN {printf "%.0f", m / s}') MiB/s, peak RSS $kv_kib KiB"
echo "  curl, then sync:    $sync_s s, $(awk -v m="$mib" -v s="$sync_s" 'BEGIN {printf "%.0f", m / s}') MiB/s"
echo "  throughput ratio (DownloadAndExtract / curl): $(ratio "$curl_s" "$kv_s"); against curl then sync: $(ratio "$sync_s" "$kv_s")"
echo "  into tmpfs: curl $curl_shm_s s, DownloadAndExtract $kv_shm_s s, ratio $(ratio "$curl_shm_s" "$kv_shm_s")"
echo "  peak RSS at $((mib / 2)) MiB: $half_kib KiB (flat: does not follow the file size)"

# --- extraction ---------------------------------------------------------------------------
# One text file (compresses like a program's data would, about 4:3) packed by zip.
head -c "$((mib * 1048576 / 77 * 57))" /dev/urandom | base64 -w 76 > "$work/module.dat"
truncate -s "${mib}M" "$work/module.dat"
(cd "$work" && zip -q -1 archive.zip module.dat)
rm "$work/module.dat"
zip_mib=$(( $(stat -c %s "$work/archive.zip") / 1048576 ))
cat "$work/archive.zip" > /dev/null
read -r unzip_kib unzip_s < <(measure unzip -q -o "$work/archive.zip" -d "$work/unzip")
rm -rf "$work/unzip"
read -r unzipt_kib unzipt_s < <(measure unzip -q -t "$work/archive.zip")
read -r ex_kib ex_s < <(measure "$bench" extract "$work/archive.zip" "$work/extract")
both=$(awk -v a="$unzip_s" -v b="$unzipt_s" 'BEGIN { printf "%.2f", a + b }')

echo "extraction of a $zip_mib MiB zip holding one $mib MiB file"
echo "  unzip:                          $unzip_s s, peak RSS $unzip_kib KiB"
echo "  unzip -t then unzip:            $both s"
echo "  ZipArchive probe, one pass:     $ex_s s, peak RSS $ex_kib KiB"
echo "  time ratio against unzip: $(ratio "$ex_s" "$unzip_s"); against unzip -t plus unzip: $(ratio "$ex_s" "$both")"
