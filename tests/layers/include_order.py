#!/usr/bin/env python3
"""Fails where a game folder reaches a folder above its own in the layer
order: an #include "folder/..." or <folder/...> of a higher folder, or a
declaration (`class GameController;`, `friend struct X;`) of a type that a
higher folder defines. app/, outside src/, may reach anything.

With a tests folder as well, each tests/<folder>/ is held to the same order
as src/<folder>/; a shared helper in tests/support/ stands as high as the
highest folder it includes, and a test folder may use it only from there up.

usage: include_order.py SRC_DIR [TESTS_DIR]
"""
import pathlib
import re
import sys

# Lowest first; a folder may include itself and the folders before it.
ORDER = ["engine", "foundation", "songs", "audio", "ui", "services", "level", "gameplay", "menus"]
RANK = {name: i for i, name in enumerate(ORDER)}
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/([^">]*)[">]')
# `class Name {`, `struct Name : Base`, `class Name final`, or the name alone
# ending the line (the brace on the next); not `class Name;`.
DEFINITION = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\b|[:{]|$)')
DECLARATION = re.compile(r'(?:^|[{;\s])(?:friend\s+)?(?:class|struct)\s+([A-Za-z_]\w*)\s*;')
COMMENT = re.compile(r'//.*$')


def files(folder):
    return [p for p in sorted(folder.rglob("*")) if p.suffix in SOURCES and p.is_file()]


def code_lines(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        yield number, COMMENT.sub("", line)


def defining_ranks(src):
    """Type name -> the lowest folder whose headers define it."""
    ranks = {}
    for path in files(src):
        folder = path.relative_to(src).parts[0]
        if path.suffix not in (".h", ".hpp") or folder not in RANK:
            continue
        for _, line in code_lines(path):
            m = DEFINITION.match(line)
            if m and not line.rstrip().endswith(";"):
                name = m.group(1)
                ranks[name] = min(ranks.get(name, RANK[folder]), RANK[folder])
    return ranks


def reaches(path, rank, defined):
    """(line number, higher folder, what) for every reach above `rank`."""
    for number, line in code_lines(path):
        m = INCLUDE.match(line)
        if m:
            if m.group(1) in RANK and RANK[m.group(1)] > rank:
                yield number, m.group(1), f"includes {m.group(1)}/ ({line.strip()})"
            continue
        for d in DECLARATION.finditer(line):
            owner = defined.get(d.group(1))
            if owner is not None and owner > rank:
                yield number, ORDER[owner], f"declares {d.group(1)}, a type of {ORDER[owner]}/ ({line.strip()})"


def src_violations(src, defined):
    for path in files(src):
        folder = path.relative_to(src).parts[0]
        if folder not in RANK:
            yield f"{path}: folder '{folder}' has no place in the layer order {' < '.join(ORDER)}"
            continue
        for number, _, what in reaches(path, RANK[folder], defined):
            yield (f"{path}:{number}: {folder}/ {what}, which sits above it; "
                   f"move the shared part down or reach up through a hook")


def support_ranks(support, defined):
    """tests/support/ header name -> the highest folder it stands on."""
    headers = {p.name: p for p in files(support)}
    own = {}
    uses = {}
    for name, path in headers.items():
        own[name] = max([r for _, r, _ in ((n, RANK[f], w) for n, f, w in reaches(path, -1, defined))] or [-1])
        uses[name] = {m.group(2) for _, line in code_lines(path) if (m := INCLUDE.match(line)) and m.group(1) == "support"}
    ranks = {}

    def rank_of(name, seen=()):
        if name in ranks:
            return ranks[name]
        r = own.get(name, -1)
        for used in uses.get(name, ()):
            if used not in seen:
                r = max(r, rank_of(used, seen + (name,)))
        ranks[name] = r
        return r

    for name in headers:
        rank_of(name)
    return ranks


def test_violations(tests, defined):
    helpers = support_ranks(tests / "support", defined) if (tests / "support").is_dir() else {}
    for folder in sorted(p for p in tests.iterdir() if p.is_dir() and p.name in RANK):
        rank = RANK[folder.name]
        for path in files(folder):
            for number, _, what in reaches(path, rank, defined):
                yield f"{path}:{number}: tests/{folder.name}/ {what}, which sits above it"
            for number, line in code_lines(path):
                m = INCLUDE.match(line)
                if m and m.group(1) == "support" and helpers.get(m.group(2), -1) > rank:
                    higher = ORDER[helpers[m.group(2)]]
                    yield (f"{path}:{number}: tests/{folder.name}/ uses support/{m.group(2)}, which stands on "
                           f"{higher}/ above it")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    tests = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else None
    for folder in (src, tests):
        if folder is not None and not folder.is_dir():
            print(f"include_order: no folder {folder}", file=sys.stderr)
            return 2
    defined = defining_ranks(src)
    found = list(src_violations(src, defined))
    if tests is not None:
        found += list(test_violations(tests, defined))
    for v in found:
        print(v)
    if found:
        print(f"include order: {len(found)} upward reach(es); order is {' < '.join(ORDER)} < app")
        return 1
    print("include order: every include and declaration points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
