#!/usr/bin/env bash
# Paints the options window's pictures (options_*.png beside this script) with the
# options_pictures tool: builds it in the given build folder (default build/) and runs it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target options_pictures
QT_QPA_PLATFORM=offscreen "$build/tools/options_pictures/options_pictures" "$here"
