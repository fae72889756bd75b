#!/usr/bin/env python3
"""Draws the game's icon as PNGs at the usual desktop sizes, the same picture as
packaging/vorn-offroad.svg (a tyre rolling over a hill at dusk), and the window's icon from it, so
that the launcher, the task bar and the title show one picture.

Writes packaging/icons/NxN/vorn-offroad.png and assets/images/ui/window_icon.png. The PNGs are
source files afterwards: edit them (and the SVG) in any paint program; run this again only to
start over. Needs Debian's python3-pil (run with /usr/bin/python3).
"""
import math
import os

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(__file__), "..")
SIZES = [16, 24, 32, 48, 64, 128, 256]
WINDOW_ICON = 64
SS = 4  # supersampling of the 256-unit drawing


def quad(p0, c, p1, n=24):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])
            for t in (i / n for i in range(n + 1))]


def hill(y0, c1, mid, end):
    """The SVG's "M8 y0 Q c1 mid T end V248 H8 Z": the T's control point mirrors c1 about mid."""
    c2 = (2 * mid[0] - c1[0], 2 * mid[1] - c1[1])
    return quad((8, y0), c1, mid) + quad(mid, c2, end) + [(248, 248), (8, 248)]


def draw(size):
    S = 256 * SS
    k = SS
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    # The rounded square, filled with the dusk sky from blue at the top to orange below.
    sky = Image.new("RGBA", (S, S))
    top, bottom = (0x2f, 0x6d, 0xb5), (0xf2, 0xa6, 0x5a)
    sd = ImageDraw.Draw(sky)
    for y in range(S):
        t = min(1.0, max(0.0, (y / k - 8) / 240))
        sd.line([(0, y), (S, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    mask = Image.new("L", (S, S), 0)
    ImageDraw.Draw(mask).rounded_rectangle([8 * k, 8 * k, 248 * k, 248 * k], 40 * k, fill=255)
    scene = sky.copy()
    d = ImageDraw.Draw(scene)
    scale = lambda pts: [(x * k, y * k) for x, y in pts]
    d.polygon(scale(hill(190, (70, 120), (128, 170), (248, 150))), fill=(0x6b, 0x4a, 0x2b, 255))
    d.polygon(scale(hill(205, (80, 150), (140, 192), (248, 175))), fill=(0x4e, 0x7a, 0x32, 255))
    cx, cy = 128 * k, 118 * k
    circle = lambda r, **kw: d.ellipse([cx - r * k, cy - r * k, cx + r * k, cy + r * k], **kw)
    circle(62, fill=(0x22, 0x22, 0x22, 255))
    # The tread: dashes on the tyre's rim, as the SVG's dashed stroke.
    for i in range(16):
        a0 = i * 2 * math.pi / 16
        a1 = a0 + 2 * math.pi / 16 * 14 / 24
        arc = [(cx + 62 * k * math.cos(a0 + (a1 - a0) * j / 6), cy + 62 * k * math.sin(a0 + (a1 - a0) * j / 6))
               for j in range(7)]
        d.line(arc, fill=(0x11, 0x11, 0x11, 255), width=10 * k)
    circle(30, fill=(0xc9, 0xc9, 0xc9, 255))
    circle(9, fill=(0x55, 0x55, 0x55, 255))
    for bx, by in [(128, 97), (148, 112), (140, 136), (116, 136), (108, 112)]:
        d.ellipse([(bx - 5) * k, (by - 5) * k, (bx + 5) * k, (by + 5) * k], fill=(0x55, 0x55, 0x55, 255))
    img.paste(scene, (0, 0), mask)
    return img.resize((size, size), Image.LANCZOS)


def main():
    for s in SIZES:
        path = os.path.join(ROOT, "packaging", "icons", "%dx%d" % (s, s), "vorn-offroad.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        draw(s).save(path, optimize=True)
    draw(WINDOW_ICON).save(os.path.join(ROOT, "assets", "images", "ui", "window_icon.png"), optimize=True)


if __name__ == "__main__":
    main()
