#!/usr/bin/env bash
# Every option `notefall --help` prints has a row in the README's option table.
# readme_options.sh <notefall> <README.md>
set -uo pipefail
exe=$1; readme=$2
missing=0
for opt in $("$exe" --help 2>&1 | grep -oE '^  --[a-z-]+' | tr -d ' '); do
  if ! grep -qE "^\| .*\`$opt[\` ]" "$readme"; then
    echo "README.md has no row for $opt (add it to the option table)"
    missing=1
  fi
done
[ $missing -eq 0 ] && echo "every option of --help is in the README"
exit $missing
