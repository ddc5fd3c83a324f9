#!/usr/bin/env bash
# The long journey as a player makes it, in a real window on DISPLAY (a
# fresh data folder that has played the tutorial): Home -> mode select ->
# free play -> search "first" -> unlock and play "First Light" (autoplay) ->
# result -> Home -> the free-play list again. The game runs in developer mode,
# which logs its frames' work (waiting for the next frame's turn excluded,
# the present included); the figure is the slowest frame of the whole run,
# the first one included.
# Usage: bench/window_journey.sh GAME
set -uo pipefail
exe=$1
missed() { echo "$1"; echo "GOAL window_screen_change_worst_frame_ms 0 ms goal <16.700 ratio 0.00 MISSED"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1
"$exe" --headless --autoplay --song tutorial --data-dir "$data" >/dev/null 2>&1 || missed "the tutorial did not run"
rm -f "$data/logs/notefall.log"
# Points are window pixels (450 x 800): the first row's unlock button. A win
# may bring the rate prompt (by chance) over the result: the back key closes
# it, and does nothing on the result alone.
cat >"$data/journey.json" <<JSON
[{"at": 1.5, "tap": "btnStart"},
 {"at": 3.5, "tap": "btnFreePlay"},
 {"at": 6.0, "tap": "searchInputField"},
 {"at": 6.3, "type": "first"},
 {"at": 7.0, "tap": [360, 318]},
 {"at": 8.0, "waitFor": "btnHome"},
 {"at": 9.0, "key": "Escape"},
 {"at": 10.0, "tap": "btnHome"},
 {"at": 12.0, "waitFor": "searchInputField"},
 {"at": 14.0, "wait": true}]
JSON
"$exe" --autoplay --dev --data-dir "$data" --script "$data/journey.json" >"$data/out" 2>&1 ||
  missed "the journey failed: $(tail -3 "$data/out")"
grep -q '"song":"mira_first-light"' "$data/out" || missed "no match was played: $(tail -3 "$data/out")"
cp "$data/out" "${JOURNEY_LOG:-/dev/null}" 2>/dev/null
python3 - "$data/out" <<'PY'
import re, sys
text = open(sys.argv[1], errors="replace").read()
slow = [(int(n), float(ms)) for n, ms in re.findall(r"Slow frame (\d+): ([\d.]+) ms", text)]
blocks = [(int(a), int(b), float(s)) for a, b, s in re.findall(r"Frames (\d+)-(\d+): median [\d.]+ ms, slowest ([\d.]+) ms", text)]
print("# frames over 20 ms:", ", ".join(f"{n}: {ms} ms" for n, ms in slow) or "none")
worst = max((s for _, _, s in blocks), default=-1)
print(f"GOAL window_screen_change_worst_frame_ms {worst:.3f} ms goal <16.700 ratio {16.7 / worst if worst > 0 else 0:.2f} "
      f"{'met' if 0 < worst < 16.7 else 'MISSED'}")
PY
