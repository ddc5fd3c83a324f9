#!/usr/bin/env bash
# The format check fails on a file laid out otherwise than .clang-format says,
# naming it, and passes on the same file once it is laid out.
# format_catches.sh <format.sh> <.clang-format>
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$2" "$tree/.clang-format"
mkdir -p "$tree/src"
printf 'int Twice(int x)\n{\n    return x*2;\n}\n' >"$tree/src/Twice.cpp"
out=$(bash "$check" "$tree"); rc=$?
if [ $rc -ne 1 ] || ! grep -q "src/Twice.cpp" <<<"$out"; then
  echo "a file off the house layout was not reported (exit $rc):"; echo "$out"; exit 1
fi
(cd "$tree" && clang-format -i src/Twice.cpp)
out=$(bash "$check" "$tree"); rc=$?
[ $rc -eq 0 ] || { echo "the laid-out file still fails (exit $rc):"; echo "$out"; exit 1; }
