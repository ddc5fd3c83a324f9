#!/usr/bin/env bash
# scripts/play builds only the game's target: that target must bring every
# piece of generated content with it, or a fresh clone plays without songs.
# play_builds_content.sh <build folder>
set -uo pipefail
build=$1
missing=$(comm -23 <(ninja -C "$build" -t commands content | sort -u) <(ninja -C "$build" -t commands notefall | sort -u))
if [ -n "$missing" ]; then
  echo "building notefall alone leaves out $(wc -l <<<"$missing") step(s) of the content, e.g.:"
  head -3 <<<"$missing"
  exit 1
fi
