#!/usr/bin/env python3
"""Sets every level's medal times from autopilot runs and writes them into the level files.

Each level is driven by the autopilot with every vehicle of the game table, headless, on a fresh
save each time. Silver is about the free vehicle's run timer (a little over it, so that the
autopilot in the free vehicle earns it); gold is the fastest vehicle's, and always under the
free vehicle's own time. The times go into the "medals" entry of assets/levels/level_N.json
(added after "text", or replaced where it is); nothing else of a file changes. After the levels or
the vehicles change, build the game and run, from anywhere:

    python3 tools/medal_times.py                    # uses build/release, else build/debug
    python3 tools/medal_times.py --game PATH --levels 3,7 --jobs 4 --dry-run
    python3 tools/medal_times.py --full-throttle     # only the table of full-throttle times

Each level is driven again with every vehicle at its last upgrade step of every kind it offers
(core/upgrade_table.h): those runs set no time, they give the gate's medals with upgrades.
It prints each run, the table of the times it set and the medal rows of the autopilot gate
(tests/content/drive/level_gate_test.cpp) to paste there; --dry-run writes no file.
"""

import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_table import LEVEL_COUNT, VEHICLE_COUNT, VEHICLE_NAMES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "levels")

STEP = 0.5            # medal times are whole half seconds
SILVER_SLACK = 1.03   # silver: the free vehicle's time and 3 %, rounded up
GOLD_UNDER = STEP     # gold is at least this much under the free vehicle's own time

RUN_LINE = re.compile(r"autopilot: level (\d+), vehicle (\d+): finished in .*?, (\d+) of (\d+) pickups, "
                      r"run timer ([\d.]+) s: (\w+) medal")
MEDALS_ENTRY = re.compile(r'\n "medals": \{[^{}]*\},?')
UPGRADE_KINDS = ("Engine", "Tyres", "Suspension", "Drive")
UPGRADE_STEPS = 3


def drive_offered():
    """Per vehicle (game table order), whether it offers the drive upgrade."""
    text = open(os.path.join(ROOT, "core", "upgrade_table.h")).read()
    offered = dict(re.findall(r'VehicleUpgrades\{"(\w+)",\s*(true|false)', text))
    if sorted(offered) != sorted(VEHICLE_NAMES):
        raise SystemExit("medal_times: core/upgrade_table.h lists %s, the game table %s" %
                         (sorted(offered), VEHICLE_NAMES))
    return [offered[n] == "true" for n in VEHICLE_NAMES]


def default_game():
    for preset in ("release", "debug"):
        path = os.path.join(ROOT, "build", preset, "vorn-offroad")
        if os.access(path, os.X_OK):
            return path
    raise SystemExit("medal_times: no game binary in build/release or build/debug: build one or pass --game")


def drive(game, level, vehicle, upgraded=None, extra=()):
    """The autopilot's run timer (seconds) and pickups on `level` with `vehicle` (both 1-based);
    `upgraded`, if given, is whether the vehicle offers drive, and every kind it offers is bought
    to its last step first."""
    with tempfile.TemporaryDirectory(prefix="vorn-medals-") as data:
        base = [game, "--headless", "--ads", "none", "--data-dir", data, "--assets", os.path.join(ROOT, "assets")]
        if upgraded is not None:
            script = os.path.join(data, "upgrades.script")
            kinds = UPGRADE_KINDS if upgraded else UPGRADE_KINDS[:3]
            with open(script, "w") as f:
                f.writelines("set-pref %sUpgrade%d %d\n" % (k, vehicle - 1, UPGRADE_STEPS) for k in kinds)
            subprocess.run(base + ["--script", script], capture_output=True, timeout=120)
        cmd = base + ["--autopilot", "--level", str(level), "--vehicle", str(vehicle), *extra]
        try:
            out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
        except subprocess.TimeoutExpired:
            return {"level": level, "vehicle": vehicle, "seconds": None,
                    "line": "level %d, vehicle %d: no result in 600 s" % (level, vehicle)}
    for line in out.stdout.splitlines():
        m = RUN_LINE.match(line)
        if m:
            return {"level": level, "vehicle": vehicle, "seconds": float(m.group(5)),
                    "pickups": int(m.group(3)), "placed": int(m.group(4)), "line": line}
    # A run that did not finish says why on its own result line; else the last word of the game.
    lines = [l for l in out.stdout.splitlines() if l.startswith("autopilot: ")]
    lines = lines or (out.stdout + out.stderr).strip().splitlines()
    return {"level": level, "vehicle": vehicle, "seconds": None,
            "line": lines[-1] if lines else "exit status %d and no output" % out.returncode}


def up(t):
    return math.ceil(round(t / STEP, 6)) * STEP


def down(t):
    return math.floor(round(t / STEP, 6)) * STEP


def medal_times(runs):
    """Silver and gold seconds from one level's runs (every vehicle), or None if the free one failed."""
    free = runs[1]["seconds"]
    if free is None:
        return None
    fastest = min(r["seconds"] for r in runs.values() if r["seconds"] is not None)
    silver = up(free * SILVER_SLACK)
    gold = up(fastest)
    if gold > free - GOLD_UNDER:
        gold = down(free - GOLD_UNDER)
    return silver, gold


def letter(run, times, perfect):
    """The medal of a run against (silver, gold) seconds: B, S, G, or - for no finish."""
    t = run["seconds"]
    if t is None:
        return "-"
    silver, gold = times
    # The game compares whole milliseconds.
    ms, silver_ms, gold_ms = round(t * 1000), round(silver * 1000), round(gold * 1000)
    if ms <= gold_ms and perfect:
        return "G"
    return "S" if ms <= silver_ms else "B"


def write_medals(level, silver, gold):
    path = os.path.join(LEVELS, "level_%d.json" % level)
    text = open(path).read()
    entry = '\n "medals": {\n  "silver": %s,\n  "gold": %s\n },' % (silver, gold)
    if MEDALS_ENTRY.search(text):
        text = MEDALS_ENTRY.sub(lambda m: entry if m.group(0).endswith(",") else entry[:-1], text, count=1)
    else:
        at = re.search(r'\n "text": [^\n]*,', text) or re.search(r"\{", text)
        text = text[:at.end()] + entry + text[at.end():]
    with open(path, "w") as f:
        f.write(text)


def full_throttle_table(game, levels, offered, jobs):
    """Prints each vehicle's run timer with the throttle held open, stock and fully upgraded."""
    work = [(level, vehicle, up) for level in levels for vehicle in range(1, VEHICLE_COUNT + 1)
            for up in (False, True)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        runs = list(pool.map(lambda j: drive(game, j[0], j[1], offered[j[1] - 1] if j[2] else None,
                                             ["--full-throttle"]), work))
    for r in runs:
        print(r["line"])
    print("\nFull throttle, run timer seconds (stock / every upgrade at its last step):")
    print("\n| Level | " + " | ".join(VEHICLE_NAMES) + " |")
    print("|---" * (VEHICLE_COUNT + 1) + "|")
    cell = lambda r: "%.2f" % r["seconds"] if r["seconds"] is not None else "no finish"
    for level in levels:
        mine = [r for r, j in zip(runs, work) if j[0] == level]
        print("| %d | %s |" % (level, " | ".join("%s / %s" % (cell(mine[2 * v]), cell(mine[2 * v + 1]))
                                                  for v in range(VEHICLE_COUNT))))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=None, help="the game binary (default: build/release, else build/debug)")
    ap.add_argument("--levels", default=None, help="comma-separated level numbers (default: all)")
    ap.add_argument("--jobs", type=int, default=4, help="runs at a time (default 4)")
    ap.add_argument("--dry-run", action="store_true", help="print the times, write no file")
    ap.add_argument("--full-throttle", action="store_true",
                    help="print the times of the autopilot with the throttle held open, stock and upgraded; "
                         "writes no file")
    args = ap.parse_args()
    game = args.game or default_game()
    if not os.access(game, os.X_OK):
        raise SystemExit("medal_times: %s is not a game binary that can be run" % game)
    levels = range(1, LEVEL_COUNT + 1)
    if args.levels:
        try:
            levels = [int(n) for n in args.levels.split(",")]
        except ValueError:
            raise SystemExit("medal_times: --levels takes level numbers, e.g. 1,4,10")
        bad = [n for n in levels if not 1 <= n <= LEVEL_COUNT]
        if bad:
            raise SystemExit("medal_times: no level %s (the game has levels 1 to %d)" % (bad[0], LEVEL_COUNT))
    offered = drive_offered()
    if args.full_throttle:
        return full_throttle_table(game, levels, offered, args.jobs)
    jobs = [(level, vehicle, up) for up in (False, True) for level in levels
            for vehicle in range(1, VEHICLE_COUNT + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        runs = list(pool.map(lambda j: drive(game, j[0], j[1], offered[j[1] - 1] if j[2] else None), jobs))
    done = [r for r, j in zip(runs, jobs) if not j[2]]
    upgraded = [r for r, j in zip(runs, jobs) if j[2]]
    for r in done:
        print(r["line"])
    print("\nWith every upgrade at its last step:")
    for r in upgraded:
        print(r["line"])
    failed = False
    print("\n| Level | " + " | ".join(VEHICLE_NAMES) + " | Silver | Gold |")
    print("|---" * (VEHICLE_COUNT + 3) + "|")
    for level in levels:
        runs = {r["vehicle"]: r for r in done if r["level"] == level}
        times = medal_times(runs)
        cells = ["%.2f" % r["seconds"] if r["seconds"] is not None else "no finish"
                 for _, r in sorted(runs.items())]
        if times is None:
            failed = True
            print("| %d | %s | - | - |" % (level, " | ".join(cells)))
            continue
        silver, gold = times
        print("| %d | %s | %.1f | %.1f |" % (level, " | ".join(cells), silver, gold))
        if not args.dry_run:
            write_medals(level, silver, gold)
    print("\nWith every upgrade at its last step (run timer seconds):")
    print("\n| Level | " + " | ".join(VEHICLE_NAMES) + " |")
    print("|---" * (VEHICLE_COUNT + 1) + "|")
    for level in levels:
        runs = sorted((r for r in upgraded if r["level"] == level), key=lambda r: r["vehicle"])
        print("| %d | %s |" % (level, " | ".join("%.2f" % r["seconds"] if r["seconds"] is not None
                                                  else "no finish" for r in runs)))
    # The gate's table (tests/content/drive/level_gate_test.cpp): each vehicle's medal, as earned and
    # by its run timer alone, against the times just set; stock, then with every upgrade.
    print("\nThe gate's rows:")
    for level in levels:
        times = medal_times({r["vehicle"]: r for r in done if r["level"] == level})
        if times is None:
            continue
        cells = []
        for runs in (done, upgraded):
            earned, by_time = "", ""
            for r in sorted((r for r in runs if r["level"] == level), key=lambda r: r["vehicle"]):
                earned += letter(r, times, r.get("pickups") == r.get("placed"))
                by_time += letter(r, times, True)
            cells += [earned, by_time]
        print('    {"%s", "%s", "%s", "%s"},  // level %d' % (*cells, level))
    if failed:
        print("medal_times: the free vehicle did not finish every level; those files are unchanged",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
