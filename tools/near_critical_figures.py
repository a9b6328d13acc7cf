#!/usr/bin/env python3
"""The step and rate figures of a finished run, year by year (years of 365 days).

usage: near_critical_figures.py [--dtmin DAYS] [--well J] RUN_DIR
       near_critical_figures.py RUN_DIR --compare REFERENCE_DIR [--years FIRST-LAST]

The first form prints, per year: the steps (the step lines of TEST.CPU), the steps at DTMIN (a step
equal to DTMIN within the printed digits) and the longest stretch of them, the reversals of the slope
of producer J's oil rate (the history record at which the rate turns from rising to falling or back;
a record whose printed rate equals the last one continues the last direction), and the oil (STB) and
gas (MSCF) produced in the year; then the run's steps, CPU seconds, CPU per step and the counts of the
end-of-run statistics. The yearly amounts are the field's history rates times the steps of the
records; a run whose history was not taken every step falls back on the differences of the
cumulative production (four printed digits), and says so.

The second form prints each year's oil and gas of both runs and their relative difference against
the reference, and the mean of the absolute differences over the years chosen (all by default).

Standard library only (Python 3.8 or later).
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from his_to_csv import HistoryError, Report  # noqa: E402

YEAR = 365.0
_STEP_LINE = re.compile(r"^\s*(\d+\.\d{3})\s+(\d+\.\d{8})\s*$")
_COUNT_LINE = re.compile(r"^\s*(TOTAL CPU TIME \(SEC\)|STABILITY-LIMITED STEPS|STEPS HALVED AND REDONE)\s*=\s*(\S+)")


class FiguresError(Exception):
    pass


def year_of(t):
    """The year (1, 2, ...) of a time at the end of a step: a step ending at 365 days is in year 1."""
    return int((t - 1e-9) / YEAR) + 1


def read_steps(run):
    """The (time, step) of every step line of TEST.CPU and its end-of-run counts."""
    path = os.path.join(run, "TEST.CPU")
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise FiguresError("cannot read %s: %s" % (path, e))
    steps, counts = [], {}
    for line in lines:
        m = _STEP_LINE.match(line)
        if m:
            steps.append((float(m.group(1)), float(m.group(2))))
            continue
        m = _COUNT_LINE.match(line)
        if m:
            counts[m.group(1)] = m.group(2)
    if not steps:
        raise FiguresError("%s holds no step line" % path)
    if "TOTAL CPU TIME (SEC)" not in counts:
        raise FiguresError("%s has no CPU report: the run has not ended" % path)
    return steps, counts


def read_history(run):
    """The tables of TEST.HIS by name: {stem: rows}."""
    path = os.path.join(run, "TEST.HIS")
    try:
        with open(path, encoding="ascii") as f:
            lines = [line.rstrip("\r") for line in f.read().split("\n")]
    except (OSError, UnicodeDecodeError) as e:
        raise FiguresError("cannot read %s: %s" % (path, e))
    if lines and lines[-1] == "":
        lines.pop()
    try:
        return {stem: rows for stem, _, rows in Report(path, lines).read()}
    except HistoryError as e:
        raise FiguresError(str(e))


def slope_reversals(times, rates):
    """Per year, the records at which the rate's magnitude turns from rising to falling or back."""
    out, last = {}, 0.0
    for k in range(1, len(rates)):
        change = abs(rates[k]) - abs(rates[k - 1])
        if change == 0.0:
            continue
        if last != 0.0 and (change > 0.0) != (last > 0.0):
            y = year_of(times[k])
            out[y] = out.get(y, 0) + 1
        last = change
    return out


def yearly_amounts(records, field_rates, cumulative, nsteps):
    """Per year, (oil STB, gas MSCF) produced and how they were found."""
    out = {}
    if len(records) == nsteps:
        # One record per step: each record's rate over its step (t - dt, t], split at year ends.
        for rec, rate in zip(records, field_rates):
            t, dt, oil, gas = rec[1], rec[2], rate[3], rate[4] / 1000.0
            start = t - dt
            for y in range(int(start / YEAR) + 1, year_of(t) + 1):
                part = min(t, y * YEAR) - max(start, (y - 1) * YEAR)
                if part > 0.0:
                    o, g = out.get(y, (0.0, 0.0))
                    out[y] = (o + oil * part, g + gas * part)
        return out, "history rates times the record steps"
    # Otherwise the cumulatives interpolated at the year ends.
    times = [0.0] + [r[0] for r in cumulative]
    oil = [0.0] + [r[3] for r in cumulative]
    gas = [0.0] + [r[4] / 1000.0 for r in cumulative]

    def at(x, v):
        for k in range(1, len(times)):
            if times[k] >= x:
                w = (x - times[k - 1]) / (times[k] - times[k - 1]) if times[k] > times[k - 1] else 1.0
                return v[k - 1] + w * (v[k] - v[k - 1])
        return v[-1]

    # The years the records reach (the last one cut at the last record).
    for y in range(1, year_of(times[-1]) + 1):
        a, b = (y - 1) * YEAR, min(y * YEAR, times[-1])
        out[y] = (at(b, oil) - at(a, oil), at(b, gas) - at(a, gas))
    return out, "differences of the cumulative production (history not every step: %d records, %d steps)" % (
        len(records), nsteps)


def figures(run, dtmin, well):
    steps, counts = read_steps(run)
    his = read_history(run)
    stem = "well%d_rates" % well
    if stem not in his:
        raise FiguresError("%s has no rate table of producer %d" % (os.path.join(run, "TEST.HIS"), well))
    producer = his[stem]
    amounts, how = yearly_amounts(his["records"], his["field_rates"], his["field_cumulative"], len(steps))
    reversals = slope_reversals([r[0] for r in producer], [r[3] for r in producer])
    years = {}
    stretch = 0
    for t, dt in steps:
        y = years.setdefault(year_of(t), {"steps": 0, "dtmin": 0, "stretch": 0})
        y["steps"] += 1
        if abs(dt - dtmin) <= 0.5e-8 + 1e-6 * dtmin:
            y["dtmin"] += 1
            stretch += 1
            y["stretch"] = max(y["stretch"], stretch)
        else:
            stretch = 0
    return {"steps": steps, "counts": counts, "years": years, "reversals": reversals, "amounts": amounts,
            "how": how, "records": len(producer), "last_record": his["records"][-1][1] if producer else 0.0}


def print_figures(run, f, dtmin, well):
    print("run %s" % run)
    print("%4s %7s %7s %8s %9s %14s %14s" % ("year", "steps", "@DTMIN", "stretch", "reversals", "oil(STB)",
                                               "gas(MSCF)"))
    for y in sorted(set(f["years"]) | set(f["amounts"])):
        s = f["years"].get(y, {"steps": 0, "dtmin": 0, "stretch": 0})
        if y in f["amounts"]:
            amounts = "%14.6e %14.6e" % f["amounts"][y]
        else:
            amounts = "%14s %14s" % ("-", "-")
        print("%4d %7d %7d %8d %9d %s" % (y, s["steps"], s["dtmin"], s["stretch"], f["reversals"].get(y, 0),
                                          amounts))
    end = f["steps"][-1][0]
    if f["last_record"] < end - 1e-3:
        print("the history records end at day %g, before the run's end at day %g (NHSM): the reversals and"
              " amounts stop there" % (f["last_record"], end))
    n = len(f["steps"])
    cpu = float(f["counts"]["TOTAL CPU TIME (SEC)"])
    print("steps %d, at DTMIN %g: %d, reversals of well %d's oil rate: %d in %d records" % (
        n, dtmin, sum(s["dtmin"] for s in f["years"].values()), well, sum(f["reversals"].values()),
        f["records"]))
    print("oil %.6e STB, gas %.6e MSCF (%s)" % (sum(a[0] for a in f["amounts"].values()),
                                               sum(a[1] for a in f["amounts"].values()), f["how"]))
    print("CPU %.3f s, %.3f ms per step; stability-limited steps %s; steps halved and redone %s" % (
        cpu, 1000.0 * cpu / n, f["counts"].get("STABILITY-LIMITED STEPS", "0"),
        f["counts"].get("STEPS HALVED AND REDONE", "0")))


def compare(run, ref, first, last):
    amounts = []
    for r in (run, ref):
        steps, _ = read_steps(r)
        his = read_history(r)
        amounts.append(yearly_amounts(his["records"], his["field_rates"], his["field_cumulative"], len(steps))[0])
    print("run %s against the reference %s (difference = run / reference - 1)" % (run, ref))
    print("%4s %14s %14s %9s %14s %14s %9s" % ("year", "oil(STB)", "ref oil", "diff %", "gas(MSCF)", "ref gas",
                                               "diff %"))
    sums, n = [0.0, 0.0], 0
    for y in sorted(set(amounts[0]) | set(amounts[1])):
        if y < first or y > last:
            continue
        if y not in amounts[0] or y not in amounts[1]:
            print("%4d  (not in the history of %s)" % (y, run if y not in amounts[0] else ref))
            continue
        (o, g), (ro, rg) = amounts[0][y], amounts[1][y]
        do = 100.0 * (o / ro - 1.0) if ro else float("nan")
        dg = 100.0 * (g / rg - 1.0) if rg else float("nan")
        print("%4d %14.6e %14.6e %9.3f %14.6e %14.6e %9.3f" % (y, o, ro, do, g, rg, dg))
        sums[0] += abs(do)
        sums[1] += abs(dg)
        n += 1
    if n:
        print("mean |diff| over %d years: oil %.3f %%, gas %.3f %%" % (n, sums[0] / n, sums[1] / n))


def main(argv):
    p = argparse.ArgumentParser(description="Step and rate figures of a finished run, year by year.")
    p.add_argument("run", help="the run directory")
    p.add_argument("--dtmin", type=float, default=0.001, help="the segments' DTMIN in days (default 0.001)")
    p.add_argument("--well", type=int, default=2, help="the producer whose oil rate is followed (default 2)")
    p.add_argument("--compare", metavar="REFERENCE_DIR", help="compare the yearly oil and gas with this run")
    p.add_argument("--years", default=None, help="FIRST-LAST: the years compared (default all)")
    args = p.parse_args(argv)
    try:
        if args.compare:
            first, last = 1, 10 ** 9
            if args.years:
                m = re.match(r"^(\d+)-(\d+)$", args.years)
                if not m:
                    p.error("--years takes FIRST-LAST, e.g. 8-12")
                first, last = int(m.group(1)), int(m.group(2))
            compare(args.run, args.compare, first, last)
        else:
            print_figures(args.run, figures(args.run, args.dtmin, args.well), args.dtmin, args.well)
    except FiguresError as e:
        print("near_critical_figures: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
