"""The benchmark's stand-in for the internet: an HTTP proxy that answers every address with a page
painted in one solid colour, its host's, so that a program's first paint can be seen on screen."""

import http.server
import threading
import time
import urllib.parse

HOST_COLOURS = {
    "www.google.co.kr": "1f9e4a",
    "endic.naver.com": "c8322d",
    "engdic.daum.net": "2f54d2",
    "kr.dictionary.search.yahoo.com": "d6b11e",
    "translate.google.co.kr": "8a24a8",
}
OTHER_HOST_COLOUR = "5e5e5e"


def host_colour(host):
    return HOST_COLOURS.get(host, OTHER_HOST_COLOUR)


# Real dictionary pages keep timers running; the stub keeps one too, so that idle figures show what
# a hidden page would cost.
PAGE_SCRIPT = "var ticks = 0; setInterval(function () { ticks++; }, 100);"


def page_for(host):
    return ("<!doctype html><html><head><meta charset=\"utf-8\"><title>%s</title><script>%s</script></head>"
            "<body style=\"margin:0;background:#%s\"><input id=\"word\"></body></html>"
            % (host, PAGE_SCRIPT, host_colour(host))).encode()


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        host = urllib.parse.urlsplit(self.path).hostname or self.headers.get("Host", "").split(":")[0]
        self.server.record(host, self.path)
        if urllib.parse.urlsplit(self.path).path == "/favicon.ico":
            self._reply(404, b"", "text/plain")
        else:
            self._reply(200, page_for(host), "text/html; charset=utf-8")

    def do_CONNECT(self):
        self.server.record(self.path.split(":")[0], self.path)
        self._reply(405, b"", "text/plain")

    def _reply(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        # Every click must be a real load, never the engine's cache.
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class StubProxy(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self):
        super().__init__(("127.0.0.1", 0), _Handler)
        self._lock = threading.Lock()
        self.requests = []
        self._thread = threading.Thread(target=self.serve_forever, daemon=True)

    @property
    def port(self):
        return self.server_address[1]

    def record(self, host, path):
        with self._lock:
            self.requests.append((time.monotonic(), host, path))

    def hosts_since(self, since):
        with self._lock:
            return {host for when, host, _ in self.requests if when >= since}

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.shutdown()
        self.server_close()
