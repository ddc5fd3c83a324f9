#!/usr/bin/env bash
# A first start writes its defaults (volumes, song statuses, the set-up
# mark) in one transaction: beside the table it creates, it commits no more
# than a later start does. Every commit waits for the disk, more than once.
# cli_first_start.sh <notefall>
set -uo pipefail
exe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# SQLite counts the commits of a file in its header (bytes 24-27).
commits() { python3 -c "import sys; print(int.from_bytes(open(sys.argv[1], 'rb').read(28)[24:28], 'big'))" "$1"; }
"$exe" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1 || { echo "FAIL: the first start"; exit 1; }
first=$(commits "$data/prefs.sqlite3")
"$exe" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1 || { echo "FAIL: the second start"; exit 1; }
second=$(($(commits "$data/prefs.sqlite3") - first))
# The first start's own: the table, and its defaults together.
if [ $((first - second)) -gt 2 ]; then
  echo "FAIL: a first start commits $first times, a later one $second"
  exit 1
fi
echo "first start: $first commits, a later one: $second"
