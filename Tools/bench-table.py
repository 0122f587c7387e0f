#!/usr/bin/env python3
"""Prints the table of benchmark results that have a floor beside them (CPU times).

Reads Google Benchmark JSON files. A benchmark X/N pairs with X_Floor/N (and
with X_Copy/N, a plain memory copy); the exponent is the growth of X's time
between its two largest sizes; peak memory is the "peak_MiB" counter, and
"kept_MiB" what the host still holds after a call that changes the project
(its new elements, undo steps and report lines are in the peak too).
"""
import json
import math
import sys


def load(paths):
    """(name, size) -> time in ms, peak and error; with repetitions, their median."""
    runs = {}
    for path in paths:
        with open(path) as f:
            for run in json.load(f)["benchmarks"]:
                aggregate = run.get("run_type") == "aggregate"
                if aggregate and run.get("aggregate_name") != "median":
                    continue
                full = run.get("run_name", run["name"]).split("/iterations:")[0]
                if "/" not in full:
                    continue
                name, size = full.split("/", 1)
                if not size.isdigit():
                    continue
                key = (name, int(size))
                if key in runs and runs[key]["aggregate"] and not aggregate:
                    continue
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
                runs[key] = {
                    # CPU time: the machine's other work shows less in it than in wall time.
                    "ms": run["cpu_time"] * scale,
                    "peak": run.get("peak_MiB"),
                    "kept": run.get("kept_MiB"),
                    "error": run.get("error_message"),
                    "aggregate": aggregate,
                }
    return runs


def size_text(size):
    if size >= 1 << 20 and size % (1 << 20) == 0:
        return "%d MiB" % (size >> 20)
    exponent = round(math.log10(size)) if size > 0 else 0
    return "10^%d" % exponent if size > 0 and 10 ** exponent == size else str(size)


def mib(value):
    return "-" if value is None else "%.1f" % value


def main(paths):
    runs = load(paths)
    rows = []
    for (name, size), run in sorted(runs.items()):
        for suffix, what in (("_Floor", "jsoncpp"), ("_Copy", "memory copy")):
            floor = runs.get((name + suffix, size))
            if floor is None:
                continue
            sizes = sorted(s for (n, s) in runs if n == name)
            exponent = "-"
            at = sizes.index(size)
            if at > 0 and at == len(sizes) - 1:
                before = runs[(name, sizes[at - 1])]["ms"]
                if before > 0 and run["ms"] > 0:
                    exponent = "%.2f" % (math.log(run["ms"] / before) / math.log(size / sizes[at - 1]))
            peak_ratio = "-"
            if run["peak"] is not None and floor["peak"]:
                peak_ratio = "%.2f" % (run["peak"] / floor["peak"])
            rows.append([
                name.replace("BM_", ""), size_text(size), "%.2f" % run["ms"], "%.2f" % floor["ms"], what,
                "%.2f" % (run["ms"] / floor["ms"]) if floor["ms"] > 0 else "-", exponent,
                mib(run["peak"]), mib(floor["peak"]) if suffix == "_Floor" else "-",
                peak_ratio if suffix == "_Floor" else "-",
                mib(run["kept"]),
                run["error"] or floor["error"] or ""])
    header = ["verb", "size", "CPU ms", "floor CPU ms", "floor", "ratio", "exponent", "peak MiB",
              "floor peak MiB", "peak ratio", "host kept MiB", "error"]
    if not any(row[-1] for row in rows):
        header.pop()
        rows = [row[:-1] for row in rows]
    widths = [max(len(str(c)) for c in column) for column in zip(header, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


if __name__ == "__main__":
    main(sys.argv[1:])
