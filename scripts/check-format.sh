#!/usr/bin/env bash
# Checks every C++ source and header against .clang-format without changing anything.
# Exit status 0 only when clang-format would change nothing. Files the build generates
# stay in build folders and are never checked; neither are files git ignores.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "check-format: $clang_format is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones not yet added, without the ignored build folders.
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp' |
        grep -zv '^build')
else
    mapfile -d '' files < <(find . -path './build*' -prune -o -path './.git' -prune -o \
        \( -name '*.h' -o -name '*.cpp' \) -type f -print0 | sed -z 's|^\./||')
fi

existing=()
for file in "${files[@]}"; do
    [ -f "$file" ] && existing+=("$file")
done
if [ ${#existing[@]} -eq 0 ]; then
    echo "check-format: no sources found" >&2
    exit 1
fi

# clang-format names each file and line that differs; xargs exits non-zero when any does.
if printf '%s\0' "${existing[@]}" | xargs -0 -n 50 -P "$(nproc)" "$clang_format" --dry-run --Werror --style=file; then
    echo "check-format: ${#existing[@]} files match .clang-format"
else
    echo "check-format: files above differ from .clang-format; format them with" \
        "$clang_format -i --style=file <file>" >&2
    exit 1
fi
