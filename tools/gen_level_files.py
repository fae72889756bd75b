#!/usr/bin/python3
"""Writes the first version of the ten level description files: assets/levels/level_N.json with
its height image (level_N_height.png, 16-bit grayscale, white = the file's "height" metres) and
its surface map (level_N_surface.png, painted in the surfaces' colours).

Once written, the files are the source: a designer edits the JSON and paints the images, and the
game reads them at load. This tool only makes the starting point, and it will not overwrite a
level file that exists unless asked to (--force). Needs Debian's python3-pil and python3-numpy:

    /usr/bin/python3 tools/gen_level_files.py [--force] [LEVEL ...]

Every level is a long, narrow piece of country run from near its -Z end to its +Z end, so that
the level camera (behind the vehicle, looking along +Z) sees the vehicle from behind and the road
ahead: the route bends by short lateral shifts and stays within about 35 degrees of +Z. The
difficulty is in the height: each level's road climbs and falls by a profile of its own, from
gentle rolling on level 1 to short 20-25 degree pitches on levels 8-10. Off the road the ground is
rough (bumps, rocks, long grass) and the land's edge rises in cliffs no vehicle climbs.
"""

import json
import math
import re
import os
import sys

import numpy as np
from PIL import Image

from game_table import LEVEL_COUNT

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "levels")
SPACING = 2.0  # metres between height samples

# Paint colours and how each surface drives (see TerrainSurfaces). The names are what the tyres
# sound like; a biome changes the pictures drawn, not the driving.
SURFACES = [
    dict(name="grass", paint=[86, 140, 58], grip=0.75, rolling=0.1, drag=0.003),
    dict(name="dirt", paint=[152, 112, 72], grip=1.0, rolling=0.02, drag=0),
    dict(name="mud", paint=[82, 58, 36], grip=0.45, rolling=0.35, drag=0.01),
    dict(name="rock", paint=[128, 126, 120], grip=1.1, rolling=0.015, drag=0),
    dict(name="gravel", paint=[176, 168, 150], grip=0.75, rolling=0.05, drag=0),
    dict(name="water", paint=[62, 108, 158], grip=0.7, rolling=0.06, drag=0.02),
]
PAINT = {s["name"]: i for i, s in enumerate(SURFACES)}

# The four looks: the pictures each surface is drawn with (images/terrain/NAME.png), the sky, the
# fog and the sun, and what grows there.
BIOMES = {
    "meadow": dict(pictures=dict(grass="longgrass"),
                   sky=dict(color=[140, 184, 230], fog=0.004),
                   sun=dict(pitch=50, yaw=-30),
                   scenery=dict(tree=170, pine=40, bush=150, stone=60)),
    "canyon": dict(pictures=dict(grass="scrub", dirt="dust", rock="redrock", gravel="sand"),
                   sky=dict(color=[226, 196, 158], fog=0.0045),
                   sun=dict(pitch=64, yaw=25, color=[255, 242, 209], ambient=[107, 97, 87]),
                   scenery=dict(drybush=220, stone=200)),
    "forest": dict(pictures=dict(grass="needles", dirt="gravel"),
                   sky=dict(color=[150, 172, 168], fog=0.009),
                   sun=dict(pitch=38, yaw=-65, color=[235, 242, 224], ambient=[77, 92, 92]),
                   scenery=dict(pine=380, tree=40, bush=80, stone=50)),
    "mountain": dict(pictures=dict(grass="snow", dirt="scree"),
                     sky=dict(color=[232, 152, 118], fog=0.006),
                     sun=dict(pitch=14, yaw=70, color=[255, 184, 128], ambient=[82, 82, 107]),
                     scenery=dict(snowpine=240, stone=160)),
}


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def profile_at(knots, z):
    """Height at z from knots [(z, h), ...]: a cosine ease between each pair of knots."""
    zs = np.array([k[0] for k in knots], float)
    hs = np.array([k[1] for k in knots], float)
    z = np.asarray(z, float)
    i = np.clip(np.searchsorted(zs, z) - 1, 0, len(zs) - 2)
    t = np.clip((z - zs[i]) / (zs[i + 1] - zs[i]), 0, 1)
    e = (1 - np.cos(math.pi * t)) / 2
    return hs[i] + (hs[i + 1] - hs[i]) * e


class Level:
    """A level `width` metres across X and `length` along Z. The route passes through lateral
    offsets `xs` at evenly spaced stations from the start to the finish; its height follows
    `knots` (metres along Z from the start, metres up)."""

    def __init__(self, n, width, length, seed, xs, knots, speed, text, biome):
        self.n, self.width, self.length, self.text, self.biome = n, float(width), float(length), text, biome
        self.rng = np.random.default_rng(seed)
        cols, rows = int(round(width / SPACING)) + 1, int(round(length / SPACING)) + 1
        ax = np.linspace(-width / 2, width / 2, cols)
        az = np.linspace(-length / 2, length / 2, rows)
        self.gx, self.gz = np.meshgrid(ax, az)  # row = z (row 0 at -Z), column = x
        # The camera rides 10 m behind the start: well clear of the cliff at the -Z end.
        self.z0, self.z1 = -length / 2 + 45, length / 2 - 45
        self.knots = [(self.z0 + k[0], k[1]) for k in knots]
        self.surface = np.full(self.gx.shape, PAINT["grass"], dtype=np.uint8)
        zs = np.linspace(self.z0, self.z1, len(xs))
        self.route = self.densify([(x, z, speed) for x, z in zip(xs, zs)])
        self.items = dict(coins=[], boxes=[], obstacles=[], bridges=[], fallZones=[], water=[])
        self.cuts = []  # applied to the ground after the road is laid
        self.paints = []  # surface patches, painted over the road's dirt
        self.tilts = []  # (z0, z1, slope): the land beside the road leans across it there
        self.road = 8.0

    # -- route -----------------------------------------------------------------------------
    def densify(self, pts, step=4.0):
        """Catmull-Rom through the control points (x, z, speed), one point every `step` metres."""
        P = [pts[0]] + list(pts) + [pts[-1]]
        out = []
        for i in range(1, len(P) - 2):
            p0, p1, p2, p3 = (np.array(P[j][:2], float) for j in (i - 1, i, i + 1, i + 2))
            k = max(1, int(np.linalg.norm(p2 - p1) / step))
            for j in range(k):
                t = j / k
                q = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                           + (-p0 + 3 * p1 - 3 * p2 + p3) * t ** 3)
                out.append([q[0], q[1], P[i][2]])
        out.append(list(pts[-1]))
        r = np.array(out)
        self.s = np.concatenate([[0], np.cumsum(np.linalg.norm(np.diff(r[:, :2], axis=0), axis=1))])
        return r

    def speeds(self, z0, z1, v):
        """The target speed `v` from z0 to z1 (metres along Z from the start)."""
        m = (self.route[:, 1] >= self.z0 + z0) & (self.route[:, 1] <= self.z0 + z1)
        self.route[m, 2] = v

    def x_at(self, z):
        return float(np.interp(z, self.route[:, 1], self.route[:, 0]))

    def at_z(self, dz):
        """Ground position and heading (degrees from +Z) dz metres along Z from the start."""
        z = self.z0 + dz
        i = int(np.clip(np.searchsorted(self.route[:, 1], z), 1, len(self.route) - 1))
        a, b = self.route[i - 1], self.route[i]
        return self.x_at(z), z, math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))

    def side(self, dz, offset):
        x, z, yaw = self.at_z(dz)
        y = math.radians(yaw)
        return x + math.cos(y) * offset, z - math.sin(y) * offset

    # -- ground ----------------------------------------------------------------------------
    def natural(self, amount):
        h = np.zeros(self.gx.shape)
        for _ in range(6):
            k = self.rng.uniform(0.01, 0.035, 2)
            ph = self.rng.uniform(0, 2 * math.pi, 2)
            h += self.rng.uniform(0.4, 1.0) * np.sin(self.gx * k[0] + ph[0]) * np.cos(self.gz * k[1] + ph[1])
        return h / 3.0 * amount

    def bumps(self):
        """Short hummocks a few metres across: rough going at speed."""
        h = np.zeros(self.gx.shape)
        for _ in range(5):
            k = self.rng.uniform(0.5, 0.9, 2)
            ph = self.rng.uniform(0, 2 * math.pi, 2)
            h += np.sin(self.gx * k[0] + ph[0]) * np.sin(self.gz * k[1] + ph[1])
        return h * 0.14

    def lay(self, hills):
        r = self.route
        dist = np.full(self.gx.shape, 1e9)
        for i in range(len(r) - 1):
            a, b = r[i, :2], r[i + 1, :2]
            ab = b - a
            L2 = max(1e-9, ab @ ab)
            t = np.clip(((self.gx - a[0]) * ab[0] + (self.gz - a[1]) * ab[1]) / L2, 0, 1)
            d = np.hypot(self.gx - (a[0] + ab[0] * t), self.gz - (a[1] + ab[1] * t))
            dist = np.minimum(dist, d)
        self.dist = dist
        base = profile_at(self.knots, np.clip(self.gz, self.z0 - 40, self.z1 + 40)) + 24.0
        rx = np.interp(self.gz, r[:, 1], r[:, 0])
        lean = np.zeros(self.gx.shape)
        for z0, z1, slope in self.tilts:
            w = smoothstep(self.z0 + z0 - 15, self.z0 + z0, self.gz) * (1 - smoothstep(self.z0 + z1, self.z0 + z1 + 15, self.gz))
            lean += slope * w
        off = smoothstep(self.road / 2 + 1, self.road / 2 + 7, dist)
        h = base + lean * np.clip(self.gx - rx, -35, 35) * off
        h += self.natural(hills) * smoothstep(self.road / 2 + 4, self.road / 2 + 30, dist)
        h += self.bumps() * smoothstep(self.road / 2 + 1.5, self.road / 2 + 5, dist)
        # Beside the road the ground stays below the camera's view of the vehicle.
        self.h = np.minimum(h, base + 0.5 + np.maximum(0, dist - 6) * 0.5)
        self.base = base
        half = self.road / 2
        self.surface[dist < half] = PAINT["dirt"]
        self.surface[(dist >= half) & (dist < half + 1.2) & (self.rng.random(dist.shape) < 0.5)] = PAINT["dirt"]

    def close_edges(self):
        """Cliffs all round: the land itself closes the level, too steep for any vehicle."""
        ex = np.abs(self.gx) - (self.width / 2 - 24)
        ez = np.maximum(self.gz - (self.length / 2 - 24), -(self.length / 2 - 24) - self.gz)
        e = np.clip(np.maximum(ex, ez) / 14.0, 0, 1)
        self.h += 40 * e * e * (3 - 2 * e)
        slope = np.hypot(*np.gradient(self.h, SPACING))
        self.surface[(slope > 0.9) & (self.surface == PAINT["grass"])] = PAINT["rock"]

    def sample(self, x, z):
        fx = np.clip((np.asarray(x) + self.width / 2) / SPACING, 0, self.h.shape[1] - 1.001)
        fz = np.clip((np.asarray(z) + self.length / 2) / SPACING, 0, self.h.shape[0] - 1.001)
        x0, z0 = fx.astype(int), fz.astype(int)
        tx, tz = fx - x0, fz - z0
        h = self.h
        a = h[z0, x0] * (1 - tx) + h[z0, x0 + 1] * tx
        c = h[z0 + 1, x0] * (1 - tx) + h[z0 + 1, x0 + 1] * tx
        return a * (1 - tz) + c * tz

    # -- features (by metres along Z from the start) ------------------------------------------
    def paint_disc(self, dz, radius, name, offset=0.0, noise=0.25):
        def paint():
            x, z = self.side(dz, offset)
            d = np.hypot(self.gx - x, self.gz - z) / radius
            d += (self.rng.random(d.shape) - 0.5) * noise
            self.surface[d < 1] = PAINT[name]
        self.paints.append(paint)

    def paint_stretch(self, dz0, dz1, half_width, name):
        def paint():
            m = np.zeros(self.gx.shape, bool)
            for dz in np.arange(dz0, dz1, 3.0):
                x, z, _ = self.at_z(dz)
                m |= np.hypot(self.gx - x, self.gz - z) < half_width
            self.surface[m] = PAINT[name]
        self.paints.append(paint)

    def coins(self, *dzs, offset=0.0, lift=1.3):
        for dz in dzs:
            x, z = self.side(dz, offset)
            self.items["coins"].append([round(x, 2), round(z, 2)] + ([lift] if lift != 1.3 else []))

    def box(self, dz, offset=0.0):
        x, z = self.side(dz, offset)
        self.items["boxes"].append([round(x, 2), round(z, 2)])

    def obstacle(self, kind, dz, offset, size, yaw_off=0.0, pitch=0.0, lift=0.0):
        x, z = self.side(dz, offset)
        _, _, yaw = self.at_z(dz)
        o = dict(kind=kind, at=[round(x, 2), round(z, 2)], size=size, yaw=round(yaw + yaw_off, 1))
        if pitch:
            o["pitch"] = pitch
        if lift:
            o["lift"] = lift
        self.items["obstacles"].append(o)

    def log(self, dz):
        """A log dead across the road, longer than the road is wide: every vehicle climbs it."""
        self.obstacle("log", dz, 0, [self.road + 3, 0.5, 0.5])

    def bridge(self, dz, length, width=9):
        """A plank bridge over a gorge across the whole level; the route runs straight along +Z
        and level here (the profile's knots keep it so). Its boom is a solid arm that lifts once
        touched: the route slows for the bridge and comes up to the boom at a walking pace, since
        a light vehicle that rams it is thrown off line at the gorge's edge."""
        self.speeds(dz - 70, dz + length + 8, 8)
        self.speeds(dz - 8, dz + 2, 3)

        def cut():
            x, z, yaw = self.at_z(dz)
            top = float(self.sample(x, z))
            band = (self.gz > z + 1.0) & (self.gz < z + length - 1.0)
            self.h = np.where(band, np.minimum(self.h, top - 14), self.h)
            self.surface[band] = PAINT["rock"]
            self.items["bridges"].append(dict(at=[round(x, 2), round(z, 2)], yaw=round(yaw, 1),
                                              length=length, width=width))
            self.items["fallZones"].append(dict(at=[0, round(top - 11, 2), round(z + length / 2, 2)],
                                                size=[self.width + 60, 4, length - 2]))
        self.cuts.append(cut)

    def ford(self, dz, width=14, depth=0.7):
        """A shallow river across the whole level, forded by the route."""
        def cut():
            x, z, _ = self.at_z(dz)
            bank = float(self.sample(x, z))
            d = np.abs(self.gz - z)
            bed = bank - depth * (1 - smoothstep(width / 2 - 3, width / 2 + 3, d))
            self.h = np.where(d < width / 2 + 3, np.minimum(self.h, bed), self.h)
            self.surface[d < width / 2 - 1] = PAINT["water"]
            self.surface[(d >= width / 2 - 1) & (d < width / 2 + 1.5)] = PAINT["gravel"]
            self.items["water"].append(dict(at=[0, round(z, 2)], size=[self.width, width - 2],
                                            level=round(bank - 0.25, 2)))
        self.cuts.append(cut)

    def jump(self, dz):
        """A ramp on a straight, level stretch and a ditch after its lip that every vehicle
        clears at the route's target speed there (16 m/s flies some 14 m from the lip)."""
        length, pitch = 7.0, 11
        self.obstacle("ramp", dz, 0, [5.0, 0.5, length], pitch=pitch)
        lip = dz + length / 2 * math.cos(math.radians(pitch))
        self.speeds(dz - 60, dz + 4, 16)

        def cut():
            # The route runs near +Z here: the dip is a band across Z, as wide as the road's verge.
            _, z0, _ = self.at_z(lip + 1)
            _, z1, _ = self.at_z(lip + 8)
            rx = np.interp(self.gz, self.route[:, 1], self.route[:, 0])
            k = np.sin(math.pi * np.clip((self.gz - z0) / (z1 - z0), 0, 1))
            self.h -= 1.2 * k * (1 - smoothstep(5, 9, np.abs(self.gx - rx)))
        self.cuts.append(cut)
        self.coins(lip + 7, lift=3.5)

    def mud_off_road(self, count):
        """Patches of deep mud out in the fields: a short cut across them is a gamble."""
        placed = 0
        while placed < count:
            x = self.rng.uniform(-self.width / 2 + 30, self.width / 2 - 30)
            z = self.rng.uniform(self.z0 + 30, self.z1 - 30)
            i = int(round((z + self.length / 2) / SPACING))
            j = int(round((x + self.width / 2) / SPACING))
            if self.dist[i, j] < self.road / 2 + 16:
                continue
            d = np.hypot(self.gx - x, self.gz - z) / self.rng.uniform(6, 12)
            d += (self.rng.random(d.shape) - 0.5) * 0.25
            self.surface[(d < 1) & (self.dist > self.road / 2 + 4)] = PAINT["mud"]
            placed += 1

    def rocks_off_road(self, count):
        """Boulders scattered over the land beside the road, never on it."""
        placed = 0
        while placed < count:
            x = self.rng.uniform(-self.width / 2 + 26, self.width / 2 - 26)
            z = self.rng.uniform(self.z0 + 20, self.z1)
            i = int(round((z + self.length / 2) / SPACING))
            j = int(round((x + self.width / 2) / SPACING))
            if self.dist[i, j] < self.road / 2 + 6:
                continue
            s = float(self.rng.uniform(0.9, 1.8))
            self.items["obstacles"].append(dict(kind="rock", at=[round(x, 2), round(z, 2)],
                                                size=[round(s * 1.2, 2), round(s, 2), round(s * 1.1, 2)],
                                                yaw=round(float(self.rng.uniform(0, 360)), 1)))
            placed += 1

    # -- output -----------------------------------------------------------------------------
    def scenery(self):
        area = [-self.width / 2 + 6, -self.length / 2 + 6, self.width / 2 - 6, self.length / 2 - 6]
        out = []
        for i, (kind, count) in enumerate(BIOMES[self.biome]["scenery"].items()):
            out.append(dict(kind=kind, area=area, count=count, seed=self.n * 10 + i + 1,
                            clearance=7 if kind != "stone" else 5))
        return out

    def finish_cutting(self, length=50):
        """Boulders lining both sides of the last stretch into the finish: the gate is reached along
        the road, not from across the fields."""
        end = self.z1 - self.z0
        for dz in np.arange(end - length, end + 6, 3.0):
            for side in (-1, 1):
                self.obstacle("rock", float(dz), side * (self.road / 2 + 4.5), [2.4, 1.8, 2.4])

    def build(self, hills=3.0, rocks=40):
        self.finish_cutting()
        self.lay(hills)
        for c in self.cuts + self.paints:
            c()
        self.close_edges()
        self.mud_off_road(6)
        self.rocks_off_road(rocks)
        sx, sz, syaw = self.at_z(0)
        fx, fz, fyaw = self.at_z(self.z1 - self.z0)
        pts = [[round(float(p[0]), 2), round(float(p[1]), 2), round(float(p[2]), 1)] for p in self.route]
        biome = BIOMES[self.biome]
        surfaces = []
        for s in SURFACES:
            s = dict(s)
            if s["name"] in biome["pictures"]:
                s["picture"] = biome["pictures"][s["name"]]
            surfaces.append(s)
        doc = {
            "comment": "Level %d (%s). Positions are ground metres [x, z] (y comes from the heightmap); "
                       "route points are [x, z, target speed m/s]. First written by "
                       "tools/gen_level_files.py; edit freely." % (self.n, self.biome),
            "text": self.text,
            "terrain": {"heightmap": "level_%d_height.png" % self.n,
                        "surfacemap": "level_%d_surface.png" % self.n,
                        "size": self.width, "length": self.length, "height": 0.0},
            "sky": biome["sky"],
            "sun": biome["sun"],
            "surfaces": surfaces,
            "start": {"at": [round(sx, 2), round(sz, 2)], "yaw": round(syaw, 1)},
            "route": pts,
            # The foot of the cliffs all round: beyond it the reset is offered at once.
            "playArea": [-self.width / 2 + 24, -self.length / 2 + 24, self.width / 2 - 24, self.length / 2 - 24],
            "finish": {"at": [round(fx, 2), round(fz, 2)], "yaw": round(fyaw, 1), "width": 12},
        }
        for k, v in self.items.items():
            if v:
                doc[k] = v
        doc["scenery"] = self.scenery()
        assert self.h.min() > 0, "level %d: ground below 0 m" % self.n
        top = float(np.ceil(self.h.max() + 1))
        doc["terrain"]["height"] = top
        img = np.clip(np.round(self.h / top * 65535), 0, 65535).astype(np.uint16)
        return doc, img

    def write(self, doc, img):
        os.makedirs(OUT, exist_ok=True)
        Image.fromarray(img, mode="I;16").save(os.path.join(OUT, doc["terrain"]["heightmap"]))
        pal = np.array([s["paint"] for s in SURFACES], dtype=np.uint8)
        Image.fromarray(pal[self.surface], mode="RGB").save(os.path.join(OUT, doc["terrain"]["surfacemap"]))
        with open(os.path.join(OUT, "level_%d.json" % self.n), "w") as f:
            f.write(dumps(doc))
            f.write("\n")


def dumps(doc):
    """JSON with each list of numbers (a route point, a coin) on one line, so diffs stay readable."""
    text = json.dumps(doc, indent=1)
    return re.sub(r"\[\s+([-\d.,\s]+?)\s+\]", lambda m: "[" + " ".join(m.group(1).split()) + "]", text)


# ------------------------------------------------------------------------------------------
# Each level: its lateral stations (the first two and the last two equal: a straight start and a
# straight run into the finish), its height knots (metres along Z from the start, metres up) and
# its set pieces, by metres along Z from the start. The finish lies well to the side of the
# start's line, so that a player who only holds the gas never drives through it.


def level1():
    L = Level(1, 240, 640, 11, [0, 0, -25, -45, -30, -50, -65, -65],
              [(0, 0), (60, 0), (110, 4), (160, 1), (215, 6), (270, 3), (330, 8), (390, 5),
               (450, 9), (500, 9), (565, 9)], 16,
              "Gas to go, brake to slow down: reach the finish", "meadow")
    L.coins(40, 90, 140, 200, 260, 320, 380, 440, 500)
    L.coins(300, offset=7)
    L.box(350)
    L.obstacle("rock", 180, 9, [2.2, 1.6, 2.0])
    L.paint_stretch(240, 270, 5, "gravel")
    return L, L.build(hills=3.0, rocks=25)


def level2():
    L = Level(2, 260, 700, 22, [0, 0, -30, 10, -25, 20, -20, 15, -40, -40],
              [(0, 0), (50, 0), (110, 6), (165, 2), (225, 9), (285, 5), (345, 12), (400, 8),
               (460, 14), (520, 12), (570, 16), (625, 16)], 13,
              "Steer through the bends", "meadow")
    for dz in range(40, 620, 55):
        L.coins(dz)
    L.coins(300, offset=-8)
    L.box(380, offset=7)
    for dz, o in ((120, 8), (240, -9), (450, 8)):
        L.obstacle("rock", dz, o, [2.0, 1.5, 1.8])
    L.log(520)
    return L, L.build(hills=4.0, rocks=35)


def level3():
    L = Level(3, 260, 700, 33, [0, 0, 30, 30, 30, 0, -20, -45, -45],
              [(0, 0), (50, 0), (120, 7), (170, 4), (220, 10), (250, 10), (340, 10), (400, 17),
               (460, 12), (520, 24), (580, 24), (625, 24)], 13,
              "Nudge the barrier to open the bridge", "meadow")
    bz = 250
    L.bridge(bz, 22)
    L.tilts.append((120, 200, 0.25))
    L.coins(40, 100, 160, bz + 11, bz + 60, bz + 120, bz + 180, bz + 240, bz + 300)
    L.box(bz - 60, offset=8)
    L.obstacle("crate", bz + 70, 3, [1.2, 1.2, 1.2])
    L.obstacle("crate", bz + 74, -2, [1.2, 1.2, 1.2])
    L.speeds(bz + 60, bz + 80, 8)  # crates are pushed aside, not rammed
    return L, L.build(hills=3.5, rocks=35)


def level4():
    L = Level(4, 260, 760, 44, [0, 0, 35, 5, 40, 10, 45, 55, 55],
              [(0, 0), (50, 0), (110, 8), (170, 4), (230, 12), (290, 9), (350, 18), (420, 14),
               (480, 22), (540, 19), (600, 27), (685, 27)], 12,
              "Mud holds you back: keep the power on", "canyon")
    for dz, r in ((150, 12), (330, 15), (520, 13)):
        L.paint_disc(dz, r, "mud")
    # Long wallows: the road itself is deep mud, where mud tyres count more than power.
    L.paint_stretch(350, 420, 6, "mud")
    L.paint_stretch(490, 545, 6, "mud")
    L.paint_stretch(610, 680, 6, "mud")
    L.coins(40, 100, 150, 210, 280, 330, 400, 460, 520, 600)
    L.coins(365, offset=10)
    L.box(245, offset=-8)
    L.log(250)
    L.tilts.append((380, 460, -0.3))
    return L, L.build(hills=5.0, rocks=60)


def level5():
    L = Level(5, 260, 760, 55, [0, 0, -30, -30, 10, 10, 40, 45, 45],
              [(0, 0), (50, 0), (110, 9), (150, 9), (200, 3), (250, 3), (300, 14), (350, 10),
               (400, 10), (450, 10), (520, 20), (580, 16), (640, 24), (685, 24)], 14,
              "Hit the ramp at speed and fly over the ditch", "canyon")
    L.jump(215)
    L.jump(405)
    L.coins(40, 90, 140, 300, 350, 480, 560, 620)
    L.box(265, offset=9)
    L.obstacle("rock", 120, 7, [2.0, 1.6, 2.0])
    return L, L.build(hills=5.0, rocks=60)


def level6():
    L = Level(6, 260, 800, 66, [0, 0, -35, 0, 0, 30, -5, -40, -40],
              [(0, 0), (50, 0), (120, 10), (180, 6), (240, 14), (280, 14), (330, 8), (370, 8),
               (440, 16), (500, 12), (560, 22), (620, 18), (680, 28), (725, 28)], 12,
              "Wade through the ford: water slows you down", "canyon")
    fz = 350
    L.ford(fz)
    L.coins(40, 110, 200, fz - 4, fz + 4, fz + 80, fz + 150, fz + 230, fz + 300)
    L.coins(fz + 40, offset=10)
    L.box(fz - 70, offset=-9)
    L.obstacle("barrel", fz + 50, 3.5, [0.8, 1.1, 0.8])
    L.obstacle("barrel", fz + 58, -3.5, [0.8, 1.1, 0.8])
    L.tilts.append((440, 520, 0.3))
    return L, L.build(hills=6.0, rocks=70)


def level7():
    L = Level(7, 260, 840, 77, [0, 0, 35, 0, 0, 0, -30, 5, 40, 40],
              [(0, 0), (50, 0), (110, 10), (170, 6), (230, 16), (290, 16), (380, 16), (440, 24),
               (500, 18), (560, 28), (620, 24), (690, 34), (765, 34)], 12,
              "Another bridge, another barrier, and crates in the way", "forest")
    bz = 320
    L.bridge(bz, 24)
    for dz in (470, 600, 700):
        L.paint_disc(dz, 10, "mud")
    for i in range(4):
        L.obstacle("crate", bz + 60 + i * 7, (-3.0, 2.5, -1.0, 3.5)[i], [1.2, 1.2, 1.2])
    L.speeds(bz + 50, bz + 88, 8)  # crates are pushed aside, not rammed
    L.coins(40, 120, 200, bz + 12, bz + 90, bz + 160, bz + 230, bz + 300, bz + 380)
    L.coins(bz - 80, offset=9)
    L.box(bz + 200, offset=-8)
    L.tilts.append((540, 640, -0.3))
    return L, L.build(hills=6.0, rocks=80)


def level8():
    L = Level(8, 260, 900, 88, [0, 0, -30, -30, 0, 0, 30, 30, -10, -45, -45],
              [(0, 0), (60, 0), (110, 5), (160, 5), (195, 15), (260, 15), (300, 10), (360, 10),
               (395, 21), (470, 21), (510, 14), (570, 26), (610, 26), (645, 37), (740, 37),
               (790, 45), (825, 45)], 13,
              "Steep climbs need a run-up; keep to the narrow ridge", "forest")
    L.road = 7.0
    for dz in (195, 395, 645):
        L.speeds(dz - 60, dz + 10, 16)
    L.coins(40, 100, 150, 230, 330, 440, 500, 560, 620, 700, 780)
    L.coins(280, offset=-10)
    L.box(690)

    def ridge():
        m = (L.gz > L.z0 + 660) & (L.gz < L.z0 + 740)
        side = smoothstep(3.5, 9, L.dist)
        L.h -= 9 * m * side
        L.surface[m & (side > 0.3) & (L.dist < 30)] = PAINT["rock"]
    L.cuts.append(ridge)
    L.obstacle("rock", 300, 6, [2.5, 1.8, 2.2])
    L.paint_disc(330, 10, "mud")
    L.paint_stretch(170, 200, 5, "gravel")
    return L, L.build(hills=6.0, rocks=80)


def level9():
    L = Level(9, 260, 940, 99, [0, 0, 30, 0, 30, 0, -30, 0, -35, -35],
              [(0, 0), (60, 0), (120, 8), (160, 8), (195, 18), (250, 18), (300, 24), (340, 24),
               (375, 34), (440, 34), (490, 40), (540, 40), (575, 51), (640, 51), (700, 58),
               (780, 66), (865, 66)], 10,
              "Pick your line between the rocks and over the logs", "mountain")
    L.road = 9.0
    for dz in (195, 375, 575):
        L.speeds(dz - 60, dz + 10, 15)
    for dz in range(70, 830, 30):
        if any(c - 70 < dz < c + 40 for c in (195, 375, 575)):
            continue
        off = float(L.rng.choice([-1, 1]) * L.rng.uniform(2.0, 3.0))
        L.obstacle("rock", float(dz), off, [1.4, 1.0, 1.3])
    for dz in (140, 270, 470, 660, 800):
        L.log(dz)
    L.paint_stretch(300, 340, 5.5, "gravel")
    L.paint_stretch(480, 540, 5.5, "rock")
    for dz in range(50, 840, 60):
        L.coins(float(dz) + 12)
    L.box(400, offset=10)
    L.box(700, offset=-10)
    return L, L.build(hills=7.0, rocks=90)


def level10():
    L = Level(10, 260, 1000, 1010, [0, 0, 0, 0, -30, -30, 0, 30, 30, 0, -30, 10, 45, 45],
              [(0, 0), (50, 0), (80, 5), (110, 2), (150, 8), (265, 8), (330, 22), (370, 22),
               (405, 32), (470, 32), (500, 22), (580, 22), (615, 32), (650, 32), (700, 44),
               (740, 44), (780, 56), (830, 56), (870, 68), (925, 68)], 12,
              "The long run: everything at once", "mountain")
    # Along the way: mud, a jump, a ford, a bridge, steep pitches, rocks, logs and crates.
    L.paint_disc(90, 12, "mud")
    L.jump(175)
    fz = 240
    L.ford(fz)
    bz = 522
    L.bridge(bz, 22)
    for dz in (405, 615, 740, 830):
        L.speeds(dz - 60, dz + 10, 16)
    L.paint_disc(470, 12, "mud")
    for dz in np.arange(700, 760, 25):
        L.obstacle("rock", float(dz), 3.0 if int(dz / 25) % 2 else -3.0, [1.4, 1.0, 1.3])
    L.log(330)
    L.log(815)
    for i in range(3):
        L.obstacle("crate", 556 + i * 6, -2.5 + i * 3, [1.2, 1.2, 1.2])
    L.paint_stretch(650, 690, 5, "gravel")
    for dz in range(60, 900, 70):
        if not 165 < dz < 200:
            L.coins(float(dz))
    L.box(360, offset=12)
    L.box(655, offset=-10)
    L.box(880)
    return L, L.build(hills=7.0, rocks=90)


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def main(argv):
    force = "--force" in argv
    if len(LEVELS) != LEVEL_COUNT:
        raise SystemExit("the game table has %d levels and this tool makes %d: give each level its maker"
                         % (LEVEL_COUNT, len(LEVELS)))
    wanted = {int(a) for a in argv if a.isdigit()} or set(range(1, LEVEL_COUNT + 1))
    for n, make in enumerate(LEVELS, start=1):
        if n not in wanted:
            continue
        path = os.path.join(OUT, "level_%d.json" % n)
        if os.path.exists(path) and not force:
            print("level %2d: %s exists, left as it is (--force to write it again)" % (n, path))
            continue
        L, (doc, img) = make()
        L.write(doc, img)
        r = np.array(doc["route"])
        length = float(np.sum(np.hypot(np.diff(r[:, 0]), np.diff(r[:, 1]))))
        print("level %2d: %4.0f x %4.0f m, route %5.0f m, %2d coins, %d boxes, %2d obstacles" % (
            n, L.width, L.length, length, len(doc.get("coins", [])), len(doc.get("boxes", [])),
            len(doc.get("obstacles", []))))


if __name__ == "__main__":
    main(sys.argv[1:])
