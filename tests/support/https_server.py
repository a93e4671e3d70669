#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 that plays the site for the tests.

Usage:
    https_server.py --cert CERT --key KEY --routes ROUTES.json --log LOG

It listens on 127.0.0.1 with a port chosen by the system, prints that port
on its first stdout line and serves until it receives SIGTERM or until its
standard input is closed (so it never outlives the test that started it).
Requests are handled one thread each; HTTP/1.1 with keep-alive.

Route table
-----------
ROUTES.json is read again for every request, so a test may replace it
between requests (write a new file and rename it over the old one). It is a
JSON object that maps request targets to routes:

    {
      "/search?p=abc&b=1": {"file": "search-abc.html"},
      "/search":           {"status": 500, "body_hex": "6f6f7073"},
      "/qa/question_detail/*": {"dir": "questions"},
      "/old":              {"status": 302, "headers": {"Location": "/new"}}
    }

A target is matched as received (not percent-decoded), in this order:
  1. the whole target "path?query";
  2. the path alone, whatever the query;
  3. keys ending in "*": the longest one whose text before the "*" starts
     the path.
No match gives status 404 with the body "no route for <target>".

Every host name that reaches the server shares the one table, so the main
host and the question-page host of the site can both be served here (the
client addresses both as 127.0.0.1:<port>; the Host header is logged).

Route fields (all optional):
  status    HTTP status, default 200.
  body_hex  the body as hexadecimal bytes (any bytes, zero bytes too).
  file      the body is this file's content; a relative path is taken from
            the folder of ROUTES.json.
  dir       for "*" keys: the rest of the path after the prefix names a file
            in this folder (relative as for "file"); a missing file, or a
            name with "/" or "..", gives 404.
  headers   {"Name": "value", ...}, sent after the status line.
            Content-Type defaults to "text/html; charset=UTF-8";
            Content-Length is always the full body length.
  delay     seconds to wait before sending the response head.
  trickle   send the body this many bytes at a time, 10 ms apart.
  cut       send only the first this-many bytes of the body, then wait
            "stall" seconds (default 0) and close the connection; the head
            still announces the full length. With a "stall" this is a server
            that stops sending; without, a connection lost mid-body.
  stall     see "cut".
  hold      a file name: the response waits until this file exists (checked
            every 10 ms), so a test can keep a request open for exactly as
            long as it needs to act while the request is in flight.

Request log
-----------
Before answering, the server appends every request to LOG exactly as it was
received: the request line and each header line, without their CR LF, then
an empty line.

Connection log
--------------
For every connection whose TLS handshake succeeds, the server appends one
line to LOG.connections: the client's port.
"""

import argparse
import json
import os
import signal
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DEFAULT_CONTENT_TYPE = "text/html; charset=UTF-8"
TRICKLE_PAUSE_SECONDS = 0.01
HOLD_POLL_SECONDS = 0.01


class RecordingReader:
    """Wraps the connection's input and keeps the lines read through it."""

    def __init__(self, raw):
        self.raw = raw
        self.lines = []

    def readline(self, *args):
        line = self.raw.readline(*args)
        self.lines.append(line)
        return line

    def __getattr__(self, name):
        return getattr(self.raw, name)


def find_route(table, target):
    """Returns (route, rest of the path for "dir" routes) or (None, None)."""
    path = target.split("?", 1)[0]
    for key in (target, path):
        if key in table and not key.endswith("*"):
            return table[key], ""
    prefixes = [k[:-1] for k in table if k.endswith("*") and path.startswith(k[:-1])]
    if not prefixes:
        return None, None
    prefix = max(prefixes, key=len)
    return table[prefix + "*"], path[len(prefix):]


def route_body(route, rest, base):
    """The body bytes of a route, or None when its file does not exist."""
    if "body_hex" in route:
        return bytes.fromhex(route["body_hex"])
    if "file" in route:
        name = os.path.join(base, route["file"])
    elif "dir" in route:
        if not rest or "/" in rest or ".." in rest:
            return None
        name = os.path.join(base, route["dir"], rest)
    else:
        return b""
    try:
        with open(name, "rb") as f:
            return f.read()
    except OSError:
        return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # TCP_NODELAY, as web servers set it: the head and the body go out in
    # separate writes, and with Nagle's algorithm the body's last segment
    # would wait for the client's delayed acknowledgement of the head (some
    # 40 ms) on every kept-alive request after the first.
    disable_nagle_algorithm = True

    def setup(self):
        super().setup()
        self.rfile = RecordingReader(self.rfile)

    def handle_one_request(self):
        self.rfile.lines = []
        super().handle_one_request()

    def log_message(self, format, *args):
        pass  # the request log below is the record the tests read

    def write_request_log(self):
        text = "".join(
            line.decode("latin-1").rstrip("\r\n") + "\n" for line in self.rfile.lines
        )
        with self.server.log_lock, open(self.server.log_path, "a", encoding="latin-1") as log:
            log.write(text)

    def do_GET(self):
        self.write_request_log()
        with open(self.server.routes_path, encoding="utf-8") as f:
            table = json.load(f)
        route, rest = find_route(table, self.path)
        body = None if route is None else route_body(route, rest, self.server.routes_base)
        if body is None:
            route = {"status": 404}
            body = ("no route for " + self.path).encode("utf-8")
        while "hold" in route and not os.path.exists(route["hold"]):
            time.sleep(HOLD_POLL_SECONDS)
        time.sleep(route.get("delay", 0))
        self.send_response(route.get("status", 200))
        headers = route.get("headers", {})
        if not any(name.lower() == "content-type" for name in headers):
            self.send_header("Content-Type", DEFAULT_CONTENT_TYPE)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.send_body(route, body)

    def send_body(self, route, body):
        if "cut" in route:
            self.wfile.write(body[: route["cut"]])
            self.wfile.flush()
            time.sleep(route.get("stall", 0))
            self.close_connection = True
            return
        step = route.get("trickle", 0)
        if step <= 0:
            self.wfile.write(body)
            return
        for start in range(0, len(body), step):
            self.wfile.write(body[start : start + step])
            self.wfile.flush()
            time.sleep(TRICKLE_PAUSE_SECONDS)


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context, routes_path, log_path):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context
        self.routes_path = routes_path
        self.routes_base = os.path.dirname(os.path.abspath(routes_path))
        self.log_path = log_path
        self.log_lock = threading.Lock()

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the request's own thread, so a client that
        # never completes it cannot hold up the others.
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        with self.log_lock, open(self.log_path + ".connections", "a") as log:
            log.write(f"{client_address[1]}\n")
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        # Clients that hang up early (stall and cap tests) are expected.
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionError, ssl.SSLError, socket.timeout)):
            super().handle_error(request, client_address)


def exit_when_stdin_closes():
    # Reads the raw descriptor: a daemon thread blocked in sys.stdin would
    # hold its lock while the interpreter shuts down.
    while os.read(0, 4096):
        pass
    os._exit(0)


def stop(signum, frame):
    raise SystemExit(0)


def main():
    parser = argparse.ArgumentParser(description="Local HTTPS server for the tests")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    signal.signal(signal.SIGTERM, stop)
    threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    with Server(context, args.routes, args.log) as server:
        print(server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
