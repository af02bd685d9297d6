#!/usr/bin/env python3
"""Checks the planner's recurrence rules against dateutil's rrule.

Runs the planner test program's rule table with PLANNER_RULE_DUMP set, then
expands every dumped series with rrule and compares the dates. Deliberate
differences of the planner's rules are written into the rrule form:
  * a day of month from 28 to 31 falls on the month's last day in shorter
    months: BYMONTHDAY=28..day with BYSETPOS=-1;
  * the weekly series starts on its first selected day of the Monday-to-
    Sunday order: the corrected start is DTSTART;
  * the (corrected) start is always the first occurrence, even when the end
    date lies before it;
  * 30 December 1899 is the planner's empty date (value 0.0), which the
    rules answer to mean "no more": a series ends before that day.
Usage: planner_rrule_check.py <test_ui_planner program>
"""
import datetime
import os
import subprocess
import sys
import tempfile

from dateutil import rrule

WALK = 40
EMPTY_DATE = datetime.datetime(1899, 12, 30)
WEEKDAYS = [rrule.MO, rrule.TU, rrule.WE, rrule.TH, rrule.FR, rrule.SA, rrule.SU]


def parse(d):
    return datetime.datetime.strptime(d, "%Y-%m-%d")


def day_of_month(day):
    """BYMONTHDAY/BYSETPOS of a fixed day clamped to the month's end."""
    if day >= 28:
        return {"bymonthday": list(range(28, day + 1)), "bysetpos": -1}
    return {"bymonthday": day}


def day_of_kind(which, kind):
    pos = -1 if which == 4 else which + 1
    if kind == 0:
        return {"bymonthday": list(range(1, 32)), "bysetpos": pos}
    if kind == 1:
        return {"byweekday": WEEKDAYS[:5], "bysetpos": pos}
    if kind == 2:
        return {"byweekday": WEEKDAYS[5:], "bysetpos": pos}
    return {"byweekday": WEEKDAYS[kind - 3], "bysetpos": pos}


def expand(fields):
    kind, typ, a, b, c, d = fields[0], *map(int, fields[1:6])
    start, limit, count, until = parse(fields[6]), int(fields[7]), int(fields[8]), parse(fields[9])
    args = {"dtstart": start, "wkst": rrule.MO}
    if kind == "D":
        freq = rrule.DAILY
        if typ == 1:
            args["byweekday"] = WEEKDAYS[:5]
        else:
            args["interval"] = a
    elif kind == "W":
        freq = rrule.WEEKLY
        args["interval"] = a
        args["byweekday"] = [WEEKDAYS[i] for i in range(7) if b & (1 << i)]
    elif kind == "M":
        freq = rrule.MONTHLY
        if typ == 0:
            args["interval"] = b
            args.update(day_of_month(a))
        else:
            args["interval"] = a
            args.update(day_of_kind(c, d))
    else:
        freq = rrule.YEARLY
        args["bymonth"] = a
        if typ == 0:
            args.update(day_of_month(b))
        else:
            args.update(day_of_kind(c, d))
    if limit == 1:
        args["count"] = count
    elif limit == 2:
        args["until"] = until
    if limit == 2 and until < start:
        return [start.strftime("%Y-%m-%d")]
    out = []
    for occurrence in rrule.rrule(freq, **args):
        if occurrence == EMPTY_DATE:
            break
        out.append(occurrence.strftime("%Y-%m-%d"))
        if len(out) == WALK:
            break
    return out


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "rules.txt")
        env = dict(os.environ, PLANNER_RULE_DUMP=dump)
        subprocess.run([program, "--gtest_filter=PlannerRuleTable.*"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(dump) as f:
            lines = [line.split() for line in f if line.strip()]
    bad = 0
    for fields in lines:
        ours = fields[10:]
        theirs = expand(fields)
        if ours != theirs:
            bad += 1
            if bad <= 10:
                print("differs:", " ".join(fields[:10]))
                print("  planner:", " ".join(ours[:8]))
                print("  rrule:  ", " ".join(theirs[:8]))
    print(f"{len(lines)} series, {bad} differ")
    return 1 if bad or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
