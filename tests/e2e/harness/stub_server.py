"""A stand-in for the internet: an HTTP proxy on 127.0.0.1 that answers every URL itself and
records every request, so tests see exactly what the web view asked for."""

import dataclasses
import email.message
import http.server
import io
import socket
import struct
import threading
import time
import urllib.parse

from .polling import HarnessTimeout
from .stub_pages import default_page


@dataclasses.dataclass(frozen=True)
class RecordedRequest:
    method: str
    url: str
    headers: email.message.Message
    body: bytes
    received_at: float

    @property
    def parts(self):
        return urllib.parse.urlsplit(self.url)

    @property
    def host(self):
        return (self.parts.hostname or "").lower()

    @property
    def path(self):
        return self.parts.path or "/"

    @property
    def query(self):
        """The query as {name: [values]}, percent-decoding applied (so %7C reads as '|')."""
        return urllib.parse.parse_qs(self.parts.query, keep_blank_values=True)

    def query_value(self, name):
        values = self.query.get(name)
        return values[0] if values else None

    def __str__(self):
        return f"{self.method} {self.url}"


@dataclasses.dataclass(frozen=True)
class Reply:
    """A canned answer: status, extra headers and body (Content-Length is added)."""
    status: int = 200
    body: bytes = b""
    headers: tuple = (("Content-Type", "text/html; charset=utf-8"),)


@dataclasses.dataclass(frozen=True)
class Hang:
    """Accept the request and never answer (until the server stops)."""


@dataclasses.dataclass(frozen=True)
class Reset:
    """Drop the connection with a TCP reset instead of answering."""


@dataclasses.dataclass(frozen=True)
class Garbage:
    """Answer with bytes that are not HTTP, then close."""
    data: bytes = b"\x00\xff\x13garbage\x80\x81 not http at all\r\n\r\n\xfe"


class StubServer:
    """Context manager running the proxy on an OS-chosen port of 127.0.0.1.

    Any URL gets stub_pages.default_page unless a test registered a response for its path
    (optionally only on one host) with respond(). CONNECT is refused at once: there is no
    internet to tunnel to.
    """

    def __init__(self, log_path=None, on_timeout=None):
        self.log_path = log_path
        self.on_timeout = on_timeout
        self._requests = []
        self._routes = {}
        self._changed = threading.Condition()
        self._stopping = threading.Event()
        self._server = None
        self._thread = None

    # -- lifetime ----------------------------------------------------------------------------

    def __enter__(self):
        handler = type("BoundHandler", (_Handler,), {"stub": self})
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, name="stub-server",
                                        daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc_info):
        self._stopping.set()
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()
        return False

    @property
    def port(self):
        return self._server.server_address[1]

    @property
    def proxy_url(self):
        return f"http://127.0.0.1:{self.port}"

    # -- what to answer ----------------------------------------------------------------------

    def respond(self, path, response, host=None):
        """Answer requests for path (on any host, or only on host) with a Reply, Hang, Reset or
        Garbage; a route for one host wins over a route for all."""
        with self._changed:
            self._routes[(host.lower() if host else None, path)] = response

    def response_for(self, request):
        with self._changed:
            for key in ((request.host, request.path), (None, request.path)):
                if key in self._routes:
                    return self._routes[key]
        if request.path == "/favicon.ico":
            return Reply(status=404, body=b"no icon")
        return Reply(body=default_page(request.host, request.path))

    # -- what was asked ----------------------------------------------------------------------

    def record(self, request):
        with self._changed:
            self._requests.append(request)
            self._changed.notify_all()
        if self.log_path is not None:
            with open(self.log_path, "a", encoding="utf-8") as log:
                log.write(f"{request.received_at:.3f} {request}\n")

    def requests(self):
        """A snapshot of every request so far, oldest first."""
        with self._changed:
            return list(self._requests)

    def mark(self):
        """A position in the request log; pass it as after= to wait only for newer requests."""
        with self._changed:
            return len(self._requests)

    def wait_for_request(self, predicate, timeout=20, after=0, what="a matching request"):
        """The first request since mark after that satisfies predicate, waiting for it if need be."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for request in self._requests[after:]:
                    if predicate(request):
                        return request
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    break
                self._changed.wait(remaining)
            seen = [str(r) for r in self._requests[after:]] or ["nothing"]
        message = f"timed out after {timeout:g} s waiting for {what}; the stub saw: " + "; ".join(seen)
        if self.on_timeout is not None:
            note = self.on_timeout(message)
            if note:
                message += f"; {note}"
        raise HarnessTimeout(message)

    def wait_for_url(self, host, path=None, timeout=20, after=0, **query):
        """Wait for a GET on host (and path, and query values such as q='apple') and return it."""
        def matches(request):
            return (request.host == host.lower() and (path is None or request.path == path)
                    and all(request.query_value(name) == value for name, value in query.items()))
        wanted = f"http://{host}{path or '/...'}" + (f" with {query}" if query else "")
        return self.wait_for_request(matches, timeout, after, what=wanted)


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    stub = None  # the owning StubServer, bound per server instance

    def log_message(self, format, *args):  # the stub's own request log replaces stderr chatter
        pass

    def _absolute_url(self):
        if "://" in self.path:
            return self.path
        return f"http://{self.headers.get('Host', '127.0.0.1')}{self.path}"

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def _handle(self):
        request = RecordedRequest(self.command, self._absolute_url(), self.headers,
                                  self._read_body(), time.time())
        self.stub.record(request)
        response = self.stub.response_for(request)
        if isinstance(response, Hang):
            self.stub._stopping.wait()
            self.close_connection = True
        elif isinstance(response, Reset):
            self._reset_connection()
        elif isinstance(response, Garbage):
            self.wfile.write(response.data)
            self.close_connection = True
        else:
            self._send(response)

    def _reset_connection(self):
        # A zero linger time makes close() send RST; the socket must really close now, before
        # the server's usual shutdown(SHUT_WR) would send an orderly FIN first.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.rfile.close()
        self.wfile.close()
        self.connection.close()
        self.rfile = self.wfile = io.BytesIO()
        self.close_connection = True

    def _send(self, reply):
        self.send_response(reply.status)
        for name, value in reply.headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(reply.body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(reply.body)

    do_GET = do_POST = do_HEAD = do_PUT = do_DELETE = do_OPTIONS = _handle

    def do_CONNECT(self):
        # The target is host:port; written as an https URL it parses like every other request.
        self.stub.record(RecordedRequest("CONNECT", f"https://{self.path}/", self.headers, b"",
                                         time.time()))
        self.send_response(403, "No tunnels here")
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
