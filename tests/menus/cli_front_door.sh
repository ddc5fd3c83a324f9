#!/usr/bin/env bash
# The front door, headless: Home -> mode select (hard) -> free play -> search
# "mua" -> unlock and play "Mưa Đêm Hà Nội" with autoplay -> result -> Home ->
# the free-play list again, with a picture of each screen. The result line
# must name the song and hard.
set -uo pipefail
source "$(dirname "$0")/../support/journey.sh"
[ -e "${NOTEFALL_ASSETS:-}/Level/linh_mua-dem-ha-noi.json" ] || { echo "the song is not packaged"; exit 77; }
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1

# A first launch goes straight into the tutorial; this one has played it.
"$exe" --headless --autoplay --song tutorial --data-dir "$data" >"$data/out" 2>"$data/err" || fail "the tutorial did not run"

# Points are window pixels (450 x 800): the first row's unlock button. A win
# may bring the rate prompt over the result (by chance): the back key closes
# it before the tap on Home, and does nothing without it.
cat >"$data/journey.json" <<JSON
[{"at": 0.8, "shot": "$shots/1-home.png"},
 {"at": 1.0, "tap": "btnStart"},
 {"at": 3.5, "shot": "$shots/2-mode-select.png"},
 {"at": 3.8, "tap": "btnNextMode"},
 {"at": 4.5, "tap": "btnFreePlay"},
 {"at": 7.0, "shot": "$shots/3-free-play.png"},
 {"at": 7.3, "tap": "searchInputField"},
 {"at": 7.6, "type": "mua"},
 {"at": 8.2, "shot": "$shots/4-search.png"},
 {"at": 8.5, "tap": [360, 318]},
 {"at": 9.0, "waitFor": "btnHome"},
 {"at": 10.0, "key": "Escape"},
 {"at": 10.5, "shot": "$shots/5-result.png"},
 {"at": 11.0, "tap": "btnHome"},
 {"at": 16.0, "shot": "$shots/6-free-play-again.png"},
 {"at": 16.2, "waitFor": "searchInputField"}]
JSON
"$exe" --headless --autoplay --data-dir "$data" --script "$data/journey.json" >"$data/out" 2>"$data/err" \
  || fail "the journey failed"
for s in 1-home 2-mode-select 3-free-play 4-search 5-result 6-free-play-again; do
  is_png "$shots/$s.png" || fail "$s.png is missing"
done
grep -q '"song":"linh_mua-dem-ha-noi","difficulty":"hard","result":"win"' "$data/out" \
  || fail "the result line is not the song on hard: $(cat "$data/out")"
[ "$(grep -c '"result"' "$data/out")" -eq 1 ] || fail "not exactly one match was played"
grep -q "FreePlay:WatchAds:linh_mua-dem-ha-noi" "$data/analytics.jsonl" || fail "the unlock advert was not counted"
exit 0
