#!/usr/bin/env bash
# Paints the pictures of the options window's caption button and of the About box (info_*.png
# beside this script) with the info_pictures tool: builds it in the given build folder (default
# build/) and runs it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target info_pictures
QT_QPA_PLATFORM=offscreen "$build/tools/info_pictures/info_pictures" "$here"
