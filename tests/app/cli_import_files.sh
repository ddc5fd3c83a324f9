#!/usr/bin/env bash
# --import takes only a regular file: a FIFO, a device or a folder is refused
# at once with exit 1 and says why, where reading it would block for ever or
# never end. A file named like a stream address is read as a file.
# cli_import_files.sh <notefall>
set -uo pipefail
exe=$1
[ -e "${NOTEFALL_ASSETS:-}/Data/SongData.json" ] || { echo "no packaged catalogue; skipping"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
mkfifo "$dir/song.mp3"
mkdir "$dir/folder.mp3"
for target in "$dir/song.mp3" "$dir/folder.mp3" /dev/zero; do
  err=$(timeout 20 "$exe" --headless --autoplay --import "$target" --data-dir "$dir/data" 2>&1 >"$dir/out")
  rc=$?
  if [ $rc -ne 1 ] || ! grep -q "^notefall: .*is not a regular file" <<<"$err"; then
    echo "FAIL: --import $target -> exit $rc: $(grep -v '^\[' <<<"$err" | tail -3)"
    fail=1
  fi
  if grep -q '^{"song"' "$dir/out"; then echo "FAIL: --import $target played a match"; fail=1; fi
done
# A relative name that reads like a stream address is a file in this folder
# (there is none), not the song piped in on the standard input.
python3 - "$dir/clicks.wav" <<'PY'
import math, struct, sys, wave
rate = 48000
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes(b''.join(struct.pack('<h', int(20000 * math.sin(2 * math.pi * 1000 * i / rate)) if (i % (rate // 2)) < 1000 else 0)
                           for i in range(12 * rate)))
PY
(cd "$dir" && timeout 60 "$exe" --headless --autoplay --import "pipe:0" --data-dir "$dir/data" <"$dir/clicks.wav" >"$dir/out" 2>"$dir/err")
rc=$?
if [ $rc -ne 1 ] || ! grep -q "cannot open pipe:0: No such file" "$dir/err" || grep -q '^{"song"' "$dir/out"; then
  echo "FAIL: --import pipe:0 -> exit $rc: $(grep -v '^\[' "$dir/err" | tail -3)"
  fail=1
fi
[ $fail -eq 0 ] && echo "every file that is not a regular one was refused"
exit $fail
