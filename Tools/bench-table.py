#!/usr/bin/env python3
"""Prints the table of benchmark results that have a floor beside them (CPU times).

Reads Google Benchmark JSON files. A benchmark X/N pairs with X_Floor/N, the
jsoncpp floor (and with X_Copy/N, a plain memory copy), and with X_FairFloor/N,
the fair floor: the jsoncpp floor plus the host calls the verb must make. The
table gives X's ratio to each; an exponent is the growth of a time between its
two largest sizes (X's, and each floor's own); peak memory is the "peak_MiB" counter, and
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


def exponent_of(runs, name, size):
    """The growth of name's time from the size below `size` to it, when `size` is its largest."""
    sizes = sorted(s for (n, s) in runs if n == name)
    if size not in sizes:
        return "-"
    at = sizes.index(size)
    if at == 0 or at != len(sizes) - 1:
        return "-"
    before, now = runs[(name, sizes[at - 1])]["ms"], runs[(name, size)]["ms"]
    if before <= 0 or now <= 0:
        return "-"
    return "%.2f" % (math.log(now / before) / math.log(size / sizes[at - 1]))


def ratio(run, floor):
    return "%.2f" % (run["ms"] / floor["ms"]) if floor is not None and floor["ms"] > 0 else "-"


def main(paths):
    runs = load(paths)
    rows = []
    for (name, size), run in sorted(runs.items()):
        fair = runs.get((name + "_FairFloor", size))
        for suffix, what in (("_Floor", "jsoncpp"), ("_Copy", "memory copy")):
            floor = runs.get((name + suffix, size))
            if floor is None:
                continue
            peak_ratio = "-"
            if run["peak"] is not None and floor["peak"]:
                peak_ratio = "%.2f" % (run["peak"] / floor["peak"])
            with_fair = suffix == "_Floor" and fair is not None
            rows.append([
                name.replace("BM_", ""), size_text(size), "%.2f" % run["ms"], "%.2f" % floor["ms"], what,
                ratio(run, floor), "%.2f" % fair["ms"] if with_fair else "-",
                ratio(run, fair) if with_fair else "-",
                exponent_of(runs, name, size), exponent_of(runs, name + suffix, size),
                exponent_of(runs, name + "_FairFloor", size) if with_fair else "-",
                mib(run["peak"]), mib(floor["peak"]) if suffix == "_Floor" else "-",
                peak_ratio if suffix == "_Floor" else "-",
                mib(run["kept"]),
                run["error"] or floor["error"] or (fair["error"] if with_fair else None) or ""])
    header = ["verb", "size", "CPU ms", "floor CPU ms", "floor", "ratio", "fair floor CPU ms", "fair ratio",
              "exponent", "floor exponent", "fair floor exponent", "peak MiB", "floor peak MiB", "peak ratio",
              "host kept MiB", "error"]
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
