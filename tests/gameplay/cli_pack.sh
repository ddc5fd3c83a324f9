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
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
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
cat >"$work/server.py" <<'PY'
import http.server, os, ssl, sys, time
root, cert, key = sys.argv[1:4]
class Late(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(1)
        path = os.path.join(root, os.path.basename(self.path))
        if not os.path.isfile(path):
            self.send_error(404); return
        body = open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a): pass
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Late)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
s.socket = context.wrap_socket(s.socket, server_side=True)
print(s.server_address[1], flush=True)
s.serve_forever()
PY
python3 "$work/server.py" "$assets/../packs" "$work/cert.pem" "$work/key.pem" >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || { echo "the https pack server did not start"; exit 1; }
out=$(NOTEFALL_PACK_URL="https://127.0.0.1:$port" NOTEFALL_PACK_CA_FILE="$work/cert.pem" \
  "$exe" --headless --song "$song" --autoplay --data-dir "$work/https" 2>&1)
rc=$?
if [ $rc -ne 0 ] || ! grep -q "^{\"song\":\"$song\".*\"result\":\"win\"" <<<"$out" ||
   [ ! -f "$work/https/packs/$week/maps/$song.json" ]; then
  echo "a match of $song over https from a server slow to answer: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
kill "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=
out=$(NOTEFALL_PACK_URL="file://$work/nowhere" "$exe" --headless --song "$song" --autoplay --data-dir "$work/fresh" 2>&1)
rc=$?
if [ $rc -ne 1 ] || ! grep -q "Couldn't load pack $week" <<<"$out" ||
   ! grep -q "Map is not found from downloaded asset $week" <<<"$out" ||
   ! grep -q "^notefall: the stage of $song is not in a loaded pack of $week" <<<"$out"; then
  echo "a match of $song without its pack: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
echo "$song plays on its pack's stage and fails plainly without the pack"
