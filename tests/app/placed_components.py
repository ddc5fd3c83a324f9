#!/usr/bin/env python3
"""Fails on a component class of src/ that the game never creates.

A component class derives, directly or through other classes of src/, from
Component (the singleton bases count as components of their class). The game
creates one where src/ or app/ (never tests/) adds it to an object
(AddComponent<Name>, also through a short name given with `using`) or asks a
singleton base for it (Name::Instance()). A class also counts as created when
a class derived from it is. The engine's components are checked too.

usage: placed_components.py ROOT   (ROOT holds src/ and app/)
"""
import pathlib
import re
import sys

# Classes the game does not create on purpose, each with the reason.
NOT_CREATED = {
    # For people working on the game, never part of a player's run.
    "TestCharacterController": "a developer's stage for trying one singer's moves; tests run it",
    # Nothing to create.
    "sprite": "an empty marker with no data and no behaviour",
    "ImageDownloader": "a component type whose operations are all static: the game calls them without an instance",
    # Would change how a shipped song plays.
    "PlayerHealth2": "a second gauge that can end a match: no shipped stage has anything that fills or drains it, "
                     "and a stage that had would play its song differently",
}

CLASS = re.compile(
    r"\b(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\s*)?:\s*([^{;]+)\{", re.S)
BASE = re.compile(r"(?:public|protected|private)?\s*(?:virtual\s+)?([A-Za-z_][\w:]*)\s*(?:<\s*([A-Za-z_][\w:]*)\s*>)?")
ADDED = re.compile(r"AddComponent\s*<\s*(?:nf::)?([A-Za-z_]\w*)\s*>")
ASKED = re.compile(r"\b(?:nf::)?([A-Za-z_]\w*)::Instance\s*\(")
ALIAS = re.compile(r"\busing\s+([A-Za-z_]\w*)\s*=\s*(?:nf::)?([A-Za-z_]\w*)\s*;")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
SINGLETON_BASES = {"Singleton", "SingletonComponent"}


def sources(folder):
    for path in sorted(folder.rglob("*")):
        if path.is_file() and path.suffix in (".h", ".hpp", ".cpp", ".cc", ".inl"):
            yield path, COMMENT.sub("", path.read_text(errors="replace"))


def bases_of(text):
    out = []
    for part in text.split(","):
        m = BASE.match(part.strip())
        if m:
            name = m.group(1).split("::")[-1]
            out.append((name, m.group(2).split("::")[-1] if m.group(2) else None))
    return out


def components(src):
    """name -> (path, direct base names) for every class of src/ below Component."""
    parents = {}
    where = {}
    for path, text in sources(src):
        for m in CLASS.finditer(text):
            name = m.group(1)
            parents.setdefault(name, set())
            where.setdefault(name, path)
            for base, arg in bases_of(m.group(2)):
                parents[name].add(base)
                # Singleton<T> and SingletonComponent<T> are components of T.
                if base in SINGLETON_BASES:
                    parents[name].add("Component")

    def is_component(name, seen=()):
        if name == "Component":
            return True
        if name in seen or name not in parents:
            return False
        return any(is_component(b, seen + (name,)) for b in parents[name])

    return {n: (where[n], parents[n]) for n in parents if n != "Component" and is_component(n)}


def created(root):
    names = set()
    for folder in ("src", "app"):
        for _, text in sources(root / folder):
            # A short name given in the file ("using L = ListSongController;").
            alias = dict(ALIAS.findall(text))
            for name in ADDED.findall(text) + ASKED.findall(text):
                names.add(alias.get(name, name))
    return names


def unplaced(root):
    found = components(root / "src")
    made = created(root)
    # A base counts as made when any class below it is.
    changed = True
    while changed:
        changed = False
        for name, (_, bases) in found.items():
            if name in made:
                for b in bases:
                    if b in found and b not in made:
                        made.add(b)
                        changed = True
    for name in sorted(found):
        if name in made or name in NOT_CREATED:
            continue
        yield f"{found[name][0]}: {name} is a component that src/ and app/ never create"
    for name in sorted(NOT_CREATED):
        if name not in found:
            yield f"placed_components.py: '{name}' is listed as not created but is no component of src/"
        elif name in made:
            yield f"placed_components.py: '{name}' is listed as not created but the game creates it"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    if not (root / "src").is_dir():
        print(f"placed_components: no folder {root / 'src'}", file=sys.stderr)
        return 2
    problems = list(unplaced(root))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
