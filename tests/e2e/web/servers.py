"""The servers that the browser tests and the page's benchmark hand the page to the browser
through: a server of the test's own (PageServer), make serve-web's (RealHost), and a slow link
between a browser and a server (SlowLink); and the page's folder's size as a static host sends
it."""

import functools
import gzip
import heapq
import http.server
import io
import os
import socket
import subprocess
import threading
import time
import urllib.parse

import browsers


def compressed_sizes(page):
    """Each file of the page's folder by name: its bytes, compressed as a static host serves
    them (gzip -9)."""
    sizes = {}
    for name in sorted(os.listdir(page)):
        with open(os.path.join(page, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    return sizes


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    # A slow link: seconds before each answer, and bytes a second after it. None: at once.
    link = None
    # Files by name that the server has lost (404), and those it answers with an HTML page;
    # whether the browser may keep what it is sent, and for how long it may then use it without
    # asking again, in seconds, as a host's cache headers say (None: no word on it).
    missing = frozenset()
    garbled = frozenset()
    # Files by name answered with these bytes before their own: a fault put into the program.
    prefixed = {}
    no_store = False
    max_age = None
    # The folder of the server's addresses that holds the page: a course's site may serve it
    # from one of its own.
    folder = "/"

    def log_message(self, *args):
        pass

    def translate_path(self, path):
        if not urllib.parse.urlsplit(path).path.startswith(self.folder):
            return os.path.join(self.directory, ".outside the page's folder")
        return super().translate_path("/" + path[len(self.folder):])

    def send_head(self):
        name = os.path.basename(urllib.parse.urlsplit(self.path).path)
        if name in self.missing:
            self.send_error(404)
            return None
        if name in self.garbled:
            page = b"<!doctype html><p>Not what you asked for.</p>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            return io.BytesIO(page)
        if name in self.prefixed:
            with open(self.translate_path(self.path), "rb") as f:
                body = self.prefixed[name] + f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(name))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return io.BytesIO(body)
        return super().send_head()

    def end_headers(self):
        if self.no_store:
            self.send_header("Cache-Control", "no-store")
        elif self.max_age is not None:
            self.send_header("Cache-Control", f"max-age={self.max_age}")
        super().end_headers()

    def copyfile(self, source, outputfile):
        if not self.link:
            return super().copyfile(source, outputfile)
        latency, rate = self.link
        time.sleep(latency)
        while chunk := source.read(rate // 20):
            outputfile.write(chunk)
            time.sleep(0.05)


class PageServer:
    """The web build's directory on 127.0.0.1, on a port the system picks, at the server's
    `folder`."""

    def __init__(self, directory, folder="/"):
        self.directory = directory
        self.handler = type("Handler", (QuietHandler,), {"folder": folder})
        handler = functools.partial(self.handler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}{folder}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class RealHost:
    """The page's folder served as make serve-web serves it (scripts/serve-web.sh: Debian's
    Caddy, compressing), on a port of its own; its log in `scratch`, make serve-web's script
    from the project's folder `source`."""

    def __init__(self, directory, scratch, source):
        self.port = browsers.free_port()
        os.makedirs(scratch, exist_ok=True)
        self.log = open(os.path.join(scratch, "serve-web.log"), "a")
        self.process = subprocess.Popen(
            [os.path.join(source, "scripts", "serve-web.sh"), directory, str(self.port)],
            stdout=self.log, stderr=self.log, env={**os.environ, "TMPDIR": scratch})
        browsers.wait_until(lambda: browsers.connectable(self.port), self.process,
                            "make serve-web's server did not start (serve-web.log)")
        self.url = f"http://127.0.0.1:{self.port}/"

    def close(self):
        browsers.stop_process(self.process)
        self.log.close()


class SlowLink:
    """A slow link between the browser and a server at `port`, as a mobile network's: every
    byte to the browser takes its turn on one downlink of `kbps` for all connections, and
    everything takes rtt / 2 each way, a connection's opening a whole round trip."""

    def __init__(self, port, kbps=400, rtt=0.150):
        self.upstream, self.rate, self.delay = port, kbps * 1000 / 8, rtt / 2
        self.free_at = 0.0  # when the downlink has sent all it was given
        self.lock = threading.Lock()
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.url = f"http://127.0.0.1:{self.listener.getsockname()[1]}/"
        self.closed = False
        self.sockets = []  # every connection's two ends, closed with the link
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while not self.closed:
            try:
                browser, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.connect, args=(browser,), daemon=True).start()

    def connect(self, browser):
        time.sleep(2 * self.delay)
        try:
            server = socket.create_connection(("127.0.0.1", self.upstream))
        except OSError:
            browser.close()
            return
        self.sockets += [browser, server]
        for source, sink, down in ((browser, server, False), (server, browser, True)):
            threading.Thread(target=self.carry, args=(source, sink, down), daemon=True).start()

    def arrival(self, size, down):
        """When `size` bytes sent now arrive at the other end."""
        now = time.monotonic()
        if not down:
            return now + self.delay
        with self.lock:
            self.free_at = max(self.free_at, now) + size / self.rate
            return self.free_at + self.delay

    def carry(self, source, sink, down):
        queue, ready = [], threading.Condition()

        def deliver():
            while True:
                with ready:
                    while not queue:
                        ready.wait()
                    at, n, data = heapq.heappop(queue)
                time.sleep(max(0, at - time.monotonic()))
                try:
                    if data is None:
                        sink.shutdown(socket.SHUT_WR)
                        return
                    sink.sendall(data)
                except OSError:
                    return

        threading.Thread(target=deliver, daemon=True).start()
        n = 0
        while True:
            try:
                data = source.recv(1460)  # a packet's payload
            except OSError:
                data = b""
            with ready:
                heapq.heappush(queue, (self.arrival(len(data), down), n, data or None))
                ready.notify()
            n += 1
            if not data:
                return

    def close(self):
        self.closed = True
        self.listener.close()
        for end in self.sockets:
            end.close()
