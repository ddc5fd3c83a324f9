#!/usr/bin/env bash
# Headless runs that cannot play end with exit 1 and say why: a chart with
# nothing to play, damaged music, a lesson nobody presses. None may print a
# result line or save a score.
# cli_faults.sh <notefall>
set -uo pipefail
exe=$1
assets=${NOTEFALL_ASSETS:-}
song=mira_first-light
if [ ! -e "$assets/Level/$song.json" ] || [ ! -e "$assets/MusicData/${song}_Inst.mp3" ]; then
  echo "no packaged $song; skipping"
  exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail=0
n=0
# expect <message> <song> <setup> [options]: setup is a command run in the data folder.
expect() {
  local message=$1 id=$2 setup=$3; shift 3
  n=$((n + 1))
  local data="$root/$n"
  mkdir -p "$data/MusicData"
  (cd "$data" && $setup)
  local out err rc
  out=$(timeout 60 "$exe" --headless --song "$id" --data-dir "$data" "$@" 2>"$data.err")
  rc=$?
  err=$(grep -v '^\[info' "$data.err")
  if [ $rc -ne 1 ] || ! grep -q -- "$message" <<<"$err" || grep -q '^{"song"' <<<"$out"; then
    echo "FAIL ($setup $*): exit $rc"
    echo "$out" | tail -2
    echo "$err" | tail -4
    fail=1
  fi
}
chart="$assets/Level/$song.json"
music="$assets/MusicData/${song}_Inst.mp3"
# Rewrites every time of the packaged chart (long or short keys) with a python expression of t.
times() {
  python3 - "$chart" "$1" >"$song.json" <<'PY'
import re, sys
text, expr = open(sys.argv[1]).read(), sys.argv[2]
def swap(m):
    t = float(m.group(2))
    return m.group(1) + str(eval(expr))
print(re.sub(r'("(?:start_time|b1)"\s*:\s*)(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)', swap, text))
PY
}
empty() { echo '{}' >"$song.json"; }
no_groups() { echo '{"num_note": 4, "track_1": []}' >"$song.json"; }
null_notes() { echo '{"num_note": 4, "track_1": [{"notes": null}]}' >"$song.json"; }
nan_times() { times '"\"NaN\""'; }
late_times() { times 't + 9000'; }
deep() { python3 -c 'print("{\"songName\": " + "[" * 100000 + "]" * 100000 + "}")' >"$song.json"; }
cut_short() { head -c 5000 "$music" >"MusicData/${song}_Inst.mp3"; }
cut_half() { head -c $(($(stat -c %s "$music") / 2)) "$music" >"MusicData/${song}_Inst.mp3"; }
not_music() { echo 'not music' >"MusicData/${song}_Inst.mp3"; }
# The vocal track without its Info frame (the header that states the length),
# cut in half: nothing tells the decoder that it is short.
voices_cut_half() {
  python3 - "$assets/MusicData/${song}_Voices.mp3" >"MusicData/${song}_Voices.mp3" <<'PY'
import sys
b = open(sys.argv[1], "rb").read()
i = 10 + int.from_bytes(bytes(x & 0x7F for x in b[6:10]), "big") if b[:3] == b"ID3" else 0
h = b[i:i + 4]
assert h[0] == 0xFF and (h[1] >> 3) & 3 == 3 and (h[1] >> 1) & 3 == 1, "an MPEG-1 layer III frame"
rate = [44100, 48000, 32000][(h[2] >> 2) & 3]
kbps = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320][h[2] >> 4]
frame = 144000 * kbps // rate + ((h[2] >> 1) & 1)
assert b"Info" in b[i:i + frame] or b"Xing" in b[i:i + frame], "an Info frame first"
rest = b[:i] + b[i + frame:]
sys.stdout.buffer.write(rest[:len(rest) // 2])
PY
}
# Charts with nothing to play.
expect "has no note for the player" $song empty --autoplay
expect "has no note for the player" $song no_groups --autoplay
expect "has no note for the player" $song null_notes --autoplay
expect "has no note for the player" $song nan_times --autoplay
expect "before the chart's last note" $song late_times --autoplay
expect "chart too deeply nested" $song deep --autoplay
# Damaged music: cut short, cut in half, not music at all. The decoder
# refuses a file shorter than its header says, so none of them plays.
expect "could not be loaded" $song cut_short --autoplay
expect "could not be loaded" $song cut_half --autoplay
expect "could not be loaded" $song not_music --autoplay
[ -e "$assets/MusicData/${song}_Voices.mp3" ] && expect "vocal track of '$song' ends at" $song voices_cut_half --autoplay
# Runs that would wait for ever.
if [ -e "$assets/Level/tutorial.json" ]; then
  expect "waiting for a press in the tutorial's lesson" tutorial true
  expect "waiting for a press in the tutorial's lesson" tutorial true --autoplay --autoplay-offset 250
fi
[ $fail -eq 0 ] && echo "$n runs ended as expected"
exit $fail
