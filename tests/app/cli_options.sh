#!/usr/bin/env bash
# Options that cannot be honoured are refused at once with exit 2 and a
# message naming the option; nothing is created on the way.
# cli_options.sh <notefall>
set -uo pipefail
exe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0
refused() {
  local expect=$1; shift
  local err rc
  err=$(timeout 20 "$exe" --headless --frames 5 "$@" 2>&1 >/dev/null)
  rc=$?
  if [ $rc -ne 2 ] || ! grep -q -- "$expect" <<<"$err"; then
    echo "FAIL: notefall $* -> exit $rc: $err"
    fail=1
  fi
}
refused "--song needs a song id" --data-dir "$data" --song ""
refused "--data-dir needs a folder" --data-dir ""
refused "--frames needs a whole number" --data-dir "$data" --frames 99999999999999999999
refused "--frames needs a whole number" --data-dir "$data" --frames 1e20
for v in nan inf -inf 1e308 NaN; do
  refused "--autoplay-offset needs a number" --data-dir "$data" --song tutorial --autoplay --autoplay-offset "$v"
done
for v in "" -1 12x 99999999999999999999999; do
  refused "--seed needs a whole number" --data-dir "$data" --seed "$v"
done
refused "does not exist" --data-dir "$data" --screenshot "$data/nonexistent/x.png"
refused "--screenshot needs a file name" --data-dir "$data" --screenshot ""
for v in 450 450x 0x800 450x99999 abcxdef 450.5x800; do
  refused "--window needs WxH pixels" --data-dir "$data" --window "$v"
done
refused "does not exist" --data-dir "$data" --song tutorial --shot-at-end "$data/nope/end.png"
refused "--import needs an audio file" --data-dir "$data" --import ""
refused "--scene needs a scene name" --data-dir "$data" --scene ""
refused "does not exist" --data-dir "$data" --stage-shots "$data/nope/shots"
refused "does not exist" --data-dir "$data" --stage-shots "$data/nope/shots/"
[ -e "$data/nope" ] && { echo "FAIL: a refused --stage-shots made its folder"; fail=1; }

# Scripts: refused before the run, as a chart would be, with the reason.
script_refused() {
  local expect=$1 text=$2; shift 2
  local err rc
  printf '%s' "$text" >"$data/script.json"
  err=$(timeout 20 "$exe" --headless --data-dir "$data" "$@" --script "$data/script.json" 2>&1 >/dev/null)
  rc=$?
  if [ $rc -ne 2 ] || ! grep -q -- "$expect" <<<"$err"; then
    echo "FAIL: script ${text:0:60}... $* -> exit $rc: ${err:0:300}"
    fail=1
  fi
}
deep=$(python3 -c "print('[{\"at\": 1, \"tap\": ' + '[' * 60000 + ']' * 60000 + '}]')")
script_refused "nested deeper than 32 levels" "$deep"
script_refused "nested deeper than 32 levels" "$(python3 -c "print('[' * 33 + ']' * 33)")"
script_refused "past the run's limit" '[{"at": 1e308, "wait": true}]'
script_refused "past the run's limit" '[{"at": 3601, "wait": true}]'
script_refused "past the run's limit" '[{"at": 2, "wait": true}]' --frames 60
script_refused "does not exist" "[{\"at\": 0.1, \"shot\": \"$data/nofolder/a.png\"}]"
if [ -e "$data/nonexistent" ] || [ -e "$data/nope" ] || [ -e "$data/nofolder" ]; then
  echo "FAIL: a refused picture created its folder"; fail=1
fi
# A picture that cannot be written is an error, never "written".
for target in /dev/full; do
  out=$(timeout 20 "$exe" --headless --frames 3 --data-dir "$data" --screenshot "$target" 2>&1)
  rc=$?
  if [ $rc -eq 0 ] || grep -q "Screenshot written" <<<"$out"; then echo "FAIL: --screenshot $target -> exit $rc"; fail=1; fi
  printf '[{"at": 0.1, "shot": "%s"}]' "$target" >"$data/script.json"
  out=$(timeout 20 "$exe" --headless --data-dir "$data" --scene UiKit --script "$data/script.json" 2>&1)
  rc=$?
  if [ $rc -ne 1 ] || grep -q "Screenshot written" <<<"$out"; then echo "FAIL: script shot $target -> exit $rc"; fail=1; fi
done
# Still taken: a picture in an existing folder, a big but real frame count,
# a script within its limits.
"$exe" --headless --frames 3 --data-dir "$data" --screenshot "$data/ok.png" >/dev/null 2>&1 || { echo "FAIL: plain screenshot"; fail=1; }
[ -s "$data/ok.png" ] || { echo "FAIL: no picture written"; fail=1; }
printf '[{"at": 0.5, "steps": [[[1]]], "shot": "%s"}, {"at": 1, "wait": true}]' "$data/script.png" >"$data/script.json"
"$exe" --headless --frames 120 --data-dir "$data" --scene UiKit --script "$data/script.json" >/dev/null 2>&1 \
  || { echo "FAIL: a script within its limits"; fail=1; }
[ -s "$data/script.png" ] || { echo "FAIL: no script picture written"; fail=1; }
# The headless screen takes the window's size: the picture is 450 x 975.
"$exe" --headless --frames 3 --window 450x975 --data-dir "$data" --screenshot "$data/tall.png" >/dev/null 2>&1 \
  || { echo "FAIL: --window 450x975"; fail=1; }
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$data/tall.png" 2>/dev/null)
[ "$size" = 450x975 ] || { echo "FAIL: --window 450x975 made a picture of $size"; fail=1; }
[ $fail -eq 0 ] && echo "all refused as expected"
exit $fail
