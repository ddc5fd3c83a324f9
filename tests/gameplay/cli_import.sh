#!/usr/bin/env bash
# Imports audio files from the command line and plays their generated
# matches headless with autoplay, twice each: a 120 BPM click track at 48 kHz
# and at 44.1 kHz, and every catalogue song's tracks mixed into one file (made
# here with ffmpeg). Every run wins with every note PERFECT, both runs of a
# file give the same notes (the chart's fingerprint in the log), and the click
# tracks' tempo reads 118-122. A two-second file is refused with a non-zero
# exit. A script waits through a two-minute file's analysis for the character
# selection and the match: the headless frames keep pace with the analysis,
# so it takes about as much game time as it takes on the wall clock.
# cli_import.sh <notefall>
set -uo pipefail
exe=$1
assets=${NOTEFALL_ASSETS:-}
[ -e "$assets/Data/SongData.json" ] || { echo "no packaged catalogue; skipping"; exit 77; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed to mix the songs (scripts/deps installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Clicks at 120 BPM with an accent on every bar, mono WAV.
python3 - "$dir" <<'PY'
import math, struct, sys, wave
def clicks(path, seconds, rate):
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
clicks(sys.argv[1] + '/clicks48k.wav', 30, 48000)
clicks(sys.argv[1] + '/clicks44k.wav', 30, 44100)
clicks(sys.argv[1] + '/short.wav', 2, 48000)
with wave.open(sys.argv[1] + '/clicks48k.wav') as r, wave.open(sys.argv[1] + '/long.wav', 'wb') as w:
    w.setparams(r.getparams()); w.writeframes(r.readframes(r.getnframes()) * 4)
PY

# Every catalogue song: its instrumental and vocal tracks mixed, or its one track.
python3 - "$exe" "$dir" "$assets" <<'PY' || exit 1
import concurrent.futures, json, os, re, subprocess, sys
exe, folder, assets = sys.argv[1:4]
music = os.path.join(assets, "MusicData")
songs = [s["id"] for s in json.load(open(os.path.join(assets, "Data", "SongData.json")))["listSong"]]

def mixed(song):
    out = os.path.join(folder, song + ".wav")
    inst, voices = (os.path.join(music, f"{song}_{t}.mp3") for t in ("Inst", "Voices"))
    if os.path.exists(inst) and os.path.exists(voices):
        args = ["-i", inst, "-i", voices, "-filter_complex", "amix=inputs=2:duration=longest"]
    elif os.path.exists(os.path.join(music, song + ".mp3")):
        args = ["-i", os.path.join(music, song + ".mp3")]
    else:
        return None
    subprocess.run(["ffmpeg", "-v", "error", "-y", *args, out], check=True)
    return out

def play(path, run):
    data = f"{path}.data{run}"
    p = subprocess.run([exe, "--headless", "--autoplay", "--import", path, "--data-dir", data],
                       capture_output=True, text=True)
    if p.returncode != 0:
        return f"exit {p.returncode}: " + "".join(l for l in p.stderr.splitlines(True) if not l.startswith("[info]"))[-600:]
    lines = [json.loads(l) for l in p.stdout.splitlines() if l.startswith('{"song"')]
    chart = re.search(r"Generated chart: (\d+) notes, (\d+) for the player, tempo (\d+), fingerprint (\w+)", p.stderr)
    if len(lines) != 1 or not chart:
        return "no result line or no generated chart in the log"
    return {"result": lines[0], "notes": int(chart[1]), "tempo": int(chart[3]), "print": chart[4]}

def check(name, path, tempo=None):
    if path is None:
        return [f"{name}: no music in the build"]
    runs = [play(path, i) for i in (1, 2)]
    errors = [f"{name} run {i + 1}: {r}" for i, r in enumerate(runs) if isinstance(r, str)]
    if errors:
        return errors
    for i, r in enumerate(runs):
        res = r["result"]
        if not (res["song"] == "custom" and res["result"] == "win" and res["notes"] >= 20 and
                res["perfect"] == res["notes"] and res["miss"] == 0):
            errors.append(f"{name} run {i + 1}: not every note PERFECT: {res}")
    if runs[0]["print"] != runs[1]["print"] or runs[0]["result"] != runs[1]["result"]:
        errors.append(f"{name}: the two runs differ: {runs[0]} / {runs[1]}")
    if tempo and not tempo[0] <= runs[0]["tempo"] <= tempo[1]:
        errors.append(f"{name}: tempo {runs[0]['tempo']}, not {tempo[0]}-{tempo[1]}")
    print(f"{name}: {runs[0]['result']['perfect']} PERFECT of {runs[0]['notes']} notes, tempo {runs[0]['tempo']}, "
          f"notes {runs[0]['print']}", flush=True)
    if os.path.dirname(path) == folder and not name.startswith("clicks"):
        os.remove(path)
    return errors

jobs = [("clicks48k", os.path.join(folder, "clicks48k.wav"), (118, 122)),
        ("clicks44k", os.path.join(folder, "clicks44k.wav"), (118, 122))]
with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    futures = [pool.submit(check, *job) for job in jobs]
    futures += [pool.submit(lambda s: check(s, mixed(s)), s) for s in songs]
    errors = [e for f in futures for e in f.result()]
for e in errors:
    print("FAIL:", e)
sys.exit(1 if errors else 0)
PY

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

# A file dropped on the menus' window, its match lost: one result line, and it
# names the player's file, not the stage's song.
cat >"$dir/drop.json" <<JSON
[{"at": 0.5, "waitFor": "btnStart"}, {"at": 1, "drop": "$dir/clicks48k.wav"},
 {"at": 1.5, "waitFor": "btnNext", "within": 60}, {"at": 2.5, "tap": "btnNext"},
 {"at": 3, "waitFor": "btnPause", "within": 20}, {"at": 3.1, "autoplay": false},
 {"at": 3.5, "waitFor": "btnRevive", "within": 120}, {"at": 4, "tap": "btnNoThanks"},
 {"at": 4.5, "waitFor": "btnReplay", "within": 20}]
JSON
"$exe" --headless --autoplay --script "$dir/drop.json" --data-dir "$dir/data4" >"$dir/out4" 2>"$dir/err4" ||
  { echo "the dropped file's journey failed"; grep -v '^\[info' "$dir/err4" | tail -5; exit 1; }
lines=$(grep -c '^{"song"' "$dir/out4")
[ "$lines" -eq 1 ] && grep -q '^{"song":"custom",.*"result":"lose"' "$dir/out4" ||
  { echo "a lost dropped file should give one line naming it custom:"; cat "$dir/out4"; exit 1; }

# Unattended, an import whose rewarded advert is skipped never reaches its
# match: the run ends with the reason instead of waiting for ever.
NOTEFALL_ADS_REWARDED=skip timeout 60 "$exe" --headless --autoplay --import "$dir/clicks48k.wav" --data-dir "$dir/data5" \
  >"$dir/out5" 2>"$dir/err5"
rc=$?
[ $rc -eq 1 ] && grep -q "did not start" "$dir/err5" ||
  { echo "an import with no advert should end with exit 1 and the reason, not $rc"; tail -3 "$dir/err5"; exit 1; }
exit 0
