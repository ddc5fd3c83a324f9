#!/bin/bash
# The include-order check must fail, naming file and line, on a tree that
# reaches up (a quoted or an angle-bracket include, a declaration of a higher
# folder's type, a test folder or its shared helper standing above its
# layer), and pass on the same tree once everything points down.
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
src="$tree/src" tests="$tree/tests"
mkdir -p "$src/foundation" "$src/gameplay" "$src/engine/core" "$tests/foundation" "$tests/gameplay" "$tests/support"
printf '#pragma once\n#include "engine/core/Object.h"\n\nnamespace nf {\nclass Match : public Component {\n};\n}\n' \
  > "$src/gameplay/Match.h"
down='#pragma once\n#include "engine/core/Object.h"\n'

# expect_fail <what> <text the report must hold>
expect_fail() {
  out=$(python3 "$check" "$src" "$tests"); rc=$?
  if [ $rc -ne 1 ] || ! grep -qF "$2" <<<"$out"; then
    echo "$1 not reported (exit $rc):"; echo "$out"; exit 1
  fi
  printf "$down" > "$src/foundation/Saved.h"
}

printf '#pragma once\n#include <string>\n\n#include "gameplay/Match.h"\n' > "$src/foundation/Saved.h"
expect_fail "a quoted upward include" "foundation/Saved.h:4: foundation/ includes gameplay/"
printf '#pragma once\n#include <string>\n#include <gameplay/Match.h>\n' > "$src/foundation/Saved.h"
expect_fail "an angle-bracket upward include" "foundation/Saved.h:3: foundation/ includes gameplay/"
printf '#pragma once\nnamespace nf {\n\nclass Match;\n}\n' > "$src/foundation/Saved.h"
expect_fail "a declaration of a higher folder's type" "foundation/Saved.h:4: foundation/ declares Match, a type of gameplay/"
printf '#pragma once\nnamespace nf {\nclass Saved {\n  friend class Match;\n};\n}\n' > "$src/foundation/Saved.h"
expect_fail "a friend of a higher folder's type" "foundation/Saved.h:4: foundation/ declares Match"

out=$(python3 "$check" "$src" "$tests"); rc=$?
[ $rc -eq 0 ] || { echo "a tree pointing down refused (exit $rc):"; echo "$out"; exit 1; }
# A declaration of a type of the folder itself or below is no reach up; a
# comment naming one is no declaration at all.
printf '#pragma once\nnamespace nf {\nclass Component;\n// class Match;\n}\n' > "$src/foundation/Saved.h"
out=$(python3 "$check" "$src" "$tests"); rc=$?
[ $rc -eq 0 ] || { echo "a declaration pointing down refused (exit $rc):"; echo "$out"; exit 1; }

printf '#include "gameplay/Match.h"\n' > "$tests/foundation/SavedTest.cpp"
out=$(python3 "$check" "$src" "$tests"); rc=$?
if [ $rc -ne 1 ] || ! grep -qF "foundation/SavedTest.cpp:1: tests/foundation/ includes gameplay/" <<<"$out"; then
  echo "a test above its layer not reported (exit $rc):"; echo "$out"; exit 1
fi
printf '#pragma once\n#include "gameplay/Match.h"\n' > "$tests/support/MatchFixtures.h"
printf '#pragma once\n#include "support/MatchFixtures.h"\n' > "$tests/support/Fixtures.h"
printf '#include "support/Fixtures.h"\n' > "$tests/foundation/SavedTest.cpp"
printf '#include "support/Fixtures.h"\n' > "$tests/gameplay/MatchTest.cpp"
out=$(python3 "$check" "$src" "$tests"); rc=$?
if [ $rc -ne 1 ] || ! grep -qF "SavedTest.cpp:1: tests/foundation/ uses support/Fixtures.h, which stands on gameplay/" <<<"$out" \
   || grep -q "MatchTest" <<<"$out"; then
  echo "a shared helper above the test's layer not reported alone (exit $rc):"; echo "$out"; exit 1
fi
rm "$tests/foundation/SavedTest.cpp"

mkdir -p "$src/widgets" && printf '// x\n' > "$src/widgets/W.h"
out=$(python3 "$check" "$src" "$tests"); rc=$?
if [ $rc -ne 1 ] || ! grep -q "folder 'widgets' has no place" <<<"$out"; then
  echo "unknown folder not reported (exit $rc):"; echo "$out"; exit 1
fi
echo "include order check catches upward includes, declarations, tests and unknown folders"
