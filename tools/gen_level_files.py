#!/usr/bin/python3
"""Writes the first version of the ten level description files: assets/levels/level_N.json with
its height image (level_N_height.png, 16-bit grayscale, white = the file's "height" metres) and
its surface map (level_N_surface.png, painted in the surfaces' colours).

Once written, the files are the source: a designer edits the JSON and paints the images, and the
game reads them at load. This tool only makes the starting point, and it will not overwrite a
level file that exists unless asked to (--force). Needs Debian's python3-pil and python3-numpy:

    /usr/bin/python3 tools/gen_level_files.py [--force] [LEVEL ...]

Every level runs from near the -Z edge towards +Z, so that the level camera (behind the vehicle,
looking along +Z) always sees the vehicle from behind: the route never heads more than about 65
degrees away from +Z. The ground beside the route is kept below the camera's line of sight.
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
SAMPLES = 257

# Paint colours and how each surface drives (see TerrainSurfaces).
SURFACES = [
    dict(name="grass", paint=[86, 140, 58], grip=0.85, rolling=0.04, drag=0),
    dict(name="dirt", paint=[152, 112, 72], grip=1.0, rolling=0.02, drag=0),
    dict(name="mud", paint=[82, 58, 36], grip=0.45, rolling=0.35, drag=0.01),
    dict(name="rock", paint=[128, 126, 120], grip=1.1, rolling=0.015, drag=0),
    dict(name="gravel", paint=[176, 168, 150], grip=0.75, rolling=0.05, drag=0),
    dict(name="water", paint=[62, 108, 158], grip=0.7, rolling=0.06, drag=0.02),
]
PAINT = {s["name"]: i for i, s in enumerate(SURFACES)}


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


class Level:
    def __init__(self, n, size, seed, hills, points, text):
        self.n, self.size, self.text = n, float(size), text
        self.rng = np.random.default_rng(seed)
        half = self.size / 2
        ax = np.linspace(-half, half, SAMPLES)
        self.gx, self.gz = np.meshgrid(ax, ax)  # row = z (row 0 at -Z), column = x
        self.h = self.natural(hills)
        self.surface = np.full(self.gx.shape, PAINT["grass"], dtype=np.uint8)
        self.route = self.densify(points)
        self.items = dict(coins=[], boxes=[], obstacles=[], bridges=[], fallZones=[], water=[])
        self.flat = []  # (s0, s1) stretches of the route held level (bridges)
        self.cuts = []  # functions applied to the ground after the route is laid
        self.paints = []  # surface patches, painted over the route's dirt

    # -- ground ----------------------------------------------------------------------------
    def natural(self, hills):
        h = np.zeros(self.gx.shape)
        for _ in range(6):
            k = self.rng.uniform(0.006, 0.02, 2)
            ph = self.rng.uniform(0, 2 * math.pi, 2)
            h += self.rng.uniform(0.4, 1.0) * np.sin(self.gx * k[0] + ph[0]) * np.cos(self.gz * k[1] + ph[1])
        # Well above 0: gorges and fords are cut below the route, and the image holds no negatives.
        return (h / 3.0 + 1.0) * hills + 24.0

    def add_hill(self, x, z, radius, height):
        d2 = (self.gx - x) ** 2 + (self.gz - z) ** 2
        self.h += height * np.exp(-d2 / (2 * radius * radius))

    # -- route -----------------------------------------------------------------------------
    def densify(self, pts, step=4.0):
        """Catmull-Rom through the control points (x, z, speed), one point every `step` metres."""
        P = [pts[0]] + list(pts) + [pts[-1]]
        out = []
        for i in range(1, len(P) - 2):
            p0, p1, p2, p3 = (np.array(P[j][:2], float) for j in (i - 1, i, i + 1, i + 2))
            seg = np.linalg.norm(p2 - p1)
            k = max(1, int(seg / step))
            for j in range(k):
                t = j / k
                q = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                           + (-p0 + 3 * p1 - 3 * p2 + p3) * t ** 3)
                v = P[i][2] + (P[i + 1][2] - P[i][2]) * t
                out.append([q[0], q[1], v])
        out.append(list(pts[-1]))
        r = np.array(out)
        s = np.concatenate([[0], np.cumsum(np.linalg.norm(np.diff(r[:, :2], axis=0), axis=1))])
        self.s = s
        return r

    def at(self, s):
        """Ground position and heading (degrees from +Z) at distance s along the route."""
        i = int(np.clip(np.searchsorted(self.s, s), 1, len(self.s) - 1))
        a, b = self.route[i - 1], self.route[i]
        t = (s - self.s[i - 1]) / max(1e-6, self.s[i] - self.s[i - 1])
        p = a[:2] + (b[:2] - a[:2]) * t
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        return float(p[0]), float(p[1]), yaw

    def side(self, s, offset):
        x, z, yaw = self.at(s)
        y = math.radians(yaw)
        return x + math.cos(y) * offset, z - math.sin(y) * offset

    def lay_route(self, width):
        """Flattens a driven way along the route into the ground and paints it dirt."""
        r = self.route
        dist = np.full(self.gx.shape, 1e9)
        prof_at = np.zeros(self.gx.shape)
        # The route's height profile: the natural ground under it, smoothed over about 60 m.
        raw = self.sample(r[:, 0], r[:, 1])
        k = 15
        pad = np.pad(raw, k, mode="edge")
        prof = np.convolve(pad, np.ones(2 * k + 1) / (2 * k + 1), mode="valid")
        for s0, s1 in self.flat:
            m = (self.s >= s0 - 20) & (self.s <= s1 + 20)
            prof[m] = prof[m].mean()
        for _ in range(2):
            pad = np.pad(prof, 4, mode="edge")
            prof = np.convolve(pad, np.ones(9) / 9, mode="valid")
        self.profile = prof
        for i in range(len(r) - 1):
            a, b = r[i, :2], r[i + 1, :2]
            ab = b - a
            L2 = max(1e-9, ab @ ab)
            t = np.clip(((self.gx - a[0]) * ab[0] + (self.gz - a[1]) * ab[1]) / L2, 0, 1)
            d = np.hypot(self.gx - (a[0] + ab[0] * t), self.gz - (a[1] + ab[1] * t))
            m = d < dist
            dist[m] = d[m]
            prof_at[m] = (prof[i] + (prof[i + 1] - prof[i]) * t)[m]
        self.dist, self.prof_at = dist, prof_at
        w = 1 - smoothstep(width / 2 + 2, width / 2 + 26, dist)
        self.h = self.h * (1 - w) + prof_at * w
        # Beside the route the ground stays below the camera's view of the vehicle.
        self.h = np.minimum(self.h, prof_at + 0.5 + np.maximum(0, dist - 6) * 0.35)
        self.surface[dist < width / 2] = PAINT["dirt"]
        self.surface[(dist >= width / 2) & (dist < width / 2 + 1.2) & (self.rng.random(dist.shape) < 0.5)] = PAINT["dirt"]

    def close_edges(self):
        """Steep hills all round: the land itself closes the level."""
        half = self.size / 2
        e = np.maximum(np.abs(self.gx), np.abs(self.gz))
        # The driven way itself never climbs the edge: its ends stay on their own ground.
        self.h += 30 * smoothstep(half - 28, half - 3, e) * smoothstep(12, 30, self.dist)
        slope = np.hypot(*np.gradient(self.h, self.size / (SAMPLES - 1)))
        self.surface[(slope > 0.55) & (self.surface == PAINT["grass"])] = PAINT["rock"]

    def sample(self, x, z):
        half = self.size / 2
        fx = np.clip((np.asarray(x) + half) / self.size * (SAMPLES - 1), 0, SAMPLES - 1.001)
        fz = np.clip((np.asarray(z) + half) / self.size * (SAMPLES - 1), 0, SAMPLES - 1.001)
        x0, z0 = fx.astype(int), fz.astype(int)
        tx, tz = fx - x0, fz - z0
        h = self.h
        a = h[z0, x0] * (1 - tx) + h[z0, x0 + 1] * tx
        c = h[z0 + 1, x0] * (1 - tx) + h[z0 + 1, x0 + 1] * tx
        return a * (1 - tz) + c * tz

    def paint_disc(self, x, z, radius, name, noise=0.25):
        self.paints.append(lambda: self._disc(x, z, radius, name, noise))

    def _disc(self, x, z, radius, name, noise):
        d = np.hypot(self.gx - x, self.gz - z) / radius
        d += (self.rng.random(d.shape) - 0.5) * noise
        self.surface[d < 1] = PAINT[name]

    def paint_stretch(self, s0, s1, half_width, name):
        self.paints.append(lambda: self._stretch(s0, s1, half_width, name))

    def _stretch(self, s0, s1, half_width, name):
        m = np.zeros(self.gx.shape, bool)
        for s in np.arange(s0, s1, 3.0):
            x, z, _ = self.at(s)
            m |= np.hypot(self.gx - x, self.gz - z) < half_width
        self.surface[m] = PAINT[name]

    # -- features (by distance along the route) ---------------------------------------------
    def coins(self, *ss, offset=0.0, lift=1.3):
        for s in ss:
            x, z = self.side(s, offset)
            self.items["coins"].append([round(x, 2), round(z, 2)] + ([lift] if lift != 1.3 else []))

    def box(self, s, offset=0.0):
        x, z = self.side(s, offset)
        self.items["boxes"].append([round(x, 2), round(z, 2)])

    def obstacle(self, kind, s, offset, size, yaw_off=0.0, pitch=0.0, lift=0.0):
        x, z = self.side(s, offset)
        _, _, yaw = self.at(s)
        o = dict(kind=kind, at=[round(x, 2), round(z, 2)], size=size, yaw=round(yaw + yaw_off, 1))
        if pitch:
            o["pitch"] = pitch
        if lift:
            o["lift"] = lift
        self.items["obstacles"].append(o)

    def bridge(self, s, length, width=8):
        """A plank bridge over a gorge across the whole level; the route must run along +Z here."""
        self.flat.append((s, s + length))

        def cut():
            x, z, yaw = self.at(s)
            top = float(self.sample(x, z))
            band = (self.gz > z + 1.0) & (self.gz < z + length - 1.0)
            edge = np.minimum(self.gz - (z + 1.0), (z + length - 1.0) - self.gz)
            floor = top - 14 + np.clip(5 - edge, 0, 5) * 0.0
            self.h = np.where(band, np.minimum(self.h, floor), self.h)
            self.surface[band] = PAINT["rock"]
            self.items["bridges"].append(dict(at=[round(x, 2), round(z, 2)], yaw=round(yaw, 1),
                                              length=length, width=width))
            self.items["fallZones"].append(dict(at=[0, round(top - 11, 2), round(z + length / 2, 2)],
                                                size=[self.size + 60, 4, length - 2]))
        self.cuts.append(cut)

    def ford(self, s, width=14, depth=0.7):
        """A shallow river across the whole level, forded by the route."""
        def cut():
            x, z, _ = self.at(s)
            bank = float(self.sample(x, z))
            d = np.abs(self.gz - z)
            bed = bank - depth * (1 - smoothstep(width / 2 - 3, width / 2 + 3, d))
            self.h = np.minimum(self.h, bed)
            wet = d < width / 2 - 1
            self.surface[wet] = PAINT["water"]
            self.surface[(d >= width / 2 - 1) & (d < width / 2 + 1.5)] = PAINT["gravel"]
            self.items["water"].append(dict(at=[0, round(z, 2)], size=[self.size, width - 2],
                                            level=round(bank - 0.25, 2)))
        self.cuts.append(cut)

    def ditch(self, s, length, depth):
        """A dip across the route after a ramp: the jump flies over it."""
        def cut():
            for t in np.arange(0, length, 2.0):
                x, z, _ = self.at(s + t)
                k = math.sin(math.pi * t / length)
                d = np.hypot(self.gx - x, self.gz - z)
                self.h -= depth * k * (1 - smoothstep(5, 10, d))
        self.cuts.append(cut)

    def ridge(self, s0, s1, drop=7):
        """The route runs along a narrow ridge: the ground falls away either side."""
        def cut():
            m = np.zeros(self.gx.shape)
            for s in np.arange(s0, s1, 3.0):
                x, z, _ = self.at(s)
                d = np.hypot(self.gx - x, self.gz - z)
                m = np.maximum(m, 1 - smoothstep(14, 28, d))
            side = smoothstep(3.5, 9, self.dist)
            self.h -= drop * m * side
            self.surface[(m > 0.5) & (side > 0.3)] = PAINT["rock"]
        self.cuts.append(cut)

    # -- scenery and output -----------------------------------------------------------------
    def scenery(self, trees, pines, bushes, stones):
        half = self.size / 2 - 8
        area = [-half, -half, half, half]
        out = []
        for kind, count, seed in (("tree", trees, 1), ("pine", pines, 2), ("bush", bushes, 3),
                                  ("stone", stones, 4)):
            if count:
                out.append(dict(kind=kind, area=area, count=count, seed=self.n * 10 + seed,
                                clearance=7 if kind != "stone" else 5))
        return out

    def build(self, width, scenery, finish_s=None):
        self.lay_route(width)
        for c in self.cuts + self.paints:
            c()
        self.close_edges()
        end = self.s[-1] if finish_s is None else finish_s
        sx, sz, syaw = self.at(0)
        fx, fz, fyaw = self.at(end)
        pts = [[round(float(p[0]), 2), round(float(p[1]), 2), round(float(p[2]), 1)]
               for p, s in zip(self.route, self.s) if s <= end + 1e-6]
        if math.hypot(pts[-1][0] - fx, pts[-1][1] - fz) > 0.5:
            pts.append([round(fx, 2), round(fz, 2), pts[-1][2]])
        doc = {
            "comment": "Level %d. Positions are ground metres [x, z] (y comes from the heightmap); "
                       "route points are [x, z, target speed m/s]. First written by "
                       "tools/gen_level_files.py; edit freely." % self.n,
            "text": self.text,
            "terrain": {"heightmap": "level_%d_height.png" % self.n,
                        "surfacemap": "level_%d_surface.png" % self.n,
                        "size": self.size, "height": 0.0},
            "surfaces": SURFACES,
            "start": {"at": [round(sx, 2), round(sz, 2)], "yaw": round(syaw, 1)},
            "route": pts,
            "finish": {"at": [round(fx, 2), round(fz, 2)], "yaw": round(fyaw, 1), "width": 14},
        }
        for k, v in self.items.items():
            if v:
                doc[k] = v
        doc["scenery"] = scenery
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


def serpentine(z0, z1, amp, waves, x0=0.0, speed=14, n=None, phase=0.0):
    n = n or int(waves * 8) + 2
    pts = []
    for i in range(n):
        t = i / (n - 1)
        pts.append((x0 + amp * math.sin(phase + t * waves * 2 * math.pi), z0 + (z1 - z0) * t, speed))
    return pts


# ------------------------------------------------------------------------------------------
# Features are placed by share of the route's length (F), so that a longer route keeps them
# spread out the same way.
def pts_scaled(pts, sz, sx=1.0):
    return [(x * sx, z * sz, v) for x, z, v in pts]


def level1():
    L = Level(1, 700, 11, 3.0, serpentine(-315, 305, 60, 2.0, speed=16),
              "Gas to go, brake to slow down: reach the finish")
    F = L.s[-1]
    L.coins(*(F * f for f in (0.08, 0.14, 0.2, 0.32, 0.45, 0.58, 0.7, 0.82)))
    L.coins(F * 0.38, offset=7)
    L.box(F * 0.62)
    L.obstacle("rock", F * 0.25, 9, [2.2, 1.6, 2.0])
    L.obstacle("rock", F * 0.66, -10, [3.0, 2.2, 2.6])
    L.paint_stretch(F * 0.5, F * 0.56, 5, "gravel")
    return L, L.build(8, L.scenery(140, 60, 130, 70))


def level2():
    pts = [(0, -180, 14), (-30, -120, 12), (30, -60, 10), (-35, 0, 10), (35, 60, 10), (-25, 120, 12), (0, 175, 14)]
    L = Level(2, 700, 22, 4.0, pts_scaled(pts, 1.7, 2.0), "Steer through the bends")
    F = L.s[-1]
    for f in np.arange(0.06, 0.95, 0.09):
        L.coins(F * f)
    L.coins(F * 0.45, offset=-8)
    L.box(F * 0.6, offset=7)
    for f, o in ((0.18, 8), (0.35, -9), (0.7, 8)):
        L.obstacle("rock", F * f, o, [2.0, 1.5, 1.8])
    L.obstacle("log", F * 0.8, 0, [6.0, 0.45, 0.45], yaw_off=90)
    return L, L.build(8, L.scenery(170, 80, 130, 80))


def level3():
    pts = [(0, -270, 14), (-30, -190, 12), (0, -100, 10), (0, -40, 8), (0, 20, 8), (30, 100, 12), (-20, 180, 12), (0, 265, 14)]
    L = Level(3, 700, 33, 3.5, pts_scaled(pts, 1.1, 3.0), "Nudge the barrier to open the bridge")
    F = L.s[-1]
    bs = float(np.interp(-25 * 1.1, L.route[:, 1], L.s))
    L.bridge(bs, 22)
    L.coins(F * 0.06, F * 0.15, F * 0.28, bs + 11, bs + 45, bs + 100, bs + 160, bs + 220)
    L.box(bs - 60, offset=8)
    L.obstacle("crate", bs + 70, 3, [1.2, 1.2, 1.2])
    L.obstacle("crate", bs + 72, -2, [1.2, 1.2, 1.2])
    return L, L.build(8, L.scenery(160, 90, 120, 70))


def level4():
    L = Level(4, 700, 44, 4.0, serpentine(-310, 300, 75, 3.0, speed=12), "Mud holds you back: keep the power on")
    F = L.s[-1]
    for f, r in ((0.2, 14), (0.45, 18), (0.7, 16)):
        x, z, _ = L.at(F * f)
        L.paint_disc(x, z, r, "mud")
    L.coins(*(F * f for f in (0.08, 0.16, 0.28, 0.45, 0.55, 0.7, 0.8, 0.9)))
    L.coins(F * 0.45, offset=12)
    L.box(F * 0.56, offset=-10)
    L.obstacle("log", F * 0.33, 0, [6.0, 0.4, 0.4], yaw_off=90)
    return L, L.build(8, L.scenery(180, 80, 150, 80))


def level5():
    L = Level(5, 700, 55, 3.0, serpentine(-310, 300, 80, 2.5, speed=16), "Hit the ramp at speed and fly over the ditch")
    F = L.s[-1]
    # Jumps where the way runs straight, half way between bends.
    for z in (-310 + 610 * 2 / 5, -310 + 610 * 4 / 5):
        s0 = float(np.interp(z - 12, L.route[:, 1], L.s))
        L.obstacle("ramp", s0, 0, [5.0, 0.5, 7.0], pitch=9)
        L.ditch(s0 + 4, 14, 1.2)
        L.coins(s0 + 12, lift=4.0)
    L.coins(*(F * f for f in (0.08, 0.16, 0.45, 0.55, 0.8, 0.9)))
    L.box(F * 0.42, offset=9)
    L.obstacle("rock", F * 0.14, 7, [2.0, 1.6, 2.0])
    return L, L.build(8, L.scenery(170, 100, 140, 80))


def level6():
    pts = [(0, -290, 14), (-40, -210, 12), (15, -120, 10), (0, -30, 8), (0, 20, 8), (-35, 110, 12), (20, 200, 12), (0, 285, 14)]
    L = Level(6, 720, 66, 4.0, pts_scaled(pts, 1.1, 3.2), "Wade through the ford: water slows you down")
    F = L.s[-1]
    fs = float(np.interp(0, L.route[:, 1], L.s))
    L.ford(fs)
    L.coins(F * 0.08, F * 0.2, F * 0.33, fs - 4, fs + 4, fs + 80, fs + 150, fs + 230)
    L.coins(fs + 40, offset=10)
    L.box(fs - 70, offset=-9)
    L.obstacle("barrel", fs + 50, 3.5, [0.8, 1.1, 0.8])
    L.obstacle("barrel", fs + 58, -3.5, [0.8, 1.1, 0.8])
    return L, L.build(8, L.scenery(180, 110, 130, 90))


def level7():
    pts = [(0, -300, 14), (45, -220, 10), (-40, -140, 10), (0, -70, 8), (0, -20, 8), (0, 20, 8), (-45, 110, 10), (40, 200, 10), (0, 295, 14)]
    L = Level(7, 740, 77, 5.0, pts_scaled(pts, 1.1, 2.5), "Another bridge, another barrier, and crates in the way")
    F = L.s[-1]
    bs = float(np.interp(-15 * 1.1, L.route[:, 1], L.s))
    L.bridge(bs, 24)
    for f in (0.1, 0.22, 0.34):
        x, z, _ = L.at(F * f)
        L.paint_disc(x, z, 11, "mud")
    for i in range(4):
        L.obstacle("crate", bs + 60 + i * 7, (-3.0, 2.5, -1.0, 3.5)[i], [1.2, 1.2, 1.2])
    L.coins(F * 0.07, F * 0.18, F * 0.3, bs + 12, bs + 90, bs + 160, bs + 230)
    L.coins(bs - 80, offset=9)
    L.box(bs + 200, offset=-8)
    return L, L.build(8, L.scenery(190, 110, 140, 90))


def level8():
    L = Level(8, 760, 88, 4.0, serpentine(-340, 330, 90, 3.0, speed=12), "Steep climbs need a run-up; keep to the narrow ridge")
    F = L.s[-1]
    for f, hgt in ((0.22, 16), (0.58, 20)):
        x, z, _ = L.at(F * f)
        L.add_hill(x, z, 32, hgt)
    L.ridge(F * 0.7, F * 0.82)
    L.coins(*(F * f for f in (0.08, 0.16, 0.22, 0.32, 0.42, 0.58, 0.66, 0.75, 0.88)))
    L.coins(F * 0.42, offset=-11)
    L.box(F * 0.78)
    L.obstacle("rock", F * 0.4, 6, [2.5, 1.8, 2.2])
    L.paint_stretch(F * 0.19, F * 0.25, 5, "gravel")
    return L, L.build(7, L.scenery(200, 130, 130, 100))


def level9():
    L = Level(9, 780, 99, 5.0, serpentine(-350, 340, 80, 3.5, speed=10), "Pick your line between the rocks and over the logs")
    F = L.s[-1]
    rng = np.random.default_rng(9)
    for s in np.arange(60, F - 40, 24):
        off = float(rng.choice([-1, 1]) * rng.uniform(1.8, 3.0))
        L.obstacle("rock", float(s), off, [1.6, 1.2, 1.5])
    for f in (0.25, 0.6):
        L.obstacle("log", F * f + 12, 0, [7.0, 0.42, 0.42], yaw_off=90)
    L.paint_stretch(F * 0.35, F * 0.5, 5, "gravel")
    L.paint_stretch(F * 0.65, F * 0.75, 5, "rock")
    for s in np.arange(40, F - 30, 55):
        L.coins(float(s) + 12)
    L.box(F * 0.4, offset=10)
    L.box(F * 0.8, offset=-10)
    return L, L.build(9, L.scenery(220, 130, 150, 140))


def level10():
    L = Level(10, 800, 1010, 5.0, serpentine(-360, 350, 110, 4.5, speed=12, n=56), "The long run: everything at once")
    F = L.s[-1]
    # Along the way: mud, a jump, a ford, a climb, rocks, logs and crates.
    for f in (0.1, 0.42, 0.75):
        x, z, _ = L.at(F * f)
        L.paint_disc(x, z, 14, "mud")
    # The jump where the way runs straight: half way between two bends.
    s0 = float(np.interp(-360 + 710 * 2 / 9 - 12, L.route[:, 1], L.s))
    L.obstacle("ramp", s0, 0, [5.0, 0.5, 7.0], pitch=9)
    L.ditch(s0 + 4, 14, 1.2)
    L.coins(s0 + 12, lift=4.0)
    x, z, _ = L.at(F * 0.55)
    L.add_hill(x, z, 35, 18)
    for s in np.arange(F * 0.6, F * 0.68, 25):
        L.obstacle("rock", float(s), 3.0 if int(s / 25) % 2 else -3.0, [1.6, 1.2, 1.5])
    L.obstacle("log", F * 0.32, 0, [7.0, 0.42, 0.42], yaw_off=90)
    L.obstacle("log", F * 0.85, 0, [7.0, 0.42, 0.42], yaw_off=90)
    for i in range(3):
        L.obstacle("crate", F * 0.9 + i * 6, -2.5 + i * 3, [1.2, 1.2, 1.2])
    L.paint_stretch(F * 0.78, F * 0.83, 5, "gravel")
    for s in np.arange(60, F - 30, 80):
        if not s0 - 8 < s < s0 + 28:
            L.coins(float(s))
    L.box(F * 0.35, offset=12)
    L.box(F * 0.7, offset=-12)
    L.box(F * 0.95)
    return L, L.build(8, L.scenery(300, 160, 180, 140))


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
        print("level %2d: %4.0f m across, route %5.0f m, %2d coins, %d boxes, %2d obstacles" % (
            n, L.size, length, len(doc.get("coins", [])), len(doc.get("boxes", [])),
            len(doc.get("obstacles", []))))


if __name__ == "__main__":
    main(sys.argv[1:])
