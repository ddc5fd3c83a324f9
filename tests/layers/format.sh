#!/usr/bin/env bash
# Every C++ file reads as .clang-format lays it out; a file that differs fails
# the test, named with the first lines clang-format would change.
# format.sh <source folder>
set -uo pipefail
cd "$1" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is needed (scripts/deps installs it)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files -- '*.cpp' '*.h')
else
  files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print)
fi
differ=$(xargs -r -P "$(nproc)" -n 1 sh -c '[ ! -f "$0" ] || clang-format --style=file "$0" | cmp -s - "$0" || echo "$0"' <<<"$files" | sort)
if [ -n "$differ" ]; then
  echo "$(wc -l <<<"$differ") file(s) differ from .clang-format (clang-format -i FILE lays one out):"
  for f in $differ; do
    echo "== $f"
    clang-format --style=file "$f" | diff "$f" - | head -6
  done
  exit 1
fi
echo "$(wc -l <<<"$files") files laid out as .clang-format says"
