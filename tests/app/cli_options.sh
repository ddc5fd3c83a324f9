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
refused "does not exist" --data-dir "$data" --screenshot "$data/nonexistent/x.png"
refused "--screenshot needs a file name" --data-dir "$data" --screenshot ""
for v in 450 450x 0x800 450x99999 abcxdef 450.5x800; do
  refused "--window needs WxH pixels" --data-dir "$data" --window "$v"
done
refused "does not exist" --data-dir "$data" --song tutorial --shot-at-end "$data/nope/end.png"
if [ -e "$data/nonexistent" ] || [ -e "$data/nope" ]; then echo "FAIL: a refused picture created its folder"; fail=1; fi
# Still taken: a picture in an existing folder, a big but real frame count.
"$exe" --headless --frames 3 --data-dir "$data" --screenshot "$data/ok.png" >/dev/null 2>&1 || { echo "FAIL: plain screenshot"; fail=1; }
[ -s "$data/ok.png" ] || { echo "FAIL: no picture written"; fail=1; }
# The headless screen takes the window's size: the picture is 450 x 975.
"$exe" --headless --frames 3 --window 450x975 --data-dir "$data" --screenshot "$data/tall.png" >/dev/null 2>&1 \
  || { echo "FAIL: --window 450x975"; fail=1; }
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$data/tall.png" 2>/dev/null)
[ "$size" = 450x975 ] || { echo "FAIL: --window 450x975 made a picture of $size"; fail=1; }
[ $fail -eq 0 ] && echo "all refused as expected"
exit $fail
