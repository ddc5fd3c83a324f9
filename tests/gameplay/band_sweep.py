#!/usr/bin/env python3
"""Plays every packaged song at every difficulty headless with autoplay, once
per offset in the middle of each judgement band, and checks that every player
note lands in that band (and the match is won).

band_sweep.py <notefall> [offsets in ms, comma separated]
"""
import concurrent.futures as cf
import json
import os
import shutil
import subprocess
import sys
import tempfile

exe = sys.argv[1]
offsets = [float(x) for x in (sys.argv[2] if len(sys.argv) > 2 else "0,78,-78,103,-103").split(",")]
assets = os.environ.get("NOTEFALL_ASSETS", "")
level = os.path.join(assets, "Level")
if not os.path.isdir(level):
    print("no packaged charts; skipping")
    sys.exit(77)
songs = sorted({f[:-5].removesuffix("-easy").removesuffix("-hard") for f in os.listdir(level) if f.endswith(".json")})


def band(ms):
    # Band edges at the default speed: 62.5, 93.75 and 112.5 ms either side.
    a = abs(ms)
    return "perfect" if a <= 62.5 else "good" if a <= 93.75 else "cool" if a <= 112.5 else "bad"


def run(job):
    song, difficulty, offset = job
    data = tempfile.mkdtemp()
    try:
        p = subprocess.run([exe, "--headless", "--song", song, "--difficulty", difficulty, "--data-dir", data,
                            "--autoplay", "--autoplay-offset", str(offset)], capture_output=True, text=True)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    line = next((l for l in p.stdout.splitlines() if l.startswith('{"song"')), None)
    if line is None:
        return job, None, p.stderr.strip().splitlines()[-1:] if p.stderr else ["no result line"]
    return job, json.loads(line), None


jobs = [(s, d, o) for s in songs for d in ("easy", "normal", "hard") for o in offsets]
failures = 0
with cf.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) - 1)) as pool:
    for (song, difficulty, offset), r, err in pool.map(run, jobs):
        if r is None:
            failures += 1
            print(f"{song} {difficulty} {offset:+g} ms: {err}")
            continue
        want = band(offset)
        if r["result"] != "win" or r["notes"] == 0 or r[want] != r["notes"]:
            failures += 1
            counts = {k: r[k] for k in ("result", "perfect", "good", "cool", "bad", "miss", "notes")}
            print(f"{song} {difficulty} {offset:+g} ms: wanted all {want}, got {counts}")
print(f"{len(jobs)} matches, {failures} off their band")
sys.exit(1 if failures else 0)
