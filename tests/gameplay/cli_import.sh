#!/usr/bin/env bash
# Imports a generated click track from the command line and plays its match
# headless; a two-second file is refused with a non-zero exit. A script waits
# through a two-minute file's analysis for the character selection and the
# match: the headless frames keep pace with the analysis, so it takes about
# as much game time as it takes on the wall clock.
# cli_import.sh <notefall>
set -uo pipefail
exe=$1
[ -e "${NOTEFALL_ASSETS:-}/Data/SongData.json" ] || { echo "no packaged catalogue; skipping"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Clicks at 120 BPM with an accent on every bar, 48 kHz mono WAV.
python3 - "$dir" <<'PY'
import math, struct, sys, wave
def clicks(path, seconds):
    rate = 48000
    frames = bytearray()
    for i in range(int(seconds * rate)):
        t = i / rate
        beat = int(t / 0.5)
        s = t - beat * 0.5
        v = 0.0
        if s < 0.03 and t > 0.2:
            v = (0.9 if beat % 4 == 0 else 0.5) * math.exp(-s * 150) * math.sin(2 * math.pi * 1000 * s)
        frames += struct.pack('<h', int(v * 32767))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames))
clicks(sys.argv[1] + '/clicks.wav', 30)
clicks(sys.argv[1] + '/short.wav', 2)
with wave.open(sys.argv[1] + '/clicks.wav') as r, wave.open(sys.argv[1] + '/long.wav', 'wb') as w:
    w.setparams(r.getparams()); w.writeframes(r.readframes(r.getnframes()) * 4)
PY
out=$("$exe" --headless --autoplay --import "$dir/clicks.wav" --data-dir "$dir/data" 2>"$dir/err")
rc=$?
[ $rc -eq 0 ] || { echo "notefall exited $rc"; tail -5 "$dir/err"; exit 1; }
line=$(grep -m1 '^{"song"' <<<"$out")
echo "$line"
python3 -c '
import json, sys
r = json.loads(sys.argv[1])
sys.exit(0 if r["song"] == "custom" and r["result"] in ("win", "lose") and r["notes"] > 10 else 1)' "$line" || exit 1
"$exe" --headless --autoplay --import "$dir/short.wav" --data-dir "$dir/data2" >"$dir/out2" 2>&1
rc=$?
[ $rc -ne 0 ] || { echo "a two-second file was not refused"; exit 1; }
grep -q '^{"song"' "$dir/out2" && { echo "a refused file still played"; exit 1; }
cat >"$dir/script.json" <<JSON
[{"at": 0.5, "waitFor": "btnNext"}, {"at": 1.5, "tap": "btnNext"},
 {"at": 2.0, "waitFor": "btnPause"}, {"at": 3.0, "shot": "$dir/match.png"}]
JSON
from=$(date +%s.%N)
"$exe" --headless --autoplay --import "$dir/long.wav" --script "$dir/script.json" --data-dir "$dir/data3" >"$dir/out3" 2>"$dir/err3"
rc=$?
to=$(date +%s.%N)
[ $rc -eq 0 ] || { echo "the scripted import exited $rc"; grep -v '^\[info' "$dir/err3" | tail -5; exit 1; }
[ -s "$dir/match.png" ] || { echo "no picture of the imported match"; exit 1; }
frames=$(sed -n 's/.*Quit after \([0-9]*\) frames.*/\1/p' "$dir/err3")
# The steps, the loads between them and the match's start take under 7 s of
# game time; the rest was the analysis, which may not run ahead of the wall clock.
python3 -c '
import sys
frames, wall = int(sys.argv[1]), float(sys.argv[3]) - float(sys.argv[2])
sys.exit(0 if frames / 60 <= wall + 8 else 1)' "${frames:-0}" "$from" "$to" ||
  { echo "the analysis ran ahead of the wall clock: $frames frames in $(python3 -c "print(round($to - $from, 2))") s"; exit 1; }
exit 0
