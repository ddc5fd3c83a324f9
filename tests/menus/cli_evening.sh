#!/usr/bin/env bash
# A player's whole evening, headless, one process from a fresh data folder:
# START -> the tutorial won -> Home -> START -> mode select -> story week 0
# played through its songs with Next -> Home -> free play -> a song lost
# twice without presses (Revive, then No thanks -> GAME OVER -> Replay -> won
# on autoplay) -> Home -> BACK -> EVENT -> both songs won -> claim -> QUIT ->
# CHARACTERS, every tab -> back -> free play. Every screen change is awaited
# on a control of the next screen within a few seconds of game time (a match
# within its length), and a picture of every screen is written.
# cli_evening.sh <notefall> [pictures folder] [WxH]
set -uo pipefail
source "$(dirname "$0")/../support/journey.sh"
window=${3:-}
[ -e "${NOTEFALL_ASSETS:-}/Data/EventSongData.json" ] || { echo "the event is not packaged"; exit 77; }
export NOTEFALL_ADS_INTERSTITIAL=none NOTEFALL_ADS_REWARDED=earn NOTEFALL_ADS_SECONDS=1

# The script is built step by step on a running clock: a screen change gets
# 8 s of game time, a match up to 180 s.
t=0.5
steps=()
pictures=()
step() { steps+=("{\"at\": $t, $1}"); t=$(python3 -c "print(round($t + ${2:-0.4}, 2))"); }
tap() { step "\"tap\": \"$1\"" 0.5; }
wait_for() { step "\"waitFor\": \"$1\", \"within\": ${2:-8}" 0.3; }
match_then() { wait_for "$1" 180; }
shot() { step "\"shot\": \"$shots/$1.png\"" 0.2; pictures+=("$1"); }
autoplay() { step "\"autoplay\": $1" 0.1; }
# A win may bring the rate prompt (by chance) over the result: the back key
# closes it like a player would, and does nothing on the result alone.
result() { match_then "$1"; step '"wait": true' 2; step '"key": "Escape"' 1; shot "$2"; }

# A first launch: START plays the tutorial.
wait_for btnStart; shot 01-home-first
tap btnStart; wait_for btnPause 20; shot 02-tutorial
result btnHome 03-tutorial-result
tap btnHome; wait_for btnStart; shot 04-home
tap btnStart; wait_for btnStoryMode; shot 05-mode-select
# Story week 0, its songs one after the other with Next.
tap btnStoryMode; wait_for btnStartWeek; shot 06-week-select
tap btnStartWeek; wait_for btnPause 20; shot 07-week-song-1
result btnNext 08-week-song-1-result
tap btnNext; wait_for btnPause 20; shot 09-week-song-2
result btnHome 10-week-song-2-result
tap btnHome; wait_for btnStart; shot 11-home-after-week
tap btnStart; wait_for btnFreePlay
# Free play: the first song lost twice, no presses.
tap btnFreePlay; wait_for play; shot 12-free-play
autoplay false
tap play; match_then btnRevive; shot 13-revival-offer
tap btnRevive; wait_for btnPause 20; step '"wait": true' 2; shot 14-revived
match_then btnRevive; shot 15-revival-offer-again
tap btnNoThanks; wait_for btnReplay; shot 16-game-over
autoplay true
tap btnReplay; wait_for btnBoost 20; shot 17-boost-offer
tap btnNoThanks; wait_for btnPause 20; shot 18-replay
result btnHome 19-replay-won
tap btnHome; wait_for searchInputField; shot 20-free-play-again
tap btnBack; wait_for btnEvent; shot 21-mode-select-again
# The event: its week's two songs, then the reward.
tap btnEvent; wait_for btnEventNext; shot 22-event
tap btnEventNext; wait_for btnPause 20; shot 23-event-song-1
result btnNext 24-event-song-1-result
tap btnNext; wait_for btnPause 20
result btnNext 25-event-song-2-result
tap btnNext; wait_for btnEventNext; shot 26-event-week-done
tap btnEventNext; wait_for popupTitle; shot 27-event-reward
step '"wait": true' 4; tap btnEventQuit; wait_for btnCharacters; shot 28-mode-select-after-event
# Every tab of the characters screen, then back and into free play.
tap btnCharacters; wait_for tabPLAYER; shot 29-characters
for tab in PARTNER RIVAL NOTES STAGE WEAPON PLAYER; do
  tap "tab$tab"; step '"wait": true' 0.6; shot "30-characters-$tab"
done
tap btnBack; wait_for btnFreePlay; shot 31-mode-select-last
tap btnFreePlay; wait_for play; shot 32-free-play-last

script="$data/evening.json"
(IFS=,; echo "[${steps[*]}]") >"$script"
args=(--headless --autoplay --data-dir "$data/save" --script "$script")
[ -n "$window" ] && args+=(--window "$window")
mkdir -p "$data/save"
"$exe" "${args[@]}" >"$data/out" 2>"$data/err" \
  || fail "the evening stopped: $(grep -o "script: .*" "$data/err" | tail -1)"

results=$(grep -c '"result"' "$data/out")
[ "$results" -eq 7 ] || fail "7 matches end in the evening, not $results: $(cat "$data/out")"
[ "$(grep -c '"result":"win"' "$data/out")" -eq 6 ] || fail "6 matches are won: $(cat "$data/out")"
grep -q '"result":"lose",.*"revivals":1' "$data/out" \
  || fail "the free-play song is not lost after one revival: $(cat "$data/out")"
for p in "${pictures[@]}"; do
  is_png "$shots/$p.png" || fail "$p.png is missing"
done
exit 0
