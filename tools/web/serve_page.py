#!/usr/bin/env python3
"""Serves the browser page's own files from one folder and nothing else.

Only the names in PAGE_FILES are ever sent, each a regular file directly in the folder (a symlink
is refused, wherever it points): no listings, no build files, no certificates. Where the client
accepts Brotli and the build left NAME.br beside NAME, that is sent with Content-Encoding: br;
else, where it accepts gzip and NAME.gz is there, that with Content-Encoding: gzip.
Anything else is 404.
    python3 tools/web/serve_page.py HOST PORT FOLDER [CERT KEY]
"""
import email.utils
import http.server
import os
import ssl
import stat
import sys
import urllib.parse

# URL path -> (file name, content type). "/" is the page itself.
PAGE_FILES = {
    "/": ("vorn-offroad.html", "text/html; charset=utf-8"),
    "/index.html": ("vorn-offroad.html", "text/html; charset=utf-8"),
    "/vorn-offroad.html": ("vorn-offroad.html", "text/html; charset=utf-8"),
    "/vorn-offroad.js": ("vorn-offroad.js", "text/javascript; charset=utf-8"),
    "/vorn-offroad.wasm": ("vorn-offroad.wasm", "application/wasm"),
    "/vorn-offroad.data": ("vorn-offroad.data", "application/octet-stream"),
    "/service-worker.js": ("service-worker.js", "text/javascript; charset=utf-8"),
    "/manifest.webmanifest": ("manifest.webmanifest", "application/manifest+json"),
    "/icon-192.png": ("icon-192.png", "image/png"),
    "/icon-512.png": ("icon-512.png", "image/png"),
}


# Precompressed copies the build may leave beside a file, best first: (coding, suffix).
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted_codings(header):
    """The content codings an Accept-Encoding header accepts (those not given q=0)."""
    codings = set()
    for item in header.split(","):
        coding, *params = [part.strip() for part in item.split(";")]
        q = 1.0
        for param in params:
            name, _, value = param.partition("=")
            if name.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if coding and q > 0:
            codings.add(coding.lower())
    return codings


def open_page_file(folder, name):
    """The open file and its size, or None: a regular file directly in folder, not a symlink."""
    try:
        fd = os.open(os.path.join(folder, name), os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC)
    except OSError:
        return None
    info = os.fstat(fd)
    if not stat.S_ISREG(info.st_mode):
        os.close(fd)
        return None
    return os.fdopen(fd, "rb"), info


class PageHandler(http.server.BaseHTTPRequestHandler):
    server_version = "vorn-serve"
    sys_version = ""
    folder = "."

    def do_GET(self):
        self.send_page(body=True)

    def do_HEAD(self):
        self.send_page(body=False)

    def send_page(self, body):
        # The query is ignored; the path is looked up as sent, never decoded into a file path.
        path = urllib.parse.urlsplit(self.path).path
        entry = PAGE_FILES.get(path)
        if entry is None:
            return self.not_found()
        name, content_type = entry
        opened = None
        encoding = None
        codings = accepted_codings(self.headers.get("Accept-Encoding", ""))
        for coding, suffix in ENCODINGS:
            if coding in codings:
                opened = open_page_file(self.folder, name + suffix)
                if opened:
                    encoding = coding
                    break
        if opened is None:
            opened = open_page_file(self.folder, name)
        if opened is None:
            return self.not_found()
        file, info = opened
        with file:
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(info.st_size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", email.utils.formatdate(info.st_mtime, usegmt=True))
            # Every load asks whether the file changed, so a new build is never mixed with an old.
            self.send_header("Cache-Control", "no-cache")
            self.send_header("X-Content-Type-Options", "nosniff")
            self.end_headers()
            if body:
                while chunk := file.read(1 << 16):
                    self.wfile.write(chunk)

    def not_found(self):
        message = b"not found\n"
        self.send_response(404)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(message)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(message)

    def log_message(self, format, *args):
        sys.stderr.write("serve-web: %s %s\n" % (self.address_string(), format % args))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that has not yet accepted the certificate drops the connection: one line.
        error = sys.exc_info()[1]
        if isinstance(error, (ssl.SSLError, ConnectionError)):
            print(f"serve-web: {client_address[0]}: {error.__class__.__name__}", file=sys.stderr)
        else:
            super().handle_error(request, client_address)


def main(argv):
    if len(argv) not in (4, 6):
        print("usage: serve_page.py HOST PORT FOLDER [CERT KEY]", file=sys.stderr)
        return 2
    host, port, folder = argv[1], argv[2], argv[3]
    if not port.isdigit() or not 1 <= int(port) <= 65535:
        print(f"serve-web: the port must be a number from 1 to 65535, not {port!r}", file=sys.stderr)
        return 2
    PageHandler.folder = os.path.realpath(folder)
    try:
        server = Server((host, int(port)), PageHandler)
    except OSError as e:
        print(f"serve-web: cannot listen on {host}:{port}: {e.strerror}", file=sys.stderr)
        return 2
    if len(argv) == 6:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(argv[4], argv[5])
        # The handshake happens in each request's own thread, so one stalled client holds up no other.
        server.socket = context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
