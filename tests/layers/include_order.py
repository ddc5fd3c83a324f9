#!/usr/bin/env python3
"""Fails on an #include "folder/..." under src/ that reaches a folder above
its own in the layer order (app/, outside src/, may include anything).

usage: include_order.py SRC_DIR
"""
import pathlib
import re
import sys

# Lowest first; a folder may include itself and the folders before it.
ORDER = ["engine", "foundation", "audio", "ui", "services", "songs", "gameplay", "menus"]
RANK = {name: i for i, name in enumerate(ORDER)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')


def violations(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".inl") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in RANK:
            yield f"{path}: folder '{folder}' has no place in the layer order {' < '.join(ORDER)}"
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in RANK and RANK[m.group(1)] > RANK[folder]:
                yield (f"{path}:{number}: {folder}/ includes {m.group(1)}/ ({line.strip()}), "
                       f"which sits above it; move the shared part down or reach up through a hook")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    if not src.is_dir():
        print(f"include_order: no folder {src}", file=sys.stderr)
        return 2
    found = list(violations(src))
    for v in found:
        print(v)
    if found:
        print(f"include order: {len(found)} upward include(s); order is {' < '.join(ORDER)} < app")
        return 1
    print("include order: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
