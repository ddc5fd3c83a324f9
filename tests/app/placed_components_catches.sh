#!/bin/bash
# The placed-components check must name a component that only tests create,
# and pass once the game adds it (directly, through a short name, as the
# singleton it is, or through a class derived from it).
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/ui" "$tree/src/engine" "$tree/app" "$tree/tests"
# The classes the check lets go by name exist in any tree it is given.
allowed=$(python3 -c "import sys; sys.path.insert(0, '$(dirname "$check")'); import placed_components as p; print(' '.join(p.NOT_CREATED))")
for name in $allowed; do printf 'class %s : public Component {};\n' "$name"; done > "$tree/src/ui/Allowed.h"
cat > "$tree/src/ui/Pieces.h" <<'H'
class Spinner : public Component {};
class Base : public Component {};
class Derived : public Base {};
class Console : public Singleton<Console> {};
class NotAComponent {};
H
printf 'void T() { o->AddComponent<Spinner>(); }\n' > "$tree/tests/T.cpp"
out=$(python3 "$check" "$tree"); rc=$?
for name in Spinner Base Derived Console; do
  if [ $rc -ne 1 ] || ! grep -q "$name is a component that src/ and app/ never create" <<<"$out"; then
    echo "$name not reported (exit $rc):"; echo "$out"; exit 1
  fi
done
grep -q NotAComponent <<<"$out" && { echo "a plain class reported:"; echo "$out"; exit 1; }
cat > "$tree/app/Main.cpp" <<'C'
using S = Spinner;
void Main() {
  o->AddComponent<S>();
  o->AddComponent<nf::Derived>();
  // o->AddComponent<Base>(); a comment creates nothing
  Console::Instance();
}
C
out=$(python3 "$check" "$tree"); rc=$?
[ $rc -eq 0 ] || { echo "placed components still reported (exit $rc):"; echo "$out"; exit 1; }
# A listed class that the game does create is a stale entry.
first=${allowed%% *}
printf 'void G() { o->AddComponent<%s>(); }\n' "$first" > "$tree/app/G.cpp"
out=$(python3 "$check" "$tree"); rc=$?
if [ $rc -ne 1 ] || ! grep -q "'$first' is listed as not created but the game creates it" <<<"$out"; then
  echo "stale entry not reported (exit $rc):"; echo "$out"; exit 1
fi
echo "placed components check catches components only tests create"
