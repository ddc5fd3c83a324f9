#!/usr/bin/env bash
# Runs one headless match and checks its JSON result line.
# cli_match.sh <notefall> win-perfect|win-good|win-cool|lose [more options]
set -uo pipefail
exe=$1; expect=$2; shift 2
song=tutorial
# The first song of the list cannot be lost; a catalogue song is played instead.
[ "$expect" = lose ] && song=mira_first-light
if [ ! -e "${NOTEFALL_ASSETS:-}/Level/$song.json" ]; then
  echo "no packaged chart for $song; skipping"
  exit 77
fi
data=$(mktemp -d)
out=$("$exe" --headless --song "$song" --data-dir "$data" "$@" 2>"$data.err")
rc=$?
err=$(cat "$data.err"); rm -rf "$data" "$data.err"
# Stage templates are registered by the stage side; until then there is no match to play.
if grep -q "^notefall: no stage maps/" <<<"$err"; then echo "$err"; exit 77; fi
[ $rc -eq 0 ] || { echo "notefall exited $rc"; exit 1; }
line=$(grep -m1 '^{"song"' <<<"$out")
echo "$line"
EXPECT=$expect python3 -c '
import json, os, sys
r = json.loads(sys.argv[1]); e = os.environ["EXPECT"]
ok = {"win-perfect": r["result"] == "win" and r["notes"] > 0 and r["perfect"] == r["notes"],
      "win-good": r["result"] == "win" and r["notes"] > 0 and r["good"] == r["notes"],
      "win-cool": r["result"] == "win" and r["notes"] > 0 and r["cool"] == r["notes"],
      "lose": r["result"] == "lose"}[e]
sys.exit(0 if ok else 1)' "$line"
