#!/usr/bin/python3
"""Draws the first version of the game's pictures into assets/images/ (PNG).

Run from anywhere: /usr/bin/python3 tools/gen_art.py (Debian's Python, where python3-pil lives) [OUTDIR]; commit the PNGs it writes. After that the
PNGs are the source: edit them in any paint program; run this again only to start over.
Needs Debian's python3-pil and python3-numpy. Output is the same on every run (fixed seeds).

  terrain/   dirt grass mud rock gravel sand water, and the biomes' longgrass scrub dust redrock
             needles snow scree: 256x256, tiling without seams (periodic noise)
  paints/    body paints per vehicle: stock, camo, stripe, flame, plus extra designs
  rims/      rim designs (stock chrome gold black spoke)
  flags/     a dozen flags of our own
  avatars/   six profile pictures
  ui/        coin, coin box, icons, button and panel backgrounds (nine-slice), logo, window icon
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_vehicles import STOCK_PAINT  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "images")


def save(img, rel):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


# ---------- periodic noise: filtered white noise through the FFT tiles by construction ----------
def noise(size, seed, beta=2.0, lo=1.0):
    rng = np.random.default_rng(seed)
    white = rng.standard_normal((size, size))
    f = np.fft.fftfreq(size) * size
    fx, fy = np.meshgrid(f, f)
    r = np.sqrt(fx * fx + fy * fy)
    r[0, 0] = 1
    amp = 1.0 / np.maximum(r, lo) ** (beta / 2)
    amp[0, 0] = 0
    n = np.real(np.fft.ifft2(np.fft.fft2(white) * amp))
    n -= n.min()
    return n / max(n.max(), 1e-9)


def colorize(n, stops):
    """Maps a 0..1 field through colour stops [(t, (r, g, b)), ...] to an RGB array."""
    ts = np.array([s[0] for s in stops])
    cs = np.array([s[1] for s in stops], dtype=float)
    out = np.zeros(n.shape + (3,))
    for c in range(3):
        out[..., c] = np.interp(n, ts, cs[:, c])
    return out


def rgb(a):
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGB")


# ---------- terrain surfaces ----------
def terrain():
    S = 256
    big, mid, fine = noise(S, 1, 3.0), noise(S, 2, 1.6), noise(S, 3, 0.6)
    surfaces = {
        "dirt": (0.55 * big + 0.3 * mid + 0.15 * fine,
                 [(0, (92, 64, 40)), (0.5, (130, 94, 60)), (1, (160, 122, 84))]),
        "grass": (0.35 * big + 0.25 * mid + 0.4 * noise(S, 4, 0.3),
                  [(0, (48, 82, 30)), (0.45, (74, 118, 42)), (0.8, (104, 146, 58)), (1, (140, 160, 70))]),
        "mud": (0.6 * noise(S, 5, 3.4) + 0.4 * mid,
                [(0, (50, 36, 24)), (0.55, (78, 58, 38)), (0.7, (92, 72, 50)), (1, (70, 60, 50))]),
        "rock": (0.5 * noise(S, 6, 2.6) + 0.3 * noise(S, 7, 1.2) + 0.2 * fine,
                 [(0, (70, 70, 72)), (0.5, (118, 116, 112)), (1, (170, 166, 158))]),
        "sand": (0.3 * big + 0.2 * mid + 0.5 * noise(S, 8, 0.2),
                 [(0, (186, 160, 112)), (0.5, (214, 190, 138)), (1, (236, 216, 168))]),
        "water": (0.6 * noise(S, 11, 2.8) + 0.4 * noise(S, 12, 1.0),
                  [(0, (34, 70, 96)), (0.5, (56, 104, 138)), (0.85, (84, 136, 168)), (1, (150, 190, 210))]),
        # The biomes' own ground: long meadow grass, dry canyon scrub, dust and red rock, the
        # forest's needle floor, and the mountain's snow and scree.
        "longgrass": (0.3 * big + 0.2 * mid + 0.5 * noise(S, 21, 0.15),
                      [(0, (40, 70, 24)), (0.4, (66, 108, 36)), (0.75, (98, 140, 52)), (1, (150, 166, 78))]),
        "scrub": (0.35 * big + 0.25 * mid + 0.4 * noise(S, 22, 0.3),
                  [(0, (120, 96, 60)), (0.45, (164, 136, 88)), (0.7, (150, 140, 84)), (1, (196, 176, 128))]),
        "dust": (0.5 * big + 0.3 * mid + 0.2 * fine,
                 [(0, (150, 98, 62)), (0.5, (186, 128, 84)), (1, (214, 160, 112))]),
        "redrock": (0.5 * noise(S, 23, 2.6) + 0.3 * noise(S, 24, 1.2) + 0.2 * fine,
                    [(0, (110, 56, 36)), (0.45, (158, 84, 52)), (0.75, (186, 112, 72)), (1, (208, 150, 104))]),
        "needles": (0.4 * big + 0.3 * noise(S, 25, 0.8) + 0.3 * noise(S, 26, 0.2),
                    [(0, (48, 36, 24)), (0.45, (86, 62, 38)), (0.7, (108, 82, 46)), (1, (70, 86, 44))]),
        "snow": (0.5 * big + 0.3 * mid + 0.2 * noise(S, 27, 0.4),
                 [(0, (196, 204, 220)), (0.5, (226, 232, 242)), (1, (250, 252, 255))]),
        "scree": (0.4 * noise(S, 28, 2.0) + 0.6 * noise(S, 29, 0.5),
                  [(0, (84, 80, 82)), (0.5, (122, 116, 114)), (0.8, (150, 144, 138)), (1, (196, 196, 200))]),
    }
    for name, (n, stops) in surfaces.items():
        a = colorize(n, stops)
        if name in ("rock", "redrock"):  # cracks: thin dark lines where a ridged field crosses zero
            ridge = np.abs(noise(S, 9, 2.2) - 0.5)
            a *= np.where(ridge < 0.02, 0.6, 1.0)[..., None]
        if name == "redrock":  # bands of the canyon's layers, periodic in the tile
            y = np.arange(S)[:, None] + 5 * big
            a *= (0.9 + 0.1 * np.sin(y * 2 * math.pi * 6 / S))[..., None]
        if name == "sand":  # wind ripples, periodic in the tile
            y = np.arange(S)[:, None] + 6 * big
            a *= (0.93 + 0.07 * np.sin(y * 2 * math.pi * 24 / S))[..., None]
        if name == "water":  # small ripples, periodic in the tile
            y = np.arange(S)[:, None] + 10 * noise(S, 13, 2.4)
            a *= (0.94 + 0.06 * np.sin(y * 2 * math.pi * 16 / S))[..., None]
        save(rgb(a), f"terrain/{name}.png")
    # Gravel: round stones on dirt, wrapped at the edges so that the tile repeats.
    rng = np.random.default_rng(10)
    img = rgb(colorize(0.5 * big + 0.5 * fine, [(0, (96, 86, 74)), (1, (130, 118, 100))]))
    d = ImageDraw.Draw(img)
    for _ in range(700):
        x, y, r = rng.uniform(0, S), rng.uniform(0, S), rng.uniform(2, 6)
        g = int(rng.uniform(90, 185))
        c = (g, int(g * 0.96), int(g * 0.9))
        for ox in (-S, 0, S):
            for oy in (-S, 0, S):
                d.ellipse([x + ox - r, y + oy - r * 0.8, x + ox + r, y + oy + r * 0.8], fill=c,
                          outline=(g // 2, g // 2, g // 2))
    save(img, "terrain/gravel.png")


# ---------- body paints ----------
# Each vehicle's stock paint, in the game table's order, as tools/gen_vehicles.py gives it.
STOCK = [tuple(int(c * 255 + 0.5) for c in paint) for paint in STOCK_PAINT]


def flake(S, base, seed):
    """A metallic paint: the base colour with a fine flake and a soft top-to-bottom sheen."""
    n = noise(S, seed, 0.1)
    sheen = np.linspace(1.12, 0.85, S)[:, None]
    a = np.array(base, dtype=float)[None, None, :] * (sheen * (0.94 + 0.12 * n))[..., None]
    return a


def paints():
    S = 256
    for k, base in enumerate(STOCK, 1):
        save(rgb(flake(S, base, 20 + k)), f"paints/body{k}_stock.png")
        # Camouflage: three greens and a brown in blobs, each vehicle a different pattern.
        n1, n2 = noise(S, 30 + k, 3.2), noise(S, 40 + k, 3.2)
        a = np.zeros((S, S, 3))
        a[:] = (88, 104, 60)
        a[n1 > 0.55] = (54, 66, 38)
        a[n2 > 0.6] = (120, 98, 62)
        a[(n1 < 0.35) & (n2 < 0.45)] = (28, 34, 22)
        save(rgb(a), f"paints/body{k}_camo.png")
        # Two racing stripes down the middle over the stock colour.
        img = rgb(flake(S, base, 50 + k))
        d = ImageDraw.Draw(img)
        w = 18 + 4 * k
        for x0 in (S // 2 - w - 6, S // 2 + 6):
            d.rectangle([x0, 0, x0 + w, S], fill=(245, 245, 245))
        d.rectangle([S // 2 - w - 10, 0, S // 2 - w - 7, S], fill=(20, 20, 24))
        d.rectangle([S // 2 + w + 7, 0, S // 2 + w + 10, S], fill=(20, 20, 24))
        save(img, f"paints/body{k}_stripe.png")
        # Flames licking back from the front over a dark body.
        yy, xx = np.mgrid[0:S, 0:S] / S
        wob = noise(S, 60 + k, 2.0)
        tongue = (0.55 + 0.25 * np.sin(xx * 2 * math.pi * (5 + k)) + 0.25 * (wob - 0.5)) - yy
        a = np.array(flake(S, (24, 22, 26), 70 + k))
        heat = np.clip(tongue * 4, 0, 1)[..., None]
        fire = colorize(np.clip(tongue * 3, 0, 1), [(0, (200, 30, 10)), (0.5, (245, 120, 20)), (1, (255, 230, 90))])
        a = np.where(heat > 0, fire * np.maximum(heat, 0.8) + a * (1 - heat) * 0.2, a)
        save(rgb(a), f"paints/body{k}_flame.png")
    # Extra designs for future paint lists: two-tone, rust, mud-splattered, carbon weave.
    a = flake(S, (230, 230, 226), 80)
    a[S // 2:] = flake(S, (40, 44, 56), 81)[S // 2:]
    a[S // 2 - 3:S // 2 + 3] = (200, 40, 30)
    save(rgb(a), "paints/twotone.png")
    r = noise(S, 82, 2.4)
    a = np.where((r > 0.52)[..., None], colorize(noise(S, 83, 0.8), [(0, (110, 50, 20)), (1, (170, 90, 40))]),
                 flake(S, (70, 110, 140), 84))
    save(rgb(a), "paints/rust.png")
    m = noise(S, 85, 2.8)
    a = flake(S, (200, 200, 196), 86)
    splat = np.clip((m - 0.5) * 6, 0, 1)[..., None] * np.linspace(0.3, 1, S)[:, None, None]
    save(rgb(a * (1 - splat) + np.array((84, 62, 40)) * splat), "paints/mud.png")
    yy, xx = np.mgrid[0:S, 0:S]
    weave = ((xx // 8 + yy // 8) % 2 == 0)
    shade = np.where(weave, 0.6 + 0.4 * ((yy % 8) / 8), 0.6 + 0.4 * ((xx % 8) / 8))
    save(rgb(np.stack([shade * 48, shade * 50, shade * 56], -1)), "paints/carbon.png")


# ---------- rims ----------
def rims():
    S = 128
    designs = {"stock": ((140, 140, 148), 5, "solid"), "chrome": ((230, 234, 242), 6, "spokes"),
               "gold": ((242, 190, 50), 8, "spokes"), "black": ((30, 30, 34), 5, "holes"),
               "spoke": ((200, 60, 40), 12, "spokes")}
    for name, (c, n, kind) in designs.items():
        img = Image.new("RGB", (S, S), tuple(int(v * 0.55) for v in c))
        d = ImageDraw.Draw(img)
        m = S / 2
        d.ellipse([4, 4, S - 4, S - 4], fill=c, outline=tuple(int(v * 0.4) for v in c), width=5)
        hole = tuple(int(v * 0.25) for v in c)
        for i in range(n):
            a = 2 * math.pi * i / n
            if kind == "spokes":
                x, y = m + math.cos(a) * 48, m + math.sin(a) * 48
                d.line([m, m, x, y], fill=tuple(min(255, int(v * 1.1)) for v in c), width=max(4, 40 // n))
            else:
                r = 12 if kind == "holes" else 9
                x, y = m + math.cos(a) * 34, m + math.sin(a) * 34
                d.ellipse([x - r, y - r, x + r, y + r], fill=hole)
        d.ellipse([m - 12, m - 12, m + 12, m + 12], fill=tuple(int(v * 0.7) for v in c), outline=hole, width=2)
        save(img, f"rims/{name}.png")


# ---------- flags ----------
def star(d, cx, cy, r, fill):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.42
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(pts, fill=fill)


def flags():
    W, H = 192, 128
    def new(c):
        img = Image.new("RGB", (W, H), c)
        return img, ImageDraw.Draw(img)
    out = {}
    img, d = new((242, 242, 240)); d.rectangle([0, H - 14, W, H], fill=(200, 200, 204)); out["plain"] = img
    img, d = new((245, 245, 245))
    for y in range(0, H, 16):
        for x in range(0, W, 16):
            if (x // 16 + y // 16) % 2: d.rectangle([x, y, x + 15, y + 15], fill=(15, 15, 15))
    out["checker"] = img
    img, d = new((240, 110, 30))
    for i in range(16):
        a = 2 * math.pi * i / 16
        d.polygon([(W / 2, H / 2), (W / 2 + math.cos(a) * 200, H / 2 + math.sin(a) * 200),
                   (W / 2 + math.cos(a + 0.2) * 200, H / 2 + math.sin(a + 0.2) * 200)], fill=(250, 170, 40))
    d.ellipse([W / 2 - 28, H / 2 - 28, W / 2 + 28, H / 2 + 28], fill=(255, 220, 60)); out["sun"] = img
    img, d = new((25, 110, 210))
    for y in (40, 70, 100):
        d.line([(x, y + 8 * math.sin(x / 12)) for x in range(0, W + 1, 4)], fill=(230, 240, 255), width=6)
    out["sea"] = img
    img, d = new((230, 215, 80))
    for i, x in enumerate(range(20, W, 38)):
        d.polygon([(x, 20 + (i % 2) * 10), (x - 22, 110), (x + 22, 110)], fill=(30, 110, 45))
        d.rectangle([x - 3, 110, x + 3, 122], fill=(90, 60, 30))
    out["forest"] = img
    img, d = new((20, 20, 24))
    d.ellipse([66, 18, 126, 80], fill=(236, 236, 230))
    d.rectangle([80, 70, 112, 96], fill=(236, 236, 230))
    d.ellipse([78, 40, 92, 56], fill=(20, 20, 24)); d.ellipse([100, 40, 114, 56], fill=(20, 20, 24))
    for x in range(84, 112, 7): d.line([x, 82, x, 96], fill=(20, 20, 24), width=2)
    d.line([40, 100, 152, 124], fill=(236, 236, 230), width=8); d.line([40, 124, 152, 100], fill=(236, 236, 230), width=8)
    out["skull"] = img
    img, d = new((30, 30, 40))
    d.polygon([(20, 120), (40, 40), (60, 90), (85, 10), (110, 80), (130, 30), (160, 120)], fill=(235, 80, 20))
    d.polygon([(50, 120), (68, 70), (85, 100), (105, 55), (125, 120)], fill=(255, 200, 40))
    out["flame"] = img
    img, d = new((30, 40, 120))
    rng = np.random.default_rng(12)
    for _ in range(9): star(d, rng.uniform(15, W - 15), rng.uniform(15, H - 15), rng.uniform(8, 16), (250, 240, 200))
    out["stars"] = img
    img, d = new((20, 150, 140))
    for i in range(1, 8, 2):  # slanted orange bars on teal
        x = i * W / 8
        d.polygon([(x, 0), (x + W / 8, 0), (x + W / 8 - 30, H), (x - 30, H)], fill=(245, 140, 30))
    out["stripes"] = img
    img, d = new((250, 200, 30))
    d.polygon([(96, 14), (150, 64), (96, 114), (42, 64)], fill=(30, 30, 30))
    d.polygon([(96, 34), (130, 64), (96, 94), (62, 64)], fill=(250, 200, 30))
    out["diamond"] = img
    img, d = new((120, 40, 140))
    d.polygon([(0, 0), (W, H), (0, H)], fill=(40, 180, 170))
    star(d, 60, 84, 26, (255, 255, 255))
    out["split"] = img
    img, d = new((80, 160, 60))
    d.ellipse([56, 24, 136, 104], fill=(250, 250, 250))
    d.polygon([(96, 36), (118, 92), (74, 92)], fill=(120, 80, 40))
    d.polygon([(96, 36), (106, 60), (86, 60)], fill=(250, 250, 250))
    out["peak"] = img
    for name, img in out.items():
        save(img, f"flags/{name}.png")


# ---------- avatars ----------
def avatars():
    S = 128
    looks = [((70, 140, 220), (240, 200, 160), (60, 40, 30), "cap"), ((230, 110, 60), (200, 150, 110), (20, 20, 20), "curly"),
             ((90, 180, 110), (250, 215, 180), (220, 180, 60), "long"), ((150, 90, 200), (140, 95, 65), (30, 20, 15), "bald"),
             ((230, 190, 60), (230, 180, 140), (140, 60, 30), "helmet"), ((60, 60, 70), (210, 160, 120), (230, 230, 230), "beard")]
    for i, (bg, skin, hair, style) in enumerate(looks, 1):
        img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse([2, 2, S - 2, S - 2], fill=bg + (255,))
        d.pieslice([22, 88, 106, 170], 180, 360, fill=tuple(int(v * 0.6) for v in bg) + (255,))
        if style == "long": d.rounded_rectangle([30, 30, 98, 104], 20, fill=hair + (255,))
        d.ellipse([36, 30, 92, 94], fill=skin + (255,))
        if style == "cap":
            d.pieslice([34, 22, 94, 70], 180, 360, fill=(200, 40, 40, 255)); d.rectangle([60, 42, 104, 48], fill=(160, 30, 30, 255))
        elif style == "curly":
            for x in range(38, 92, 10): d.ellipse([x - 7, 22, x + 7, 40], fill=hair + (255,))
        elif style in ("long",):
            d.pieslice([34, 26, 94, 76], 180, 360, fill=hair + (255,))
        elif style == "helmet":
            d.pieslice([30, 18, 98, 82], 180, 360, fill=(245, 245, 245, 255)); d.rectangle([30, 48, 98, 52], fill=(30, 30, 30, 255))
        elif style == "beard":
            d.chord([38, 56, 90, 100], 0, 180, fill=hair + (255,)); d.pieslice([36, 26, 92, 66], 180, 360, fill=hair + (255,))
        d.ellipse([50, 56, 57, 63], fill=(30, 30, 30, 255)); d.ellipse([71, 56, 78, 63], fill=(30, 30, 30, 255))
        if style != "beard": d.arc([52, 66, 76, 84], 20, 160, fill=(120, 50, 40, 255), width=3)
        save(img, f"avatars/avatar{i}.png")


# ---------- UI ----------
def coin(S=64):
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([2, 2, S - 2, S - 2], fill=(200, 140, 20, 255))
    d.ellipse([6, 6, S - 6, S - 6], fill=(250, 200, 50, 255))
    d.ellipse([12, 12, S - 12, S - 12], outline=(200, 140, 20, 255), width=3)
    star(d, S / 2, S / 2 + 1, S * 0.22, (255, 235, 140, 255))
    d.arc([8, 8, S - 8, S - 8], 200, 250, fill=(255, 250, 220, 255), width=3)
    return img


def icon(name, S=64):
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w = (255, 255, 255, 255)
    if name.startswith("music"):
        d.ellipse([12, 40, 28, 54], fill=w); d.ellipse([36, 34, 52, 48], fill=w)
        d.line([26, 46, 26, 12], fill=w, width=4); d.line([50, 40, 50, 8], fill=w, width=4)
        d.polygon([(26, 12), (50, 6), (50, 14), (26, 20)], fill=w)
        if name == "music_off": d.line([8, 8, 56, 56], fill=(230, 60, 50, 255), width=7)
    elif name == "settings":
        for i in range(8):
            a = 2 * math.pi * i / 8
            d.line([32, 32, 32 + math.cos(a) * 26, 32 + math.sin(a) * 26], fill=w, width=10)
        d.ellipse([12, 12, 52, 52], fill=w); d.ellipse([24, 24, 40, 40], fill=(0, 0, 0, 0))
    elif name == "back":
        d.polygon([(8, 32), (30, 10), (30, 22), (56, 22), (56, 42), (30, 42), (30, 54)], fill=w)
    elif name == "pause":
        d.rectangle([16, 10, 27, 54], fill=w); d.rectangle([37, 10, 48, 54], fill=w)
    elif name == "play":
        d.polygon([(18, 8), (54, 32), (18, 56)], fill=w)
    elif name == "lock":
        d.arc([18, 6, 46, 38], 180, 360, fill=w, width=6); d.line([18, 22, 18, 30], fill=w, width=6)
        d.line([45, 22, 45, 30], fill=w, width=6); d.rounded_rectangle([10, 28, 54, 58], 6, fill=w)
        d.ellipse([28, 36, 36, 44], fill=(0, 0, 0, 0)); d.rectangle([30, 42, 34, 50], fill=(0, 0, 0, 0))
    elif name == "garage":
        d.polygon([(4, 28), (32, 6), (60, 28), (54, 28), (54, 58), (10, 58), (10, 28)], fill=w)
        for y in (32, 40, 48): d.rectangle([16, y, 48, y + 5], fill=(0, 0, 0, 0))
    elif name == "home":
        d.polygon([(4, 30), (32, 6), (60, 30), (52, 30), (52, 58), (12, 58), (12, 30)], fill=w)
        d.rectangle([26, 38, 38, 58], fill=(0, 0, 0, 0))
    elif name == "restart":
        # A circular arrow: three quarters of a ring and its head.
        d.arc([10, 10, 54, 54], 300, 210, fill=w, width=8)
        d.polygon([(2, 20), (24, 20), (10, 40)], fill=w)
    elif name == "sound":
        d.polygon([(6, 24), (18, 24), (34, 10), (34, 54), (18, 40), (6, 40)], fill=w)
        for r in (10, 18): d.arc([34 - r, 32 - r, 34 + r, 32 + r], -50, 50, fill=w, width=4)
    elif name == "horn":
        d.polygon([(6, 24), (20, 24), (46, 8), (46, 56), (20, 40), (6, 40)], fill=w)
        for r in (8, 14): d.arc([46 - r, 32 - r * 1.6, 46 + r, 32 + r * 1.6], -50, 50, fill=w, width=3)
    return img


def nine_slice(S, fill, edge, radius, shade):
    """A rounded box for nine-slice scaling: corners `radius` px, a 1px top light and bottom shade."""
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, S - 1, S - 1], radius, fill=edge)
    d.rounded_rectangle([2, 2, S - 3, S - 3], radius - 2, fill=fill)
    top = tuple(min(255, int(c * (1 + shade))) for c in fill[:3]) + (fill[3],)
    d.rounded_rectangle([3, 3, S - 4, S // 2], radius - 3, fill=top)
    d.rectangle([3, S // 2 - radius // 2, S - 4, S // 2], fill=fill)
    return img


def ui():
    save(coin(), "ui/coin.png")
    box = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(box)
    d.polygon([(8, 40), (48, 24), (88, 40), (48, 56)], fill=(150, 95, 45, 255))
    d.polygon([(8, 40), (48, 56), (48, 92), (8, 76)], fill=(120, 72, 32, 255))
    d.polygon([(88, 40), (48, 56), (48, 92), (88, 76)], fill=(100, 60, 26, 255))
    for c in [(30, 6), (46, 2), (60, 8)]:
        box.alpha_composite(coin(28), c)
    d.line([8, 40, 48, 56, 88, 40], fill=(250, 200, 50, 255), width=3)
    save(box, "ui/coin_box.png")
    for n in ["music_on", "music_off", "settings", "back", "pause", "play", "lock", "garage", "horn",
              "home", "restart", "sound"]:
        save(icon(n), f"ui/icon_{n}.png")
    # Buttons: normal, pressed (darker, no highlight), disabled (grey); panels darker and rounder.
    save(nine_slice(48, (70, 150, 80, 255), (30, 70, 36, 255), 12, 0.25), "ui/button.png")
    save(nine_slice(48, (52, 112, 60, 255), (24, 56, 28, 255), 12, 0.0), "ui/button_pressed.png")
    save(nine_slice(48, (110, 112, 116, 255), (70, 72, 76, 255), 12, 0.1), "ui/button_disabled.png")
    save(nine_slice(64, (24, 28, 34, 230), (90, 96, 104, 255), 18, 0.12), "ui/panel.png")
    # The same shapes near white, for buttons that keep a colour of their own: the Image's colour
    # tints them (a red Yes, a blue Profile) while rim, highlight and corners stay.
    save(nine_slice(48, (225, 225, 225, 255), (105, 105, 105, 255), 12, 0.13), "ui/button_plain.png")
    save(nine_slice(48, (180, 180, 180, 255), (90, 90, 90, 255), 12, 0.0), "ui/button_plain_pressed.png")
    save(nine_slice(48, (150, 150, 150, 255), (100, 100, 100, 255), 12, 0.0), "ui/button_plain_disabled.png")
    # Logo: the name on a mud-orange badge with a tyre track across it.
    W, H = 512, 256
    logo = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(logo)
    d.rounded_rectangle([16, 40, W - 16, H - 40], 48, fill=(40, 30, 24, 255))
    d.rounded_rectangle([26, 50, W - 26, H - 50], 40, fill=(214, 110, 30, 255))
    for x in range(40, W - 40, 26):
        d.polygon([(x, 150), (x + 14, 140), (x + 24, 150), (x + 10, 160)], fill=(170, 80, 20, 255))
    big = Image.new("L", (W, H), 0)
    bd = ImageDraw.Draw(big)
    # Blocky letters drawn as strokes: V O R N, then a smaller OFFROAD bar.
    def stroke(pts, w=20):
        bd.line(pts, fill=255, width=w, joint="curve")
    x0 = 90
    stroke([(x0, 70), (x0 + 35, 135), (x0 + 70, 70)])
    bd.ellipse([x0 + 95, 68, x0 + 165, 136], outline=255, width=20)
    stroke([(x0 + 195, 136), (x0 + 195, 72), (x0 + 235, 72), (x0 + 240, 100), (x0 + 200, 104), (x0 + 245, 136)])
    stroke([(x0 + 270, 136), (x0 + 270, 72), (x0 + 320, 136), (x0 + 320, 72)])
    logo.paste((255, 245, 220, 255), (0, 0), big)
    d.rectangle([150, 170, W - 150, 190], fill=(40, 30, 24, 255))
    save(logo, "ui/logo.png")
    # The window's icon is the desktop icon's picture: tools/gen_icons.py draws both.


if __name__ == "__main__":
    terrain()
    paints()
    rims()
    flags()
    avatars()
    ui()
    print("images written to", os.path.abspath(OUT))
