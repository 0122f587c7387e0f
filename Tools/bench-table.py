#!/usr/bin/env python3
"""Prints the table of benchmark results that have a floor beside them (CPU times).

Reads Google Benchmark JSON files: bench-table.py RUN1.json... [--again RUN2.json...].
A benchmark X/N pairs with X_Floor/N, the jsoncpp floor (and with X_Copy/N, a
plain memory copy), and with X_FairFloor/N, the fair floor: the jsoncpp floor
plus the host calls the verb must make. Times are the median of the
repetitions; a ratio's spread is the lowest and highest ratio of one
repetition of the verb to the same repetition of its floor. An exponent is the
growth of a time between its two largest sizes (X's, and each floor's own);
peak memory is the "peak_MiB" counter, and "kept_MiB" what the host still holds
after a call that changes the project.

"target" judges a verb against its fair floor (the jsoncpp floor where it has
none): at most 1.5 times it at every size, and a growth exponent at its largest
size of at most 1.05 or the floor's own plus 0.02. With --again, the second
run's fair ratio stands beside it and the target must hold in both runs.
"""
import json
import math
import statistics
import sys

RATIO_TARGET = 1.5
EXPONENT_TARGET = 1.05
EXPONENT_SLACK = 0.02


def load(paths):
    """(name, size) -> times of each repetition in ms (by repetition index), peak, kept and error."""
    runs = {}
    medians = {}
    for path in paths:
        with open(path) as f:
            for run in json.load(f)["benchmarks"]:
                full = run.get("run_name", run["name"]).split("/iterations:")[0]
                if "/" not in full:
                    continue
                name, size = full.split("/", 1)
                if not size.isdigit():
                    continue
                key = (name, int(size))
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
                # CPU time: the machine's other work shows less in it than in wall time.
                ms = run["cpu_time"] * scale
                if run.get("run_type") == "aggregate":
                    if run.get("aggregate_name") == "median":
                        medians[key] = ms
                    continue
                entry = runs.setdefault(key, {"times": {}, "peak": None, "kept": None, "error": None})
                entry["times"][run.get("repetition_index", 0)] = ms
                entry["peak"] = run.get("peak_MiB", entry["peak"])
                entry["kept"] = run.get("kept_MiB", entry["kept"])
                entry["error"] = run.get("error_message") or entry["error"]
    for key, ms in medians.items():
        # Files written with aggregates only: the median stands for every repetition.
        runs.setdefault(key, {"times": {0: ms}, "peak": None, "kept": None, "error": None})
    for entry in runs.values():
        entry["ms"] = statistics.median(entry["times"].values())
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
        return None
    at = sizes.index(size)
    if at == 0 or at != len(sizes) - 1:
        return None
    before, now = runs[(name, sizes[at - 1])]["ms"], runs[(name, size)]["ms"]
    if before <= 0 or now <= 0:
        return None
    return math.log(now / before) / math.log(size / sizes[at - 1])


def ratio_of(run, floor):
    return run["ms"] / floor["ms"] if floor is not None and floor["ms"] > 0 else None


def spread_of(run, floor):
    """The lowest and highest ratio of one repetition to the floor's same repetition."""
    if floor is None:
        return None
    ratios = [run["times"][k] / floor["times"][k] for k in run["times"] if floor["times"].get(k, 0) > 0]
    return (min(ratios), max(ratios)) if len(ratios) > 1 else None


def figure(value):
    return "-" if value is None else "%.2f" % value


def spread_text(spread):
    return "-" if spread is None else "%.2f-%.2f" % spread


def meets(runs, name, size, floor_name):
    """None when there is nothing to judge, else whether the verb meets its targets against floor_name."""
    run, floor = runs.get((name, size)), runs.get((floor_name, size))
    ratio = ratio_of(run, floor) if run is not None else None
    if ratio is None:
        return None
    if ratio > RATIO_TARGET:
        return False
    exponent, floor_exponent = exponent_of(runs, name, size), exponent_of(runs, floor_name, size)
    if exponent is None:
        return True
    return exponent <= max(EXPONENT_TARGET, (floor_exponent or 0) + EXPONENT_SLACK)


def target_text(runs, again, name, size, floor_name):
    verdicts = [meets(r, name, size, floor_name) for r in [runs] + ([again] if again else [])]
    if any(v is None for v in verdicts):
        return "-"
    return "met" if all(verdicts) else "missed"


def rows_of(runs, again):
    rows = []
    for (name, size), run in sorted(runs.items()):
        fair_name = name + "_FairFloor"
        fair = runs.get((fair_name, size))
        for suffix, what in (("_Floor", "jsoncpp"), ("_Copy", "memory copy")):
            floor = runs.get((name + suffix, size))
            if floor is None:
                continue
            jsoncpp = suffix == "_Floor"
            with_fair = jsoncpp and fair is not None
            peak_ratio = None
            if run["peak"] is not None and floor["peak"]:
                peak_ratio = run["peak"] / floor["peak"]
            again_fair = None
            if with_fair and again and (name, size) in again:
                again_fair = ratio_of(again[(name, size)], again.get((fair_name, size)))
            judged = fair_name if with_fair else name + suffix
            rows.append([
                name.replace("BM_", ""), size_text(size), "%.2f" % run["ms"], "%.2f" % floor["ms"], what,
                figure(ratio_of(run, floor)), spread_text(spread_of(run, floor)),
                "%.2f" % fair["ms"] if with_fair else "-",
                figure(ratio_of(run, fair)) if with_fair else "-",
                spread_text(spread_of(run, fair)) if with_fair else "-",
                figure(again_fair),
                figure(exponent_of(runs, name, size)), figure(exponent_of(runs, name + suffix, size)),
                figure(exponent_of(runs, fair_name, size)) if with_fair else "-",
                target_text(runs, again, name, size, judged) if jsoncpp else "-",
                mib(run["peak"]), mib(floor["peak"]) if jsoncpp else "-",
                figure(peak_ratio) if jsoncpp else "-",
                mib(run["kept"]),
                run["error"] or floor["error"] or (fair["error"] if with_fair else None) or ""])
    return rows


def main(arguments):
    first, second = arguments, []
    if "--again" in arguments:
        at = arguments.index("--again")
        first, second = arguments[:at], arguments[at + 1:]
    runs = load(first)
    again = load(second) if second else None
    rows = rows_of(runs, again)
    header = ["verb", "size", "CPU ms", "floor CPU ms", "floor", "ratio", "ratio spread", "fair floor CPU ms",
              "fair ratio", "fair spread", "fair ratio again", "exponent", "floor exponent",
              "fair floor exponent", "target", "peak MiB", "floor peak MiB", "peak ratio", "host kept MiB",
              "error"]
    drop = []
    if not any(row[-1] for row in rows):
        drop.append(len(header) - 1)
    if again is None:
        drop.append(header.index("fair ratio again"))
    keep = [i for i in range(len(header)) if i not in drop]
    header = [header[i] for i in keep]
    rows = [[row[i] for i in keep] for row in rows]
    widths = [max(len(str(c)) for c in column) for column in zip(header, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


if __name__ == "__main__":
    main(sys.argv[1:])
