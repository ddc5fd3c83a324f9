#!/usr/bin/env bash
# The content checks pass on the packaged assets (the packed weeks' songs by
# their packs) and fail on a copy with one stage or the pack manifest removed.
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
cp -r "$assets/../packs" "$work/packs"
# The songs of packed weeks are checked against the packs, not the assets.
mv "$work/packs/manifest.json" "$work/manifest.json"
out=$(NOTEFALL_ASSETS="$work/assets" "$exe" --headless --check-maps --data-dir "$work/data" 2>&1)
rc=$?
if [ $rc -eq 0 ] || ! grep -q "No pack of week week7 for the packed song vela_glass-garden" <<<"$out"; then
  echo "--check-maps without the pack manifest: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
mv "$work/manifest.json" "$work/packs/manifest.json"
rm "$work/assets/maps/mira_first-light.json"
for flag in --check-songs --check-maps; do
  out=$(NOTEFALL_ASSETS="$work/assets" "$exe" --headless "$flag" --data-dir "$work/data" 2>&1)
  rc=$?
  if [ $rc -eq 0 ] || ! grep -q "^checks failed: " <<<"$out" || ! grep -q "mira_first-light" <<<"$out"; then
    echo "$flag without a stage: exit $rc"; echo "$out" | tail -20; exit 1
  fi
done
# A stage that is there but is not JSON is named as unreadable, not as missing.
echo "{ not json" >"$work/assets/maps/mira_first-light.json"
out=$(NOTEFALL_ASSETS="$work/assets" "$exe" --headless --check-maps --data-dir "$work/data" 2>&1)
rc=$?
if [ $rc -eq 0 ] || ! grep -q "Map maps/mira_first-light cannot be read: not JSON" <<<"$out" ||
   grep -q "Map is not found maps/mira_first-light" <<<"$out"; then
  echo "--check-maps with a stage that is not JSON: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
out=$(NOTEFALL_ASSETS="$work/assets" "$exe" --headless --song mira_first-light --autoplay --data-dir "$work/data" 2>&1)
rc=$?
if [ $rc -ne 1 ] || ! grep -q "^notefall: the stage maps/mira_first-light cannot be read: not JSON" <<<"$out"; then
  echo "a match on a stage that is not JSON: exit $rc"; echo "$out" | grep -v '^\[info' | tail -20; exit 1
fi
echo "checks pass on the packaged assets, fail without a stage or the packs, and name a stage that is not JSON"
