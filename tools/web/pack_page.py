#!/usr/bin/env python3
"""Finishes the browser page after the link: its manifest, service worker and icons beside it,
the files' sizes written into the page (for its progress bar), each file gzipped beside itself
for the server to send, and in Brotli too where Debian's brotli tool is installed (browsers ask
for it over HTTPS and on localhost; gzip stays for the rest), and the download printed as it goes
over the network.
    python3 tools/web/pack_page.py SOURCE_DIR PAGE_DIR
"""
import gzip
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

DOWNLOADED = ["vorn-offroad.html", "vorn-offroad.js", "vorn-offroad.wasm", "vorn-offroad.data"]
COUNTED = ["vorn-offroad.js", "vorn-offroad.wasm", "vorn-offroad.data"]  # by the page's bar
BESIDE = ["manifest.webmanifest", "service-worker.js", "icon-192.png", "icon-512.png"]


def read_png_rgba(path):
    """An 8-bit RGBA, non-interlaced PNG as (width, height, rows of bytes)."""
    data = open(path, "rb").read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f"pack-page: {path} must be 8-bit RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows = zlib.decompress(idat), width * 4, []
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_scaled_png(path, width, height, rows, size):
    """The picture scaled to size x size by nearest pixels (the icon is pixel art)."""
    out = bytearray()
    for y in range(size):
        row = rows[y * height // size]
        out.append(0)
        for x in range(size):
            sx = x * width // size * 4
            out += row[sx:sx + 4]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main(source, page):
    web = os.path.join(source, "web")
    for name in ("manifest.webmanifest", "service-worker.js"):
        shutil.copyfile(os.path.join(web, name), os.path.join(page, name))
    icon = read_png_rgba(os.path.join(source, "assets/images/ui/window_icon.png"))
    for size in (192, 512):
        write_scaled_png(os.path.join(page, f"icon-{size}.png"), *icon, size)

    html = os.path.join(page, "vorn-offroad.html")
    text = open(html, encoding="utf-8").read()
    sizes = {name: os.path.getsize(os.path.join(page, name)) for name in COUNTED}
    marker = "{/*@PAGE_SIZES@*/}"
    if marker not in text:
        sys.exit("pack-page: the page has no place for the file sizes (web/shell.html)")
    with open(html, "w", encoding="utf-8") as f:
        f.write(text.replace(marker, json.dumps(sizes)))

    brotli = shutil.which("brotli")
    if not brotli:
        print("pack-page: no brotli tool (Debian package brotli): the page is sent gzipped only")
    print("pack-page: the first download, as sent (gzip, and Brotli where the browser takes it):")
    whole = sent_gzip = sent_brotli = 0
    for name in DOWNLOADED + BESIDE:
        path = os.path.join(page, name)
        plain = open(path, "rb").read()
        gz = keep_smaller(path + ".gz", plain, gzip.compress(plain, 9, mtime=0))
        br = gz
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
            br = keep_smaller(path + ".br", gz, open(path + ".br", "rb").read())
        elif os.path.exists(path + ".br"):
            os.remove(path + ".br")
        whole += len(plain)
        sent_gzip += len(gz)
        sent_brotli += len(br)
        print(f"pack-page:   {name:22} {len(plain) / 1e3:9.1f} kB  gzip {len(gz) / 1e3:8.1f} kB"
              f"  brotli {len(br) / 1e3:8.1f} kB")
    print(f"pack-page:   {'in all':22} {whole / 1e3:9.1f} kB  gzip {sent_gzip / 1e3:8.1f} kB"
          f"  brotli {sent_brotli / 1e3:8.1f} kB")


def keep_smaller(path, smallest, packed):
    """Writes packed to path when it is smaller than smallest (the file or a smaller packing so
    far) and returns it; else removes path, for the server to send smallest, and returns that."""
    if len(packed) < len(smallest):
        with open(path, "wb") as f:
            f.write(packed)
        return packed
    if os.path.exists(path):
        os.remove(path)
    return smallest


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: pack_page.py SOURCE_DIR PAGE_DIR")
    main(sys.argv[1], sys.argv[2])
