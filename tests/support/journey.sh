# Sourced by the screen journeys: $1 is the game, $2 (optional) a folder for
# the pictures. Gives a fresh data folder removed at exit, fail MESSAGE (with
# the end of the game's errors) and is_png FILE.
exe=$1
shots=${2:-}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
[ -n "$shots" ] || shots="$data/shots"
mkdir -p "$shots"
fail() { echo "$1"; tail -8 "$data/err" 2>/dev/null; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/is_png.sh"
