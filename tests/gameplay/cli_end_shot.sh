#!/usr/bin/env bash
# A headless autoplay match writes its end screen as a PNG and quits with 0.
set -uo pipefail
exe=$1
if [ ! -e "${NOTEFALL_ASSETS:-}/Level/tutorial.json" ]; then echo "no packaged tutorial chart; skipping"; exit 77; fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$exe" --headless --autoplay --song tutorial --data-dir "$data" --shot-at-end "$data/end.png" >"$data/out" 2>"$data/err"
rc=$?
[ $rc -eq 0 ] || { echo "notefall exited $rc"; tail -5 "$data/err"; exit 1; }
grep -q 'End screen (result) written' "$data/err" || { echo "no result screen taken"; exit 1; }
# A real PNG of some size, not an empty file.
python3 -c 'import sys; b=open(sys.argv[1],"rb").read(); sys.exit(0 if b[:8]==b"\x89PNG\r\n\x1a\n" and len(b)>1000 else 1)' "$data/end.png" \
  || { echo "end.png is not a picture"; exit 1; }
# Without a song the option is refused.
"$exe" --headless --shot-at-end "$data/x.png" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "--shot-at-end without --song was accepted"; exit 1; }
