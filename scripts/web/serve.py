#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1 and prints its URL (./web serve)."""

import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".ini": "text/plain; charset=utf-8",
    }

    def end_headers(self):
        # The service worker and the page check for a new version on every visit.
        if self.path.split("?")[0] in ("/", "/index.html", "/sw.js", "/online.ini"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=8080, help="0 lets the system pick a free one")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=args.root))
    server.verbose = not args.quiet
    print("serving %s at http://127.0.0.1:%d/" % (args.root, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
