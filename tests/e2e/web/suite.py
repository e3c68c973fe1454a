"""What every case of the browser suite shares: the run's settings, the systems the cases bring,
how a case asks for its browser's set-up, the machine's turns, and the base case that starts a
browser on a page server of its own."""

import os
import re
import shutil
import socket
import time
import unittest

import browsers
from browsers import Screen
from page import Page
from servers import PageServer
from sky import Sky


class Settings:
    """The runner's arguments (web_test.py), set before any case runs."""
    args = None


# A few bodies of distinct colours, as in the window tests: two inside the belt, one fast near
# the centre, two outside.
FIXTURE = [
    (3.0, 0.8, 0.3, 1, 0, 0),
    (4.8, 0.7, 2.5, 0, 1, 0),
    (1.5, 0.45, 5.0, 1, 0, 1),
    (10.0, 1.0, 4.0, 0, 0, 1),
    (12.5, 1.2, 1.0, 1, 1, 0),
]
# The share of the lit pixels in which the page's picture may part from the window's: pixels on a
# disc's edge, which two rasterisers count in or out. SwiftShader parts from Mesa in some 2 % of
# them.
EDGE_PIXELS = 0.05
# The least time between two steps of the motion, in ms: its chain of timers waits that long.
STEP_MS = 4
MISSING_FILE = "Unable to open the planet definitions file."


def started_with(webgl=True, **screen):
    """A case's browser, started otherwise than the rest: with no WebGL, or on a Screen that
    asks for a touch screen (touch), a dark scheme (dark) or less motion (still)."""
    def mark(case):
        case.webgl, case.screen = webgl, screen
        return case
    return mark


def on_a_display(case):
    """A case whose pictures Chromium shows in a window on an Xvfb of its own, read from the X
    screen, not headless (browsers.Chromium): a headless capture of a canvas whose frames take
    a second of SwiftShader's work never holds one. WebKitGTK draws on a display already;
    headless Firefox's captures hold such frames."""
    case.on_display = True
    return case


def timed(case):
    """A case that times the page: it runs alone among the browser cases of every test run on
    the machine (MachineTurn), as CI runs the browser suites of two systems side by side."""
    case.timed = True
    return case


class MachineTurn:
    """A browser case's turn on the machine, among the browser suites of every test run on it
    (CI runs two side by side, one in a fresh Debian's root): a timed case runs alone, the others
    two at a time. A turn is a hold on names of Linux's abstract socket namespace, each of which
    one process at a time can bind: the names are shared by every root of the machine's network,
    and let go when their holder ends, however it ends. A case waiting to run alone holds WAITING,
    so that no other case takes a turn before it."""

    SLOTS = ["\0planets-browser-case-0", "\0planets-browser-case-1"]
    WAITING = "\0planets-browser-case-waiting"

    def __init__(self, alone, seconds=900):
        self.held = []
        deadline = time.monotonic() + seconds
        if alone:
            self.hold_when_free(self.WAITING, deadline)
            for name in self.SLOTS:
                self.hold_when_free(name, deadline)
            self.let_go(self.WAITING)
            return
        while True:
            if not self.held_by_another(self.WAITING):
                for name in self.SLOTS:
                    if self.hold(name):
                        return
            self.wait(deadline)

    def hold(self, name):
        held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            held.bind(name)
        except OSError:
            held.close()
            return False
        self.held.append((name, held))
        return True

    def held_by_another(self, name):
        if not self.hold(name):
            return True
        self.let_go(name)
        return False

    def hold_when_free(self, name, deadline):
        while not self.hold(name):
            self.wait(deadline)

    def wait(self, deadline):
        if time.monotonic() > deadline:
            self.close()
            raise RuntimeError("no turn for the case on this machine within its time")
        time.sleep(0.1)

    def let_go(self, name):
        for held in [h for h in self.held if h[0] == name]:
            held[1].close()
            self.held.remove(held)

    def close(self):
        for _, held in self.held:
            held.close()
        self.held = []


# The files of the program, which the page loads from its start.
PROGRAM_FILES = ("planets.txt", "planets.wasm", "planets.js")


def bodies_12000():
    """A 400 KB planets.txt of 12,000 small bodies around the belt."""
    return "".join(f"{6 + i % 7 * 0.9:.5f} {0.05 + i % 5 * 0.01:.4f} {i * 0.000523 % 6.283:.5f} "
                   "0.8 0.4 0.2\n" for i in range(12_000))


def file_text(records):
    return "".join(" ".join(repr(float(v)) for v in r) + "\n" for r in records)


def picture_ms_per_body():
    """What the page reckons one picture costs a body, in ms, as its source writes it: the page
    has it bundled into page.js."""
    with open(os.path.join(Settings.args.source, "web", "files.js")) as f:
        return float(re.search(r"export const pictureMsPerBody = ([0-9.]+);", f.read()).group(1))


class BrowserCase(unittest.TestCase):
    """A case in a browser engine, the runner's --engine: a page server of the case's own, the
    engine started as the case asks (started_with), the page object (page.py) and the sky judge
    (sky.py) on it. Each such case runs in every engine."""

    ENGINES = "every"

    def setUp(self):
        args = Settings.args
        name = self.id().rsplit(".", 1)[-1]
        self.dir = os.path.join(args.scratch, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.server = PageServer(args.page)
        self.addCleanup(lambda: self.server.close())
        engine = browsers.ENGINES[args.engine]
        options = {"node_modules": args.node_modules} if engine is browsers.Firefox else {}
        case = getattr(self, self._testMethodName)
        if engine is browsers.Chromium and getattr(case, "on_display", False):
            options["on_display"] = True
        self.addCleanup(MachineTurn(alone=getattr(case, "timed", False)).close)
        self.asked = getattr(case, "screen", {})
        self.engine = engine(self.dir, webgl=getattr(case, "webgl", True),
                             screen=Screen(**self.asked), **options)
        self.addCleanup(self.engine.quit)
        self.engine.start()
        self.page = Page(self.engine, self.server, self.dir)
        self.addCleanup(self.page.close)
        self.sky = Sky(args.check, self.page)

    def serve(self, directory, folder="/"):
        """The page served from `directory` from now on, at the server's `folder`."""
        self.server.close()
        self.server = self.page.server = PageServer(directory, folder)

    def sample(self):
        return os.path.join(Settings.args.page, "planets.txt")

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def gone(self):
        """A file that is gone by the time the page reads it."""
        path = self.write("gone.txt", file_text(FIXTURE))
        os.remove(path)
        return path

    def warm_up(self):
        """A visitor's browser is running already, its GPU process too: a page with WebGL first,
        so that what is timed is the page, not the browser's start."""
        self.engine.get("data:text/html,<canvas id=c></canvas>"
                        "<script>c.getContext('webgl').clear(0)</script>")

    def opened(self):
        """The page opened on the sample, its first picture judged. Looked for among the first
        few thousand steps only, which is quick: the captures come close together."""
        self.warm_up()
        self.page.open()
        return self.sky.wait_for_picture(self.sample(), max_steps=5000)

    def lacking(self, feature):
        """The case, or its subtest, skipped where the engine lacks `feature` (LACKS in
        browsers.py), by the engine's name."""
        if feature in self.engine.LACKS:
            raise browsers.Unable(self.engine.LACKS[feature])

    def needs(self, feature, given, why):
        """What the case needs of the engine: skipped where the engine lacks it; elsewhere
        `given` must be true, or the case fails with `why`."""
        self.lacking(feature)
        self.assertTrue(given, f"{self.engine.name}: {why}")

    def set_up_taken(self):
        """The case's browser is as it asked (started_with): a set-up that does not take fails
        in an engine that takes it, and is skipped, by name, in one that cannot."""
        for wish in self.asked:
            if wish not in self.engine.TAKES:
                raise browsers.Unable(f"{self.engine.name} cannot be set up for {wish} here")
            query = self.engine.TAKES[wish]
            self.assertTrue(self.page.matches(query),
                            f"{self.engine.name} was set up for {wish}, and the page does not "
                            f"see {query}")
