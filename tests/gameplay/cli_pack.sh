#!/usr/bin/env bash
# A song of a downloaded week plays headless on its pack's stage, fetched from
# the build's own packs folder, and over https from a loopback server that
# takes a second to answer each request; with the pack address pointing
# nowhere the run names the missing pack and fails.
# cli_pack.sh <notefall> <assets dir>
set -uo pipefail
exe=$1; assets=$2
song=vela_glass-garden; week=week7
work=$(mktemp -d)
source "$(dirname "$0")/../support/pack_server.sh"
trap 'stop_pack_server; rm -rf "$work"' EXIT
if [ -e "$assets/maps/$song.json" ]; then
  echo "the stage of $song ships in the assets: its week is not packed"; exit 1
fi
out=$(env -u NOTEFALL_PACK_URL "$exe" --headless --song "$song" --autoplay --data-dir "$work/data" 2>&1)
rc=$?
if [ $rc -ne 0 ] || ! grep -q "^{\"song\":\"$song\".*\"result\":\"win\"" <<<"$out" ||
   ! grep -q "All asset packs loaded" <<<"$out" || [ ! -f "$work/data/packs/$week/maps/$song.json" ]; then
  echo "a match of $song from the default pack address: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
# The build's packs over https with a certificate made for this run.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || { echo "openssl could not make a certificate"; exit 1; }
start_pack_server "$assets/../packs" --delay 1 --tls "$work/cert.pem" "$work/key.pem"
port=$server_port
[ -n "$port" ] || { echo "the https pack server did not start"; exit 1; }
out=$(NOTEFALL_PACK_URL="https://127.0.0.1:$port" NOTEFALL_PACK_CA_FILE="$work/cert.pem" \
  "$exe" --headless --song "$song" --autoplay --data-dir "$work/https" 2>&1)
rc=$?
if [ $rc -ne 0 ] || ! grep -q "^{\"song\":\"$song\".*\"result\":\"win\"" <<<"$out" ||
   [ ! -f "$work/https/packs/$week/maps/$song.json" ]; then
  echo "a match of $song over https from a server slow to answer: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
stop_pack_server
out=$(NOTEFALL_PACK_URL="file://$work/nowhere" "$exe" --headless --song "$song" --autoplay --data-dir "$work/fresh" 2>&1)
rc=$?
if [ $rc -ne 1 ] || ! grep -q "Couldn't load pack $week" <<<"$out" ||
   ! grep -q "Map is not found from downloaded asset $week" <<<"$out" ||
   ! grep -q "^notefall: the stage of $song is not in a loaded pack of $week" <<<"$out"; then
  echo "a match of $song without its pack: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
echo "$song plays on its pack's stage, also over https from a server slow to answer, and fails plainly without the pack"
