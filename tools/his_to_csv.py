#!/usr/bin/env python3
"""Turns the tables of a history report (TEST.HIS) into CSV files, one file per table.

usage: his_to_csv.py [-o DIR] [HISTORY_FILE]

HISTORY_FILE defaults to TEST.HIS in the working directory and DIR to his_csv beside it. Every table
of the report becomes DIR/<table>.csv: a header row of column names, then one row per history record.
Tables without time columns in the report (the three component tables) get the two time columns
of the record table in front. Values are written as plain decimal numbers. The whole report is read
before anything is written: a report that does not hold the expected layout stops the script with a
message naming the file and line, exit status 1, and no CSV file written.

Standard library only (Python 3.8 or later).
"""
import argparse
import csv
import os
import re
import sys


class HistoryError(Exception):
    pass


_REAL = re.compile(r"^[+-]?(\d+\.\d*|\.\d+)(E[+-]\d+|[+-]\d{3})?$")
_INT = re.compile(r"^[+-]?\d+$")
_SPECIAL = {"NaN": float("nan"), "Infinity": float("inf"), "+Infinity": float("inf"),
            "-Infinity": float("-inf"), "Inf": float("inf"), "-Inf": float("-inf")}


def real_value(text):
    """A real as the report writes it: 0.1234E+05, -0.1234E-02, 0.1234-100 (three-digit exponent
    without the E), NaN or Infinity; None when the text is none of these."""
    if text in _SPECIAL:
        return _SPECIAL[text]
    m = _REAL.match(text)
    if not m:
        return None
    if m.group(2) and m.group(2)[0] != "E":
        text = text[: m.start(2)] + "E" + m.group(2)
    return float(text)


class RowLayout:
    """The columns of one kind of row: `fixed` fields (start, width, kind) on the first line, then
    `count` fields of a repeated group, each `slot` characters wide with its field of `width`
    characters `offset` characters into the slot, from column `lead` on. Values beyond the group go on
    continuation lines that repeat the group from column 0."""

    def __init__(self, fixed, lead, slot, offset, width, count):
        self.fixed, self.lead, self.slot, self.offset = fixed, lead, slot, offset
        self.width, self.count = width, count


# 2X, 10(E11.4, 1X): time, pore volumes and values.
TIMED = RowLayout([], 2, 12, 0, 11, 10)
# 1X, 10(1X, E11.4): component values, or time, pore volumes and tracer amounts.
PLAIN = RowLayout([], 1, 12, 1, 11, 10)
# 7X, I6, 4(1X, E11.4): a record number, its time and step in days and in pore volumes.
RECORD = RowLayout([(7, 6, "int")], 13, 12, 1, 11, 4)
# 2X, E11.4, E11.4, 5(E13.6, 2X): time, pore volumes, recovery, ratios, pressure, adjusted recovery.
RECOVERY = RowLayout([(2, 11, "real"), (13, 11, "real")], 24, 15, 0, 13, 5)
# 2X, E11.4, 1X, E11.4, 3X, 20(E13.6, 1X): time, pore volumes and completion pressures.
COMPLETION = RowLayout([(2, 11, "real"), (14, 11, "real")], 28, 14, 0, 13, 20)

TIME_COLUMNS = ["TIME(DAYS)", "TIME(PV)"]
PHASE_RATES = ["WATER(STB/D)", "OIL(STB/D)", "GAS(SCF/D)"]


class Report:
    def __init__(self, path, lines):
        self.path, self.lines, self.i = path, lines, 0
        self.tables = []  # (file stem, column names, rows)
        self.tracers = None  # the tracer names of the first tracer table

    # Line access -------------------------------------------------------------------------------

    def fail(self, what, line_index=None):
        n = (self.i if line_index is None else line_index) + 1
        raise HistoryError("%s, line %d: %s" % (self.path, n, what))

    def at_end(self):
        return self.i >= len(self.lines)

    def peek(self):
        return None if self.at_end() else self.lines[self.i]

    def next_line(self, what):
        if self.at_end():
            self.fail("the file ends where %s was expected" % what)
        self.i += 1
        return self.lines[self.i - 1]

    def expect(self, text, what=None):
        line = self.next_line(what or repr(text.strip()))
        if line.rstrip() != text.rstrip():
            self.fail("expected %r, found %r" % (text.strip(), line.strip()), self.i - 1)

    def blank(self):
        line = self.next_line("a blank line")
        if line.strip():
            self.fail("expected a blank line, found %r" % line.strip(), self.i - 1)

    # Fields ------------------------------------------------------------------------------------

    def field(self, line, start, width, kind, covered):
        if len(line) < start + width:
            self.fail("the line ends before column %d: a value is missing" % (start + width), self.i - 1)
        text = line[start:start + width].strip()
        for c in range(start, start + width):
            covered[c] = True
        if kind == "int":
            if not _INT.match(text):
                self.fail("%r in columns %d-%d is not a whole number" % (text, start + 1, start + width),
                          self.i - 1)
            return int(text)
        x = real_value(text)
        if x is None:
            self.fail("%r in columns %d-%d is not a number" % (text, start + 1, start + width), self.i - 1)
        return x

    def check_rest_blank(self, line, covered):
        for c, ch in enumerate(line):
            if not covered[c] and ch != " ":
                self.fail("unexpected text %r at column %d" % (line[c:].strip(), c + 1), self.i - 1)

    def row(self, layout, n, what):
        """The n values of one row (continuation lines included)."""
        values = []
        line = self.next_line(what)
        covered = [False] * len(line)
        for start, width, kind in layout.fixed:
            if len(values) < n:
                values.append(self.field(line, start, width, kind, covered))
        lead, k = layout.lead, 0
        while len(values) < n:
            if k == layout.count:
                self.check_rest_blank(line, covered)
                line = self.next_line(what + " (continued)")
                covered = [False] * len(line)
                lead, k = 0, 0
            start = lead + k * layout.slot + layout.offset
            values.append(self.field(line, start, layout.width, "real", covered))
            k += 1
        self.check_rest_blank(line, covered)
        return values

    def rows(self, layout, n, what):
        return [self.row(layout, n, what) for _ in range(self.nhist)]

    def slots(self, line, lead, slot, offset, width, what):
        """The texts of the fields of a heading line: from column `lead` on, slots of `slot` characters
        with their field of `width` characters `offset` characters in and blanks around it; the last
        slot ends with its field."""
        body = line[lead:]
        if not body:
            return []
        m = (len(body) - offset - width) // slot + 1
        if m < 1 or len(body) != (m - 1) * slot + offset + width:
            self.fail("the %s are not in slots of %d characters" % (what, slot), self.i - 1)
        texts = []
        for k in range(m):
            s = k * slot
            if body[s:s + offset].strip() or body[s + offset + width:s + slot].strip():
                self.fail("the %s are not in slots of %d characters" % (what, slot), self.i - 1)
            texts.append(body[s + offset:s + offset + width])
        return texts

    def names(self, lead, what, count=None):
        """Names of 8 characters, each after 4 blanks, ten to a line from column `lead` on and continued
        from column 0. With `count` None the names go on while a line holds ten and the next line
        continues them (it starts with blanks and is not a units line)."""
        out = []
        while True:
            line = self.next_line(what)
            on_line = [t.strip() for t in self.slots(line, lead, 12, 4, 8, what)]
            out.extend(on_line)
            lead = 0
            nxt = self.peek()
            if count is not None:
                if len(out) >= count:
                    break
            elif len(on_line) < 10 or nxt is None or not nxt.startswith("    ") or nxt.startswith("       ("):
                break
        if count is not None and len(out) != count:
            self.fail("%d %s found, %d expected" % (len(out), what, count), self.i - 1)
        return out

    def add(self, stem, columns, rows):
        self.tables.append((stem, columns, rows))

    # The report --------------------------------------------------------------------------------

    def read(self):
        if not self.lines:
            self.fail("the file is empty", 0)
        self.read_head()
        self.completion_tables = 0
        self.producer_wells = []
        while not self.at_end():
            self.blank()
            title = self.next_line("a table title")
            self.read_table(title)
        if self.nw is not None and self.completion_tables != self.nw:
            self.fail("%d completion-pressure tables found for NW = %d wells" % (self.completion_tables,
                                                                                 self.nw))
        return self.tables

    def read_head(self):
        # Banner: dashes, edition, dashes, title.
        for k in (0, 2):
            if k >= len(self.lines) or not re.match(r"^ -+$", self.lines[k]):
                self.fail("this is not a history report: the banner is missing", min(k, len(self.lines) - 1))
        self.i = 4
        self.blank()
        self.expect("           NC          NW")
        line = self.next_line("the counts NC and NW")
        m = re.match(r"^ {11}(..) {10}(..)$", line)
        if not m:
            self.fail("expected the counts NC and NW, found %r" % line.strip(), self.i - 1)
        nc_text, nw_text = m.group(1).strip(), m.group(2).strip()
        self.nw = int(nw_text) if _INT.match(nw_text) else None
        self.components = []
        while self.peek() is not None and self.peek().strip():
            line = self.next_line("a component name")
            if len(line) != 9 or line[0] != " ":
                self.fail("expected a component name of 8 characters, found %r" % line, self.i - 1)
            self.components.append(line[1:].strip())
        if _INT.match(nc_text) and int(nc_text) != len(self.components):
            self.fail("NC = %s but %d component names follow" % (nc_text, len(self.components)))
        if not self.components:
            self.fail("no component name follows the counts")
        self.blank()
        self.expect(" NO. OF PRINTS")
        line = self.next_line("the number of records")
        if not _INT.match(line.strip()):
            self.fail("expected the number of records, found %r" % line.strip(), self.i - 1)
        self.nhist = int(line.strip())
        self.expect("       NUMBER  TIME(DAYS)    DT(DAYS)   TIME(PV)     DT(PV)")
        records = self.rows(RECORD, 5, "a record row")
        for k, r in enumerate(records):
            if r[0] != k + 1:
                self.fail("record %d is numbered %d" % (k + 1, r[0]), self.i - len(records) + k)
        self.times = [[r[1], r[3]] for r in records]
        self.add("records", ["NUMBER", "TIME(DAYS)", "DT(DAYS)", "TIME(PV)", "DT(PV)"], records)

    def component_heading(self, lead):
        if lead == 1:
            self.expect_prefix(" ")
        names = self.names(lead, "component names", len(self.components))
        if names != self.components:
            self.fail("the component names %s differ from those of the head %s" % (names, self.components),
                      self.i - 1)

    def timed_table(self, stem, heading, columns, layout=TIMED):
        self.expect(heading)
        self.add(stem, columns, self.rows(layout, len(columns), "a row of " + stem))

    def read_table(self, title):
        t = title.rstrip()
        nc = len(self.components)
        component_tables = {
            " CUMULATIVE HYDROCARBON COMPONENT INJECTION (MOLES):": "component_injection",
            " CUMULATIVE HYDROCARBON COMPONENT PRODUCTION (MOLES):": "component_production",
            " HYDROCARBON COMPONENT RECOVERIES (FRACTION):": "component_recovery",
            " HYDROCARBON RECOVERIES ARE SUSPECT (IAQUIF=1):": "component_recovery",
        }
        if t in component_tables:
            stem = component_tables[t]
            self.component_heading(1)
            rows = self.rows(PLAIN, nc, "a row of " + stem)
            self.add(stem, TIME_COLUMNS + self.components, [tv + r for tv, r in zip(self.times, rows)])
            return
        if t in (" WATER DATA (STB):", " WATER DATA (STB) IS SUSPECT (IAQUIF=1):"):
            self.timed_table("water", "   TIME(DAYS)    TIME(PV)   CUM. INJ.  CUM. PROD.",
                             TIME_COLUMNS + ["CUM. INJ.", "CUM. PROD."])
            return
        if t == " TOTAL SURFACE PRODUCTION RATES:":
            self.timed_table("field_rates", "   TIME(DAYS)   TIME(PV) WATER(STB/D)  OIL(STB/D)  GAS(SCF/D)",
                             TIME_COLUMNS + PHASE_RATES)
            return
        if t == " TOTAL SURFACE PRODUCTION RATES (IAQUIF=1):":
            # The aquifer form of the heading names the oil column WATER; it holds the oil rate.
            self.timed_table("field_rates", "   TIME(DAYS)   TIME(PV) WATER(STB/D) WATER(STB/D)  GAS(SCF/D)",
                             TIME_COLUMNS + PHASE_RATES)
            return
        if t == " CUMULATIVE SURFACE PRODUCTION:":
            self.timed_table("field_cumulative", "   TIME(DAYS)    TIME(PV)  WATER(STB)    OIL(STB)    GAS(SCF)",
                             TIME_COLUMNS + ["WATER(STB)", "OIL(STB)", "GAS(SCF)"])
            return
        if t == " CUMULATIVE SURFACE PRODUCTION (IAQUIF=1):":
            self.timed_table("field_cumulative", "   TIME(DAYS)    TIME(PV)  WATER(STB)  WATER(STB)    GAS(SCF)",
                             TIME_COLUMNS + ["WATER(STB)", "OIL(STB)", "GAS(SCF)"])
            return
        if t in (" OIL RECOVERY (FRACTION), TOTAL GOR (MSCF/STB), TOTAL WOR (STB/STB), AVG. RES. PRESSURE (PSIA):",
                 " OIL RECOVERY (FRACTION), TOTAL GOR (MSCF/STB), AND TOTAL WOR (STB/STB) DATA IS SUSPECT"
                 " (IAQUIF=1), AVG. RES. PRESSURE (PSIA):"):
            # The seventh column, without a heading, is the recovery of the adjusted oil.
            self.timed_table("recovery",
                             "   TIME(DAYS)   TIME(PV)     RECOVERY            GOR            WOR       PRESSURE",
                             TIME_COLUMNS + ["RECOVERY", "GOR", "WOR", "PRESSURE", "ADJUSTED RECOVERY"], RECOVERY)
            return
        if t in (" EFFLUENT CONCENTRATION (FRACTION):", " HYDROCARBON COMPONENT INJECTION RATES (SCF/D):"):
            stem = "effluent" if t.startswith(" EFFLUENT") else "component_injection_rates"
            self.expect_prefix("   TIME(DAYS)    TIME(PV)")
            self.component_heading(25)
            self.add(stem, TIME_COLUMNS + self.components, self.rows(TIMED, 2 + nc, "a row of " + stem))
            return
        if t == " AVERAGE RESERVOIR PRESSURE (PSI):":
            self.timed_table("average_pressure", "   TIME(DAYS)    TIME(PV)    PRESSURE",
                             TIME_COLUMNS + ["PRESSURE"])
            return
        m = re.match(r"^ SURFACE RATES (?:\(IAQUIF=1\) )?FOR WELL NUMBER:([ \d]{4})  \(PRODUCER\)$", t)
        if m:
            well = int(m.group(1))
            self.producer_wells.append(well)
            self.timed_table("well%d_rates" % well,
                             "   TIME(DAYS)   TIME(PV) WATER(STB/D)  OIL(STB/D)  GAS(SCF/D)",
                             TIME_COLUMNS + PHASE_RATES)
            return
        m = re.match(r"^ CUMULATIVE AMOUNT OF TRACER (INJECTED|PRODUCED):$", t)
        if m:
            self.tracer_table("tracer_" + m.group(1).lower(), PLAIN)
            return
        m = re.match(r"^ PRODUCED TRACER CONCENTRATION IN PHASE ([123]) = .*$", t)
        if m:
            line = self.next_line("the well number")
            w = re.match(r"^ WELL NUMBER (..)$", line.rstrip())
            if not w:
                self.fail("expected the well number, found %r" % line.strip(), self.i - 1)
            well = w.group(1).strip()
            if _INT.match(well) and int(well) not in self.producer_wells:
                self.fail("tracer concentrations of well %s, which has no producer table" % well, self.i - 1)
            self.tracer_table("well%s_tracer_phase%s" % (well, m.group(1)), TIMED)
            return
        m = re.match(r"^ FLOWING PRESSURE FOR WELL NUMBER: ([ \d]{4})   ; .*$", t)
        if m:
            if int(m.group(1)) != self.completion_tables + 1:
                self.fail("the pressures of well %d follow those of well %d" % (int(m.group(1)),
                                                                               self.completion_tables),
                          self.i - 1)
            line = self.next_line("the well constraint index")
            if not re.match(r"^ WELL CONSTRAINT INDEX:[ \d+-]{3}$", line.rstrip()):
                self.fail("expected the well constraint index, found %r" % line.strip(), self.i - 1)
            self.blank()
            self.expect("         TIME        TIME     WELL BLOCK#")
            self.completion_table()
            return
        if t == "         TIME        TIME     WELL BLOCK#":
            # A well without a location line (the wells of the element grids).
            self.completion_table()
            return
        self.fail("unknown table title %r" % t.strip(), self.i - 1)

    def expect_prefix(self, prefix):
        line = self.peek()
        if line is None or not line.startswith(prefix):
            self.fail("expected a heading that starts with %r" % prefix.strip())

    def tracer_table(self, stem, layout):
        self.expect_prefix("         TIME        TIME")
        names = self.names(25, "tracer names")
        self.expect_prefix("       (DAYS)        (PV)")
        units = self.names(25, "tracer units", len(names))
        if self.tracers is not None and names != self.tracers:
            self.fail("the tracer names %s differ from those of the first tracer table %s" % (names, self.tracers),
                      self.i - 1)
        self.tracers = names
        columns = TIME_COLUMNS + ["%s (%s)" % (n, u) if u else n for n, u in zip(names, units)]
        self.add(stem, columns, self.rows(layout, len(columns), "a row of " + stem))

    def completion_table(self):
        self.completion_tables += 1
        well = self.completion_tables
        self.expect_prefix("       (DAYS)        (PV)")
        line = self.next_line("the completion numbers")
        if line[25:32].strip():
            self.fail("the completion numbers are not in slots of 14 characters", self.i - 1)
        numbers = []
        lead = 32
        while True:
            on_line = self.slots(line, lead, 14, 0, 3, "completion numbers")
            for text in on_line:
                if not _INT.match(text.strip()):
                    self.fail("%r is not a completion number" % text.strip(), self.i - 1)
                numbers.append(int(text))
            nxt = self.peek()
            if len(on_line) < 20 or nxt is None or not nxt.strip() or "." in nxt:
                break
            line = self.next_line("the completion numbers (continued)")
            lead = 0
        self.add("well%d_pressures" % well, TIME_COLUMNS + ["WELL BLOCK %d" % n for n in numbers],
                 self.rows(COMPLETION, 2 + len(numbers), "a row of the pressures of well %d" % well))


def write_tables(tables, directory):
    os.makedirs(directory, exist_ok=True)
    for stem, columns, rows in tables:
        with open(os.path.join(directory, stem + ".csv"), "w", newline="") as f:
            out = csv.writer(f)
            out.writerow(columns)
            for r in rows:
                out.writerow([repr(v) if isinstance(v, float) else v for v in r])


def main(argv):
    parser = argparse.ArgumentParser(
        description="Turns the tables of a history report (TEST.HIS) into CSV files, one per table.")
    parser.add_argument("history", nargs="?", default="TEST.HIS", help="the history report (default TEST.HIS)")
    parser.add_argument("-o", "--output", help="directory of the CSV files (default: his_csv beside the report)")
    args = parser.parse_args(argv)
    directory = args.output or os.path.join(os.path.dirname(args.history), "his_csv")
    try:
        with open(args.history, encoding="ascii") as f:
            lines = [line.rstrip("\r") for line in f.read().split("\n")]
    except (OSError, UnicodeDecodeError) as e:
        print("his_to_csv: cannot read %s: %s" % (args.history, e), file=sys.stderr)
        return 1
    if lines and lines[-1] == "":
        lines.pop()
    try:
        tables = Report(args.history, lines).read()
    except HistoryError as e:
        print("his_to_csv: %s" % e, file=sys.stderr)
        return 1
    try:
        write_tables(tables, directory)
    except OSError as e:
        print("his_to_csv: cannot write the CSV files into %s: %s" % (directory, e), file=sys.stderr)
        return 1
    print("his_to_csv: %d tables of %d records written to %s" % (len(tables), len(tables[0][2]), directory))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
