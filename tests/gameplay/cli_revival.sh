#!/usr/bin/env bash
# The revival screens, played by a script headless: a run with a script is
# attended, so the offers wait for its presses. With autoplay off the song is
# lost, Revive (advert) brings play back, the second loss is declined
# (No thanks -> GAME OVER), Replay with autoplay on wins the song.
set -uo pipefail
source "$(dirname "$0")/../support/journey.sh"
song=mira_paper-planes
[ -e "${NOTEFALL_ASSETS:-}/Level/$song.json" ] || { echo "the song is not packaged"; exit 77; }
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1

cat >"$data/revival.json" <<JSON
[{"at": 0, "autoplay": false},
 {"at": 1, "waitFor": "btnRevive", "within": 200}, {"at": 1.5, "shot": "$shots/revival-1.png"}, {"at": 2, "tap": "btnRevive"},
 {"at": 3, "waitFor": "btnRevive", "within": 200}, {"at": 3.5, "shot": "$shots/revival-2.png"}, {"at": 4, "tap": "btnNoThanks"},
 {"at": 5, "waitFor": "btnReplay", "within": 10}, {"at": 5.5, "shot": "$shots/revival-game-over.png"},
 {"at": 6, "autoplay": true}, {"at": 6.5, "tap": "btnReplay"},
 {"at": 7, "waitFor": "btnNoThanks", "within": 10}, {"at": 8, "tap": "btnNoThanks"},
 {"at": 9, "waitFor": "btnNext", "within": 200}, {"at": 9.5, "shot": "$shots/revival-replay-won.png"}]
JSON
"$exe" --headless --autoplay --song $song --data-dir "$data" --script "$data/revival.json" >"$data/out" 2>"$data/err" \
  || fail "the revival journey failed"
grep -q "\"song\":\"$song\",.*\"result\":\"lose\",.*\"revivals\":1" "$data/out" || fail "the lost match is not reported with one revival: $(cat "$data/out")"
for s in revival-1 revival-2 revival-game-over revival-replay-won; do
  is_png "$shots/$s.png" || fail "$s.png is missing"
done
exit 0
