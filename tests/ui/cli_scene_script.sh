#!/usr/bin/env bash
# The headless journeys of the command line: --scene starts at a registered
# scene, --script plays taps, keys and shots and fails on a missing object,
# and Home from the result screen never leaves a loading screen up.
set -uo pipefail
exe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "$1"; tail -5 "$data/err" 2>/dev/null; exit 1; }
source "$(dirname "$0")/../support/is_png.sh"

"$exe" --headless --data-dir "$data" --scene UiKit --frames 60 --screenshot "$data/scene.png" >"$data/out" 2>"$data/err" \
  || fail "--scene UiKit failed"
is_png "$data/scene.png" || fail "scene.png is not a picture"

"$exe" --headless --data-dir "$data" --scene NoSuchScreen --frames 5 >"$data/out" 2>"$data/err"
[ $? -eq 2 ] || fail "an unknown --scene was accepted"
grep -q "no scene named 'NoSuchScreen'" "$data/err" || fail "the unknown scene is not named"

cat >"$data/ok.json" <<JSON
[{"at": 0.5, "tap": "ToastButton"}, {"at": 0.8, "tap": "PopupButton"},
 {"at": 1.0, "shot": "$data/popup.png"}, {"at": 1.2, "key": "Escape"}, {"at": 1.5, "key": "Escape"},
 {"at": 1.7, "tap": [225, 400]}, {"at": 2.0, "shot": "$data/exit.png"}]
JSON
"$exe" --headless --data-dir "$data" --scene UiKit --script "$data/ok.json" >"$data/out" 2>"$data/err" \
  || fail "the script run failed"
is_png "$data/popup.png" && is_png "$data/exit.png" || fail "the script's shots are missing"
grep -q "script: tap PopupButton" "$data/err" || fail "the tap on PopupButton was not played"

echo '[{"at": 0.5, "tap": "PlayButton"}, {"at": 1, "shot": "never.png"}]' >"$data/missing.json"
"$exe" --headless --data-dir "$data" --scene UiKit --script "$data/missing.json" >"$data/out" 2>"$data/err"
[ $? -ne 0 ] || fail "a tap on a missing object passed"
grep -q "no visible object named 'PlayButton'" "$data/err" || fail "the missing object is not named"

# A wait bounded by "within" fails once that much time has passed, naming it.
echo '[{"at": 0.5, "waitFor": "NeverThere", "within": 2}]' >"$data/within.json"
"$exe" --headless --data-dir "$data" --scene UiKit --script "$data/within.json" >"$data/out" 2>"$data/err"
[ $? -eq 1 ] || fail "a bounded wait that never ended passed"
grep -q "'NeverThere' did not show within 2 s" "$data/err" || fail "the bounded wait is not named"
grep -q "Quit after 1[0-9][0-9] frames" "$data/err" || fail "the bounded wait did not end after about 2 s"

for bad in '[{"at": "soon", "tap": "x"}]' '[{"at": 1, "waitFor": "x", "within": 0}]' '[{"at": 1, "waitFor": "x", "within": "long"}]'; do
  echo "$bad" >"$data/bad.json"
  "$exe" --headless --data-dir "$data" --script "$data/bad.json" >"$data/out" 2>"$data/err"
  [ $? -eq 2 ] || fail "a malformed script was accepted: $bad"
done

# Home from the result screen of the tutorial: the home screen opens and the
# loading screen is gone (the back key first closes the rate prompt a win may bring).
if [ -e "${NOTEFALL_ASSETS:-}/Level/tutorial.json" ]; then
  cat >"$data/home.json" <<JSON
[{"at": 76.3, "key": "Escape"}, {"at": 77, "tap": "btnHome"}, {"at": 86, "shot": "$data/home.png"}, {"at": 86.5, "tap": "btnStart"}]
JSON
  "$exe" --headless --autoplay --song tutorial --data-dir "$data" --script "$data/home.json" >"$data/out" 2>"$data/err" \
    || fail "the Home journey failed"
  grep -q '"result":"win"' "$data/out" || fail "the match did not end"
  grep -q "Scene not found" "$data/err" && fail "a scene was missing on the way home"
  grep -A30 "script: tap btnHome" "$data/err" | grep -q "Scene loading hidden" || fail "the loading screen was not ended"
fi
exit 0
