# Sourced by the pack journeys. start_pack_server PACKS_DIR [pack_server.py
# options] starts the loopback pack server in the background and sets
# server_pid and server_port (server_port empty when it did not start);
# stop_pack_server ends it.
server_pid=
start_pack_server() {
  local portfile
  portfile=$(mktemp)
  python3 "$(dirname "${BASH_SOURCE[0]}")/pack_server.py" "$@" >"$portfile" &
  server_pid=$!
  for _ in $(seq 50); do [ -s "$portfile" ] && break; sleep 0.1; done
  server_port=$(head -1 "$portfile")
  rm -f "$portfile"
}
stop_pack_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
}
