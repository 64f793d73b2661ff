#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test. Exit status 0 only when
# all tests pass.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=${KV_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja ${KV_CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"
# The sources against .clang-format (Debian's clang-format); KV_CHECK_FORMAT=0 skips it.
if [ "${KV_CHECK_FORMAT:-1}" = 1 ]; then
    scripts/check-format.sh
fi
# Every test case that skipped is listed, with its reason, before CTest's closing summary;
# the exit status is CTest's.
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" 2>&1 |
    scripts/skip-list.sh "$build/Testing/Temporary/LastTest.log" || status=${PIPESTATUS[0]}
exit "$status"
