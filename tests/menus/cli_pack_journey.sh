#!/usr/bin/env bash
# A song of a downloaded week from the free-play list, headless: its pack comes
# slowly from a loopback server while the loading screen counts
# "Downloading data...N%", then the match plays on the pack's stage up to the
# result. With the pack address pointing at a closed port the player gets
# "Load asset fail, please try again!" and stays on the list.
# cli_pack_journey.sh <notefall> [shots dir]
set -uo pipefail
exe=$1
shots=${2:-}
data=$(mktemp -d)
source "$(dirname "$0")/../support/pack_server.sh"
trap 'stop_pack_server; rm -rf "$data"' EXIT
[ -n "$shots" ] || shots="$data/shots"
mkdir -p "$shots"
fail() { echo "$1"; grep -v '^\[info' "$data/err" 2>/dev/null | tail -8; exit 1; }
source "$(dirname "$0")/../support/is_png.sh"
packs="${NOTEFALL_ASSETS:-}/../packs"
[ -e "$packs/week7.tar.gz" ] || { echo "week 7 is not packed"; exit 77; }
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1

# The packs folder over plain HTTP on the loopback, 4 KiB every 0.02 s: about
# half a second for the archive, which the headless frames keep pace with.
start_pack_server "$packs" --chunk 4096 --pause 0.02
port=$server_port
[ -n "$port" ] || fail "the pack server did not start"

"$exe" --headless --autoplay --song tutorial --data-dir "$data/d" >"$data/out" 2>"$data/err" || fail "the tutorial did not run"
journey() {  # journey <script file> <shot prefix> <steps after the tap>
  cat >"$1" <<JSON
[{"at": 1.0, "tap": "btnStart"},
 {"at": 3.8, "tap": "btnNextMode"},
 {"at": 4.5, "tap": "btnFreePlay"},
 {"at": 7.3, "tap": "searchInputField"},
 {"at": 7.6, "type": "glass"},
 {"at": 8.2, "shot": "$shots/$2-1-search.png"},
 {"at": 8.5, "tap": [360, 318]},
 $3]
JSON
}
# After the advert the download starts at about 10.6 s and lasts at least 0.35 s.
journey "$data/pack.json" pack '{"at": 10.7, "shot": "'"$shots"'/pack-2-downloading.png"},
 {"at": 10.85, "shot": "'"$shots"'/pack-3-downloading.png"},
 {"at": 12.0, "waitFor": "btnHome"},
 {"at": 13.5, "shot": "'"$shots"'/pack-4-result.png"}'
NOTEFALL_PACK_URL="http://127.0.0.1:$port" "$exe" --headless --autoplay --data-dir "$data/d" --script "$data/pack.json" \
  >"$data/out" 2>"$data/err" || fail "the pack journey failed"
for s in pack-1-search pack-2-downloading pack-3-downloading pack-4-result; do is_png "$shots/$s.png" || fail "$s.png is missing"; done
grep -q '"song":"vela_glass-garden".*"result":"win"' "$data/out" || fail "no win on the pack's song: $(cat "$data/out")"
grep -q "All asset packs loaded" "$data/err" "$data/out" || fail "the pack was not loaded"
[ -f "$data/d/packs/week7/maps/vela_glass-garden.json" ] || fail "the pack was not unpacked"
# The loading screen's count rose through the download (one log line a
# percent), and the two pictures of it were taken while it ran.
python3 - "$data/err" <<'PY' || fail "the download's percentage did not rise while the pictures were taken"
import re, sys
log = open(sys.argv[1]).read()
seen = [int(m) for m in re.findall(r"Pack week7: Downloading data\.\.\.(\d+)%", log)]
rose = len(seen) >= 3 and seen == sorted(seen) and any(0 < n < 100 for n in seen)
start, end = log.find("Pack week7: Downloading data"), log.find("All asset packs loaded")
shots = [log.find("/pack-2-downloading.png"), log.find("/pack-3-downloading.png")]
sys.exit(0 if rose and all(start < at < end for at in shots) else 1)
PY

# Nothing listens on the server's port once it is stopped.
stop_pack_server
rm -rf "$data/d/packs"
journey "$data/fail.json" fail '{"at": 10.2, "shot": "'"$shots"'/fail-2-toast.png"},
 {"at": 12.0, "waitFor": "searchInputField"},
 {"at": 12.5, "shot": "'"$shots"'/fail-3-list.png"}'
NOTEFALL_PACK_URL="http://127.0.0.1:$port" "$exe" --headless --autoplay --data-dir "$data/d" --script "$data/fail.json" \
  >"$data/out" 2>"$data/err" || fail "the failing pack journey failed"
for s in fail-2-toast fail-3-list; do is_png "$shots/$s.png" || fail "$s.png is missing"; done
! grep -q '"result"' "$data/out" || fail "a match was played without its pack: $(cat "$data/out")"
grep -q "Couldn't load pack week7" "$data/err" "$data/out" || fail "the failed load was not logged"
exit 0
