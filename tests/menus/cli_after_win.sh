#!/usr/bin/env bash
# The scene change after a won match, headless, on three roads; each change
# must end within seconds (a won song loads the next match ahead, and that
# held load once kept every later change at 99%):
#  a. a first launch: START plays the tutorial -> win -> Home -> START;
#  b. free play -> win a song -> Home (back on the list) -> BACK;
#  c. event -> win both songs -> QUIT.
set -uo pipefail
source "$(dirname "$0")/../support/journey.sh"
[ -e "${NOTEFALL_ASSETS:-}/Data/EventSongData.json" ] || { echo "the event is not packaged"; exit 77; }
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1

road() {  # road <name> <data folder> <steps>
  local name=$1 dir=$2
  echo "[$3]" >"$data/$name.json"
  "$exe" --headless --autoplay --data-dir "$dir" --script "$data/$name.json" >"$data/out" 2>"$data/err" \
    || fail "road $name: $(grep -o "'[A-Za-z]*' did not show.*" "$data/err" | head -1)"
  is_png "$shots/after-win-$name.png" || fail "road $name: its last screen was not pictured"
}
# A step that waits for a control of the next screen: a screen change gets
# 8 seconds of game time, a match (autoplay) 150.
wait_for() { echo "{\"at\": $1, \"waitFor\": \"$2\", \"within\": ${3:-8}}"; }
# A win may bring the rate prompt (by chance) over the result: the back key a
# little after the result closes it, and does nothing on the result alone.
no_prompt() { echo "{\"at\": $1, \"key\": \"Escape\"}"; }

mkdir -p "$data/a"
road a "$data/a" "$(wait_for 0.5 btnStart), {\"at\": 1, \"tap\": \"btnStart\"}, $(wait_for 2 btnHome 150), $(no_prompt 3.5),
  {\"at\": 4, \"tap\": \"btnHome\"}, $(wait_for 4 btnStart), {\"at\": 5, \"tap\": \"btnStart\"},
  $(wait_for 6 btnFreePlay), {\"at\": 6.5, \"shot\": \"$shots/after-win-a.png\"}"

"$exe" --headless --autoplay --song tutorial --data-dir "$data/b" >"$data/out" 2>"$data/err" || fail "the tutorial did not run"
cp -r "$data/b" "$data/c"
road b "$data/b" "{\"at\": 1, \"tap\": \"btnStart\"}, $(wait_for 2 btnFreePlay), {\"at\": 2.5, \"tap\": \"btnFreePlay\"},
  $(wait_for 3 play), {\"at\": 3.5, \"tap\": \"play\"}, $(wait_for 4 btnHome 150), $(no_prompt 5.5), {\"at\": 6, \"tap\": \"btnHome\"},
  $(wait_for 6 btnBack), {\"at\": 7, \"tap\": \"btnBack\"}, $(wait_for 8 btnFreePlay),
  {\"at\": 8.5, \"shot\": \"$shots/after-win-b.png\"}"
road c "$data/c" "{\"at\": 1, \"tap\": \"btnStart\"}, $(wait_for 2 btnEvent), {\"at\": 2.5, \"tap\": \"btnEvent\"},
  $(wait_for 3 btnEventNext), {\"at\": 3.5, \"tap\": \"btnEventNext\"}, $(wait_for 4 btnNext 150), $(no_prompt 5.5), {\"at\": 6, \"tap\": \"btnNext\"},
  $(wait_for 6.5 btnPause 20), $(wait_for 7 btnNext 150), $(no_prompt 8.5), {\"at\": 9, \"tap\": \"btnNext\"}, $(wait_for 9 btnEventQuit),
  {\"at\": 10, \"tap\": \"btnEventQuit\"}, $(wait_for 11 btnFreePlay), {\"at\": 11.5, \"shot\": \"$shots/after-win-c.png\"}"
exit 0
