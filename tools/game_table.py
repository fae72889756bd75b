"""The game table (core/game_table.h) as the scene generators see it: the level count, the vehicles
in the garage's order (name, price) and the shop families. Parsed from the C++ header, which is the
one source; a form this reader does not know stops the generator instead of guessing.

    from game_table import LEVEL_COUNT, VEHICLES, VEHICLE_COUNT, BODY_FAMILIES, RIM_FAMILIES
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "core", "game_table.h")

# One word for the counts the scene files' comments spell out.
WORDS = ["no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
         "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"]


def read(path=HEADER):
    src = open(path).read()
    table = {}
    start = src.find("kVehicles{")
    if start < 0:
        raise SystemExit(f"{path}: no kVehicles list")
    body = src[start:src.index("};", start)]
    table["vehicles"] = [(m.group(1), int(m.group(2)))
                         for m in re.finditer(r'VehicleEntry\{"(\w+)", (\d+)\}', body)]
    if not table["vehicles"]:
        raise SystemExit(f"{path}: kVehicles lists no VehicleEntry{{\"Name\", price}}")
    ints = {"kVehicleCount": len(table["vehicles"])}
    for m in re.finditer(r"inline constexpr int (\w+) = ([^;]+);", src):
        name, value = m.group(1), m.group(2).strip()
        if name in ints:
            continue
        if re.fullmatch(r"\d+", value):
            ints[name] = int(value)
        elif value in ints:
            ints[name] = ints[value]
        else:
            raise SystemExit(f"{path}: {name} = {value}: write a number or an earlier name")
    table.update(ints)
    return table


_T = read()
LEVEL_COUNT = _T["kLevelCount"]
VEHICLES = _T["vehicles"]
VEHICLE_COUNT = len(VEHICLES)
VEHICLE_NAMES = [n for n, _ in VEHICLES]
VEHICLE_PRICES = [p for _, p in VEHICLES]
BODY_FAMILIES = _T["kBodyFamilies"]
RIM_FAMILIES = _T["kRimFamilies"]


def word(n):
    return WORDS[n] if n < len(WORDS) else str(n)
