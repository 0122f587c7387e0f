#!/usr/bin/env python3
"""Checks that the add-on's includes point downward only.

  check-includes.py [SRC_DIR]     default: Src/ beside this script's folder

Each room may include its own files and those of rooms below it; Library never
includes the building model; nothing includes the simulation, the tools or the
tests; an add-on header is named by its path under Src/, one way everywhere.
Prints one line per offending include and exits 1 when there is any.
"""
import os
import re
import sys

# Higher includes lower; rooms of one rank don't include each other.
RANKS = {
    "Stavnik": 7,
    "Requests": 6,
    "Bim/Project": 5,
    "Bim/Tools": 5,
    "Bim/Elements": 4,
    "Library": 3,
    "Bim/Properties": 3,
    "Bim/Values": 3,
    "Bim/Attributes": 2,
    "Json": 1,
    "Core": 0,
}
FORBIDDEN = {("Library", "Bim/")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def room_of(relative):
    for room in sorted(RANKS, key=len, reverse=True):
        if relative.startswith(room + "/"):
            return room
    return None


def allowed(source_room, target_room, target):
    if any(source_room == s and target.startswith(t) for s, t in FORBIDDEN):
        return False
    return source_room == target_room or RANKS[source_room] > RANKS[target_room]


def check(src):
    src = os.path.abspath(src)
    repo = os.path.dirname(src)
    sim_names = set()
    for folder in ("Platform/Sim", "Tools", "Tests"):
        for _, _, names in os.walk(os.path.join(repo, folder)):
            sim_names.update(n for n in names if n.endswith((".h", ".hpp")))
    files = []
    for folder, _, names in os.walk(src):
        files += [os.path.relpath(os.path.join(folder, n), src) for n in names
                  if n.endswith((".cpp", ".hpp", ".h"))]
    known = set(files)
    by_name = {}
    for f in files:
        by_name.setdefault(os.path.basename(f), []).append(f)
    problems = []
    for relative in sorted(files):
        source_room = room_of(relative)
        with open(os.path.join(src, relative), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                where = "Src/%s:%d: #include \"%s\"" % (relative, number, target)
                if source_room is None:
                    problems.append("%s: the file lies in no room" % where)
                    break
                if target in known:
                    target_room = room_of(target)
                    if target_room is None or not allowed(source_room, target_room, target):
                        problems.append("%s: %s may not include %s (upward)" %
                                        (where, source_room, target_room or "a file outside the rooms"))
                elif os.path.basename(target) in by_name or ".." in target:
                    problems.append("%s: name it by its path under Src/ (%s)" %
                                    (where, " or ".join(by_name.get(os.path.basename(target), ["?"]))))
                elif os.path.basename(target) in sim_names:
                    problems.append("%s: the add-on may not see the simulation, tools or tests" % where)
    return problems


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Src")
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print("%d include(s) point the wrong way" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
