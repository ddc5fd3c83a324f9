#!/bin/bash
# The include-order check must fail, naming file and line, on a tree with an
# upward include, and pass on the same tree once the include points down.
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/foundation" "$tree/gameplay" "$tree/engine/core"
printf '#pragma once\n#include "engine/core/Object.h"\n' > "$tree/gameplay/Match.h"
printf '#pragma once\n#include <string>\n\n#include "gameplay/Match.h"\n' > "$tree/foundation/Saved.h"
out=$(python3 "$check" "$tree"); rc=$?
if [ $rc -ne 1 ] || ! grep -q "foundation/Saved.h:4: foundation/ includes gameplay/" <<<"$out"; then
  echo "upward include not reported (exit $rc):"; echo "$out"; exit 1
fi
printf '#pragma once\n#include "engine/core/Object.h"\n' > "$tree/foundation/Saved.h"
out=$(python3 "$check" "$tree"); rc=$?
[ $rc -eq 0 ] || { echo "downward include refused (exit $rc):"; echo "$out"; exit 1; }
mkdir -p "$tree/widgets" && printf '// x\n' > "$tree/widgets/W.h"
out=$(python3 "$check" "$tree"); rc=$?
if [ $rc -ne 1 ] || ! grep -q "folder 'widgets' has no place" <<<"$out"; then
  echo "unknown folder not reported (exit $rc):"; echo "$out"; exit 1
fi
echo "include order check catches upward includes and unknown folders"
