#!/usr/bin/env bash
# One data folder, one copy of the game: while a copy runs on a folder, every
# other copy started on it is turned away with a message and exit 1, and
# touches nothing there. Twenty matches started side by side on one folder
# keep every best and count every launch that ran.
# cli_data_folder.sh <notefall>
set -uo pipefail
exe=$1
work=$(mktemp -d)
trap 'kill $holder 2>/dev/null; rm -rf "$work"' EXIT
fail=0
songs=(mira_first-light mira_paper-planes juno_cotton-comet juno_sugar-rush kato_neon-alley
       tutorial linh_anh-trang-bac bao_gio-mua-thu rexa_iron-lung tuan_nhip-tim-rong)
[ -f "${NOTEFALL_ASSETS:-}/Level/mira_first-light.json" ] || { echo "no packaged songs; skipping"; exit 77; }
query() { python3 -c "import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone(); print(r[0] if r else '')" "$@"; }

# A copy that holds the folder for a while: every copy started meanwhile is refused.
d="$work/held"
"$exe" --headless --frames 3000000 --data-dir "$d" >/dev/null 2>&1 &
holder=$!
# A loaded machine (or the sanitizer build) can take a while to start it.
for _ in $(seq 3000); do [ -f "$d/.lock" ] && ! flock -n "$d/.lock" true && break; sleep 0.02; done
flock -n "$d/.lock" true && { echo "FAIL: the first copy does not hold its folder"; exit 1; }
before=$(query "$d/prefs.sqlite3" "SELECT ival FROM prefs WHERE key='number_time_play_game'")
for i in $(seq 19); do
  "$exe" --headless --autoplay --song "${songs[$((i % 10))]}" --data-dir "$d" >"$work/out$i" 2>"$work/err$i" &
  pids[$i]=$!
done
for i in $(seq 19); do
  wait "${pids[$i]}"
  rc=$?
  if [ $rc -ne 1 ] || ! grep -q "is in use by another copy of Notefall (process $holder)" "$work/err$i"; then
    echo "FAIL: copy $i beside a running one -> exit $rc: $(tail -2 "$work/err$i")"; fail=1
  fi
  [ -s "$work/out$i" ] && { echo "FAIL: refused copy $i printed a result"; fail=1; }
done
after=$(query "$d/prefs.sqlite3" "SELECT ival FROM prefs WHERE key='number_time_play_game'")
[ "$before" = "$after" ] || { echo "FAIL: a refused copy counted a launch ($before -> $after)"; fail=1; }
kill $holder; wait $holder 2>/dev/null
# Once it is gone the folder is free again, whatever way it ended.
"$exe" --headless --autoplay --song tutorial --data-dir "$d" >"$work/out" 2>"$work/err" \
  || { echo "FAIL: the folder stayed locked after its copy was killed: $(tail -1 "$work/err")"; fail=1; }

# Twenty matches at once on one fresh folder: each runs or is refused, and
# what ran is all kept.
d="$work/race"
for i in $(seq 20); do
  "$exe" --headless --autoplay --song "${songs[$((i % 10))]}" --data-dir "$d" >"$work/race$i" 2>"$work/raceerr$i" &
  pids[$i]=$!
done
ran=0
refused=0
declare -A best
for i in $(seq 20); do
  wait "${pids[$i]}"
  rc=$?
  song=${songs[$((i % 10))]}
  if [ $rc -eq 0 ]; then
    ran=$((ran + 1))
    score=$(python3 -c "import json,sys; print(json.loads(sys.argv[1])['score'])" "$(grep '^{"song"' "$work/race$i")")
    [ "${best[$song]:-0}" -lt "$score" ] && best[$song]=$score
  elif [ $rc -eq 1 ] && grep -q "is in use by another copy" "$work/raceerr$i"; then
    refused=$((refused + 1))
  else
    echo "FAIL: racing copy $i ($song) -> exit $rc: $(tail -1 "$work/raceerr$i")"; fail=1
  fi
done
for song in "${!best[@]}"; do
  stored=$(query "$d/prefs.sqlite3" "SELECT ival FROM prefs WHERE key='high_score_$song'")
  [ "$stored" = "${best[$song]}" ] || { echo "FAIL: $song keeps $stored, best played ${best[$song]}"; fail=1; }
done
launches=$(query "$d/prefs.sqlite3" "SELECT ival FROM prefs WHERE key='number_time_play_game'")
[ "$launches" = "$ran" ] || { echo "FAIL: $ran copies ran, $launches launches counted"; fail=1; }
echo "side by side: $ran ran, $refused refused"
[ $fail -eq 0 ] && echo "one copy a folder"
exit $fail
