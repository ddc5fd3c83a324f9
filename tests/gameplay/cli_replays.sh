#!/usr/bin/env bash
# Replays one song many times in one process, as a player tapping Replay on
# the result screen does: every match prints its own result line, and the
# memory of a run of twenty matches stays near that of a run of three.
# cli_replays.sh <notefall> [memory|lines-only]
set -uo pipefail
exe=$1
measure=${2:-memory}
[ -e "${NOTEFALL_ASSETS:-}/Level/tutorial.json" ] || { echo "no packaged chart for tutorial; skipping"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$exe" "$dir" "$measure" <<'PY'
import json, os, subprocess, sys
exe, folder, measure = sys.argv[1:4]

def run(matches):
    steps, t = [], 1
    for _ in range(matches - 1):
        steps += [{"at": t, "waitFor": "btnReplay"}, {"at": t + 1, "tap": "btnReplay"}, {"at": t + 2, "waitFor": "btnPause"}]
        t += 3
    steps.append({"at": t, "waitFor": "btnReplay"})
    script = f"{folder}/replays{matches}.json"
    with open(script, "w") as f:
        json.dump(steps, f)
    with open(f"{folder}/out{matches}", "w+") as out, open(f"{folder}/err{matches}", "w+") as err:
        p = subprocess.Popen([exe, "--headless", "--autoplay", "--song", "tutorial", "--script", script,
                              "--data-dir", f"{folder}/data{matches}"], stdout=out, stderr=err)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0); err.seek(0)
        stdout, stderr = out.read(), err.read()
    if p.returncode != 0:
        sys.exit(f"{matches} matches: exit {p.returncode}\n" + stderr[-2000:])
    lines = [json.loads(l) for l in stdout.splitlines() if l.startswith('{"song"')]
    if len(lines) != matches:
        sys.exit(f"{matches} matches printed {len(lines)} result lines")
    for i, r in enumerate(lines):
        if r["song"] != "tutorial" or r["result"] != "win" or r["perfect"] != r["notes"]:
            sys.exit(f"match {i + 1} of {matches}: {r}")
    return usage.ru_maxrss  # KB

few, many = run(3), run(20)
print(f"peak memory: 3 matches {few // 1024} MB, 20 matches {many // 1024} MB")
if measure == "memory" and many - few > 25 * 1024:
    sys.exit("memory grows from match to match")
PY
