#!/usr/bin/env bash
# The content checks pass on the packaged assets and fail on a copy with one
# stage removed.
# cli_checks.sh <notefall> <assets dir>
set -uo pipefail
exe=$1; assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for flag in --check-songs --check-maps; do
  out=$(NOTEFALL_ASSETS="$assets" "$exe" --headless "$flag" --data-dir "$work/data" 2>&1)
  rc=$?
  if [ $rc -ne 0 ] || ! grep -q "^checks passed$" <<<"$out"; then
    echo "$flag on the packaged assets: exit $rc"; echo "$out" | tail -20; exit 1
  fi
done
cp -r "$assets" "$work/assets"
rm "$work/assets/maps/mira_first-light.json"
for flag in --check-songs --check-maps; do
  out=$(NOTEFALL_ASSETS="$work/assets" "$exe" --headless "$flag" --data-dir "$work/data" 2>&1)
  rc=$?
  if [ $rc -eq 0 ] || ! grep -q "^checks failed: " <<<"$out" || ! grep -q "mira_first-light" <<<"$out"; then
    echo "$flag without a stage: exit $rc"; echo "$out" | tail -20; exit 1
  fi
done
echo "checks pass on the packaged assets and fail without a stage"
