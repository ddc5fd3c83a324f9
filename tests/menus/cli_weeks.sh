#!/usr/bin/env bash
# Story weeks, selectors and the event, headless:
#  1. mode select -> story -> page to week 2 -> try it for an advert ->
#     autoplay win -> the week's next song starts;
#  2. characters -> partner -> unlock a locked partner with an advert -> the
#     next match stands that partner on the stage;
#  3. event -> play week 0 -> claim its reward -> a new process on the same
#     data folder shows the rewards unlocked in their selectors.
set -uo pipefail
source "$(dirname "$0")/../support/journey.sh"
pref() { python3 -c 'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("select * from prefs where key=?", (sys.argv[2],)).fetchone(); print(r[2] if r and r[2] is not None else (r[3] if r and r[3] is not None else (r[4] if r else "")))' "$1/prefs.sqlite3" "$2"; }
[ -e "${NOTEFALL_ASSETS:-}/Data/EventSongData.json" ] || { echo "the event is not packaged"; exit 77; }
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1
# A win may bring the rate prompt over the result (by chance): the back key
# before a tap on the result closes it, and does nothing without it.

fresh() {  # a data folder that has played the tutorial
  rm -rf "$data/d$1"; mkdir -p "$data/d$1"
  "$exe" --headless --autoplay --song tutorial --data-dir "$data/d$1" >"$data/out" 2>"$data/err" || fail "the tutorial did not run"
}
run() {  # run <dir> <script> <what>
  "$exe" --headless --autoplay --data-dir "$1" --script "$2" >"$data/out" 2>"$data/err" || fail "$3 failed"
}

# 1. Week 2 and its next song.
fresh 1
cat >"$data/j1.json" <<JSON
[{"at": 1.0, "tap": "btnStart"},
 {"at": 3.5, "tap": "btnStoryMode"},
 {"at": 4.2, "shot": "$shots/week-1.png"},
 {"at": 4.5, "tap": "btnNextWeek"},
 {"at": 5.0, "shot": "$shots/week-2.png"},
 {"at": 5.2, "tap": "btnTryWeek"},
 {"at": 9.0, "waitFor": "btnNext"},
 {"at": 9.5, "key": "Escape"},
 {"at": 10.2, "tap": "btnNext"},
 {"at": 16.0, "shot": "$shots/week-2-next-song.png"}]
JSON
run "$data/d1" "$data/j1.json" "the week journey"
grep -q '"song":"mira_paper-planes","difficulty":"normal","result":"win"' "$data/out" || fail "week 2's first song was not won"
grep -q "Kato | Neon Alley" "$data/err" || grep -q "kato_neon-alley" "$data/err" || fail "the week's next song did not start"

# 2. A locked partner unlocked with an advert stands in the next match.
fresh 2
cat >"$data/j2.json" <<JSON
[{"at": 1.0, "tap": "btnStart"},
 {"at": 3.5, "tap": "btnCharacters"},
 {"at": 6.5, "tap": "tabPARTNER"},
 {"at": 7.0, "tap": "bao"},
 {"at": 7.6, "shot": "$shots/partner-locked.png"},
 {"at": 7.8, "tap": "btnUnlockPT-"},
 {"at": 10.0, "shot": "$shots/partner-unlocked.png"},
 {"at": 10.2, "tap": "btnBack"},
 {"at": 13.5, "tap": "btnStoryMode"},
 {"at": 14.0, "tap": "btnNextWeek"},
 {"at": 14.5, "tap": "btnTryWeek"},
 {"at": 21.0, "shot": "$shots/partner-in-match.png"}]
JSON
run "$data/d2" "$data/j2.json" "the partner journey"
[ "$(pref "$data/d2" PT-UnlockCharacterbao)" = 1 ] || fail "the partner was not unlocked"
[ "$(pref "$data/d2" PT-InUseCharacter)" = bao ] || fail "the partner is not in use"
grep -q "Game:PT-CharacterUnlock:bao" "$data/d2/analytics.jsonl" || fail "the unlock was not reported"

# 3. The event's week 0 and its reward, then a restart.
fresh 3
cat >"$data/j3.json" <<JSON
[{"at": 1.0, "tap": "btnStart"},
 {"at": 3.5, "tap": "btnEvent"},
 {"at": 5.0, "waitFor": "btnEventNext"},
 {"at": 6.0, "shot": "$shots/event.png"},
 {"at": 6.2, "tap": "btnEventNext"},
 {"at": 9.0, "waitFor": "btnNext"},
 {"at": 9.5, "key": "Escape"},
 {"at": 10.2, "tap": "btnNext"},
 {"at": 12.0, "waitFor": "btnNext"},
 {"at": 12.6, "key": "Escape"},
 {"at": 13.3, "tap": "btnNext"},
 {"at": 15.0, "waitFor": "btnEventNext"},
 {"at": 16.0, "shot": "$shots/event-week-done.png"},
 {"at": 16.2, "tap": "btnEventNext"},
 {"at": 16.8, "shot": "$shots/event-reward.png"},
 {"at": 21.0, "shot": "$shots/event-claimed.png"}]
JSON
run "$data/d3" "$data/j3.json" "the event journey"
[ "$(grep -c '"result":"win"' "$data/out")" -eq 2 ] || fail "the event week was not played through"
cat >"$data/j4.json" <<JSON
[{"at": 1.0, "tap": "btnStart"},
 {"at": 3.5, "tap": "btnCharacters"},
 {"at": 6.5, "tap": "tabRIVAL"},
 {"at": 7.0, "tap": "juno"},
 {"at": 7.8, "shot": "$shots/event-reward-in-selector.png"}]
JSON
run "$data/d3" "$data/j4.json" "the selector after a restart"
[ "$(pref "$data/d3" OP-UnlockCharacterjuno)" = 1 ] || fail "the opponent reward is not unlocked"
[ "$(pref "$data/d3" UnlockCharactervela)" = 1 ] || fail "the player reward is not unlocked"
[ "$(pref "$data/d3" lantern-festival_reward_0)" = 1 ] || fail "the reward is not marked received"
grep -q "Event:lantern-festival:receive_reward_week_0" "$data/d3/analytics.jsonl" || fail "the claim was not reported"

for s in week-1 week-2 week-2-next-song partner-locked partner-unlocked partner-in-match event event-week-done \
         event-reward event-claimed event-reward-in-selector; do
  is_png "$shots/$s.png" || fail "$s.png is missing"
done
exit 0
