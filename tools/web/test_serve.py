#!/usr/bin/env python3
"""The page server sends the page's own files and refuses everything else with 404.

A fixture folder laid out as the page build is (the page files beside the build's own files, a
key, a folder, symlinks out of it) is served by tools/web/serve_page.py; every request that could
reach something else must get 404. With the page built (build/web-page), tools/serve-web.sh is
checked too: --lan in either order, its key outside reach, a bad port or a taken one one message.
    python3 tools/web/test_serve.py
"""
import gzip
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "tools/web/serve_page.py")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def request(port, path, tls=False, headers=""):
    """Sends the request line exactly as given; returns (status, headers, body)."""
    raw = socket.create_connection(("127.0.0.1", port), 5)
    if tls:
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        raw = context.wrap_socket(raw)
    with raw:
        raw.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n{headers}Connection: close\r\n\r\n"
                    .encode("latin1"))
        data = b""
        while chunk := raw.recv(65536):
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin1").split("\r\n")
    fields = dict(line.split(": ", 1) for line in lines[1:] if ": " in line)
    return int(lines[0].split()[1]), fields, body


def wait_until_listening(port, process, seconds=10):
    end = time.time() + seconds
    while time.time() < end and process.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def make_fixture(top):
    page = os.path.join(top, "web-page")
    os.makedirs(os.path.join(page, "CMakeFiles"))
    os.makedirs(os.path.join(page, "serve-cert"))
    outside = os.path.join(top, "source")
    os.makedirs(outside)
    files = {
        "vorn-offroad.html": b"<!doctype html><title>page</title>",
        "vorn-offroad.js": b"// the game",
        "CMakeCache.txt": b"CMAKE_HOME_DIRECTORY:INTERNAL=/home/builder/vorn",
        "compile_commands.json": b"[]",
        "libvorn_app.a": b"!<arch>",
        "serve.log": b"log",
        "serve-cert/key.pem": b"-----BEGIN PRIVATE KEY-----",
        "CMakeFiles/Makefile.cmake": b"# build",
    }
    for name, text in files.items():
        with open(os.path.join(page, name), "wb") as f:
            f.write(text)
    with open(os.path.join(page, "vorn-offroad.js.gz"), "wb") as f:
        f.write(gzip.compress(files["vorn-offroad.js"]))
    # The page in Brotli (only its name matters to the server) and in gzip.
    with open(os.path.join(page, "vorn-offroad.html.br"), "wb") as f:
        f.write(b"brotli: the page")
    with open(os.path.join(page, "vorn-offroad.html.gz"), "wb") as f:
        f.write(gzip.compress(files["vorn-offroad.html"]))
    with open(os.path.join(outside, "secret.txt"), "wb") as f:
        f.write(b"secret")
    with open(os.path.join(top, "secret.txt"), "wb") as f:
        f.write(b"secret")
    # An include view's symlink to the source, and a page file's own name as a symlink out.
    os.symlink(outside, os.path.join(page, "engine"))
    os.symlink(os.path.join(outside, "secret.txt"), os.path.join(page, "vorn-offroad.data"))
    return page


REFUSED = [
    "/serve-cert/key.pem", "/serve-cert/", "/CMakeCache.txt", "/compile_commands.json",
    "/libvorn_app.a", "/serve.log", "/CMakeFiles/", "/CMakeFiles/Makefile.cmake", "/engine/",
    "/engine/secret.txt", "/vorn-offroad.data", "/../secret.txt", "/%2e%2e/secret.txt",
    "/%2E%2E%2Fsecret.txt", "/..%2fsecret.txt", "/vorn-offroad.html/../secret.txt",
    "//etc/passwd", "/%2fetc%2fpasswd", "/vorn-offroad.js.gz", "/vorn-offroad.html.br",
    "/vorn-offroad.html%00",
    "/VORN-OFFROAD.JS", "http://127.0.0.1/../secret.txt",
]


def check_fixture():
    with tempfile.TemporaryDirectory() as top:
        page = make_fixture(top)
        port = free_port()
        server = subprocess.Popen([sys.executable, SERVER, "127.0.0.1", str(port), page],
                                  stderr=subprocess.DEVNULL)
        try:
            check(wait_until_listening(port, server), "the server listens")
            for path in REFUSED:
                status, _, body = request(port, path)
                check(status == 404 and b"secret" not in body, f"{path} is 404 ({status})")
            for path in ["/", "/?x", "/index.html", "/vorn-offroad.html"]:
                status, fields, body = request(port, path)
                check(status == 200 and body.startswith(b"<!doctype html>") and
                      fields.get("Content-Type", "").startswith("text/html"),
                      f"{path} is the page ({status})")
            status, fields, body = request(port, "/vorn-offroad.js", headers="Accept-Encoding: gzip, br\r\n")
            check(status == 200 and fields.get("Content-Encoding") == "gzip" and
                  gzip.decompress(body) == b"// the game", "the script goes out gzipped when asked")
            status, fields, body = request(port, "/vorn-offroad.js")
            check(status == 200 and "Content-Encoding" not in fields and body == b"// the game",
                  "the script goes out plain otherwise")
            # Brotli where it is there and asked for; gzip where Brotli is not asked (or q=0).
            for accept, coding in [("gzip, deflate, br", "br"), ("BR;q=1.0", "br"),
                                   ("gzip", "gzip"), ("br;q=0, gzip", "gzip"), ("identity", None)]:
                status, fields, body = request(port, "/", headers=f"Accept-Encoding: {accept}\r\n")
                sent = {"br": b"brotli: the page", None: b"<!doctype html><title>page</title>"}
                ok = status == 200 and fields.get("Content-Encoding") == coding and (
                    gzip.decompress(body) == sent[None] if coding == "gzip" else body == sent[coding])
                check(ok, f"the page goes out as {coding or 'plain'} for {accept!r}")
            check(not any(k.startswith("Cross-Origin") for k in fields),
                  "no isolation headers are needed")
            # A taken port is one line, not a traceback.
            taken = subprocess.run([sys.executable, SERVER, "127.0.0.1", str(port), page],
                                   capture_output=True, text=True, timeout=20)
            check(taken.returncode == 2 and taken.stderr.count("\n") == 1 and
                  "cannot listen" in taken.stderr, f"a taken port: {taken.stderr.strip()}")
        finally:
            server.terminate()
            server.wait()


def check_script():
    script = os.path.join(ROOT, "tools/serve-web.sh")
    for bad in ["80x", "99999", "0", "-1", "8000 8001"]:
        run = subprocess.run(["bash", script, *bad.split()], capture_output=True, text=True, timeout=20)
        check(run.returncode == 2 and run.stderr.count("\n") == 1,
              f"serve-web.sh {bad}: {run.stderr.strip()}")
    if not os.path.isfile(os.path.join(ROOT, "build/web-page/vorn-offroad.html")):
        print("skip serve-web.sh --lan: the page is not built")
        return
    for order in (["--lan", "PORT"], ["PORT", "--lan"]):
        port = free_port()
        args = [str(port) if a == "PORT" else a for a in order]
        server = subprocess.Popen(["bash", script, *args], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            up = wait_until_listening(port, server, 60)
            check(up, f"serve-web.sh {' '.join(order)} listens")
            if not up:
                continue
            status, _, _ = request(port, "/", tls=True)
            check(status == 200, f"serve-web.sh {' '.join(order)} serves the page over HTTPS")
            for path in ["/serve-cert/key.pem", "/web-serve-cert/key.pem", "/../web-serve-cert/key.pem",
                         "/%2e%2e/web-serve-cert/key.pem", "/CMakeCache.txt", "/CMakeFiles/"]:
                status, _, body = request(port, path, tls=True)
                check(status == 404 and b"PRIVATE KEY" not in body, f"--lan {path} is 404 ({status})")
        finally:
            server.terminate()
            server.wait()
    key = os.path.join(ROOT, "build/web-serve-cert/key.pem")
    check(os.path.isfile(key) and not os.path.exists(os.path.join(ROOT, "build/web-page/serve-cert")),
          "the key lies outside the served folder")


check_fixture()
check_script()
print(f"{sum(1 for _ in REFUSED)} refusals checked; {len(failures)} failed")
sys.exit(1 if failures else 0)
