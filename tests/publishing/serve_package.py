"""Serves a folder on loopback, typing the package's ".a" files by their content: pictures by their
signature, everything else as an HTML page. Usage: serve_package.py PORT (in the folder)."""
import http.server
import sys

SIGNATURES = ((b"\x89PNG", "image/png"), (b"\xff\xd8", "image/jpeg"), (b"GIF8", "image/gif"), (b"BM", "image/bmp"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        if not path.endswith(".a"):
            return super().guess_type(path)
        try:
            with open(path, "rb") as file:
                head = file.read(8)
        except OSError:
            return "application/octet-stream"
        for signature, kind in SIGNATURES:
            if head.startswith(signature):
                return kind
        return "text/html; charset=windows-1252"

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
