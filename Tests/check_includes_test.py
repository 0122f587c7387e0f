#!/usr/bin/env python3
"""The include-direction check passes the tree and catches what it must."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Tools", "check-includes.py")


def run(src):
    result = subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)
    return result.returncode, result.stdout


def tree(root, files):
    src = os.path.join(root, "Src")
    for path, text in files.items():
        full = os.path.join(src, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    os.makedirs(os.path.join(root, "Platform", "Sim"))
    with open(os.path.join(root, "Platform", "Sim", "SimHost.hpp"), "w") as f:
        f.write("")
    return src


CASES = [
    # (name, files, expected exit code, text the report must hold)
    ("downward", {"Stavnik/A.cpp": '#include "Core/B.hpp"\n', "Core/B.hpp": ""}, 0, ""),
    ("same room", {"Core/A.cpp": '#include "Core/B.hpp"\n', "Core/B.hpp": ""}, 0, ""),
    ("upward", {"Core/A.cpp": '#include "Stavnik/B.hpp"\n', "Stavnik/B.hpp": ""}, 1,
     'Src/Core/A.cpp:1: #include "Stavnik/B.hpp": Core may not include Stavnik'),
    ("sibling rooms", {"Bim/Values/A.cpp": '#include "Bim/Properties/B.hpp"\n', "Bim/Properties/B.hpp": ""}, 1,
     "Bim/Values may not include Bim/Properties"),
    ("library into the model", {"Library/A.cpp": '#include "Bim/Attributes/B.hpp"\n', "Bim/Attributes/B.hpp": ""},
     1, "Library may not include Bim/Attributes"),
    ("relative name", {"Stavnik/A.cpp": '#include "../Core/B.hpp"\n', "Core/B.hpp": ""}, 1,
     "name it by its path under Src/"),
    ("short name", {"Stavnik/A.cpp": '#include "B.hpp"\n', "Core/B.hpp": ""}, 1, "name it by its path under Src/"),
    ("simulation", {"Core/A.cpp": '#include "SimHost.hpp"\n'}, 1, "may not see the simulation"),
]


def main():
    failures = 0
    code, output = run(os.path.join(os.path.dirname(SCRIPT), "..", "Src"))
    if code != 0:
        print("the tree itself fails:\n" + output)
        failures += 1
    for name, files, expected, text in CASES:
        with tempfile.TemporaryDirectory() as root:
            code, output = run(tree(root, files))
        if code != expected or text not in output:
            print("%s: exit %d, expected %d; output:\n%s" % (name, code, expected, output))
            failures += 1
    print("%d passed, %d failed" % (len(CASES) + 1 - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
