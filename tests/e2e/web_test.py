#!/usr/bin/python3
"""The web build in a browser engine, Chromium, Firefox or WebKitGTK (browsers.py), driven by
the engine's own input, its canvas captured and judged by web_check, the window tests' sky model.

    web_test.py --engine chromium|firefox|webkitgtk --page PAGE --check WEB_CHECK --scratch DIR
                [--node-modules DIR] [WebPage.testCase ...]

The page is served on 127.0.0.1 by a server of the test's own. The browsers and drivers are the
ones on PATH, or where the settings of browsers.py say. Needs Selenium (Debian's python3-selenium)
and Pillow (python3-pil); Firefox needs Node.js and puppeteer-core in --node-modules, PageAudit
Lighthouse there. Nothing is written outside the scratch directory, where each browser's profile
and HOME are, but for Lighthouse's Chromium's profile, in a folder of /tmp removed after it.
"""

import argparse
import base64
import concurrent.futures
import gzip
import http.client
import http.server
import io
import json
import math
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request
import zlib

import browsers
from browsers import Screen
from servers import PageServer, RealHost, SlowLink, compressed_sizes
from PIL import Image

ARGS = None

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
# Far more steps than a case lets the program take.
MAX_STEPS = 100000
# The least time between two steps of the motion, in ms: its chain of timers waits that long.
STEP_MS = 4
MISSING_FILE = "Unable to open the planet definitions file."
# The page answers a script within this, or the case fails with its own word: a page frozen by
# a picture it should not have drawn, rather than the driver's own time-out much later.
ANSWER_SECONDS = 20


def started_with(webgl=True, **screen):
    """A case's browser, started otherwise than the rest: with no WebGL, or on a Screen that
    asks for a touch screen (touch), a dark scheme (dark) or less motion (still)."""
    def mark(case):
        case.webgl, case.screen = webgl, screen
        return case
    return mark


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


# The status line's words for the sample, as the page says them.
SAMPLE_MOVING = "Moving: the sample planets.txt."
SAMPLE_STOPPED = "Stopped: the sample planets.txt. Run sets it moving."

# The files of the program, which the page loads from its start.
PROGRAM_FILES = ("planets.txt", "planets.wasm", "planets.js")


def bodies_12000():
    """A 400 KB planets.txt of 12,000 small bodies around the belt."""
    return "".join(f"{6 + i % 7 * 0.9:.5f} {0.05 + i % 5 * 0.01:.4f} {i * 0.000523 % 6.283:.5f} "
                   "0.8 0.4 0.2\n" for i in range(12_000))


def file_text(records):
    return "".join(" ".join(repr(float(v)) for v in r) + "\n" for r in records)


class Judged:
    """What web_check found in a picture: the step counts FIRST..LAST from the start."""

    def __init__(self, first, last):
        self.first, self.last = first, last

    @property
    def steps(self):
        return (self.first + self.last) / 2

    def __repr__(self):
        return f"steps {self.first}..{self.last}"


class WebPage(unittest.TestCase):
    def setUp(self):
        name = self.id().rsplit(".", 1)[-1]
        self.dir = os.path.join(ARGS.scratch, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.shots = 0
        self.server = PageServer(ARGS.page)
        self.addCleanup(self.server.close)
        engine = browsers.ENGINES[ARGS.engine]
        options = {"node_modules": ARGS.node_modules} if engine is browsers.Firefox else {}
        case = getattr(self, self._testMethodName)
        self.addCleanup(MachineTurn(alone=getattr(case, "timed", False)).close)
        self.asked = getattr(case, "screen", {})
        self.engine = engine(self.dir, webgl=getattr(case, "webgl", True),
                             screen=Screen(**self.asked), **options)
        self.addCleanup(self.engine.quit)
        self.engine.start()
        self.answers = concurrent.futures.ThreadPoolExecutor(max_workers=1)
        self.addCleanup(self.answers.shutdown, wait=False)

    # The page and the program's frame.

    def js(self, body):
        answer = self.answers.submit(self.engine.script, body)
        try:
            return answer.result(timeout=ANSWER_SECONDS)
        except concurrent.futures.TimeoutError:
            # Said at once: the driver, still waiting, may hold up the case's end.
            why = f"the page gave no answer within {ANSWER_SECONDS} s: it is busy or frozen"
            print(why, file=sys.stderr, flush=True)
            self.fail(why)

    def now(self):
        """Milliseconds since the page began to load."""
        return self.js("return performance.now()")

    def open_page(self):
        self.engine.get(self.server.url + "index.html")

    def frame_box(self):
        return self.js(
            "const f = document.querySelector('#box iframe');"
            "if (!f) return null;"
            "const r = f.getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")

    def in_frame(self, script):
        return self.js(
            "const w = document.querySelector('#box iframe').contentWindow;" + script)

    def note(self):
        """What the program's frame says over or in place of the picture; "" before the page
        has made the frame, which it does once the sample is fetched."""
        return self.js("const f = document.querySelector('#box iframe');"
                       "const n = f && f.contentWindow.document.getElementById('note');"
                       "return n ? n.textContent : '';")

    def text_of(self, selector):
        """An element's text as it reads on the page."""
        return self.js(f"return document.querySelector('{selector}').innerText").strip()

    def output(self):
        return self.text_of("#output")

    def box_text(self):
        return self.js("return document.getElementById('text').value")

    def running(self):
        return self.text_of("#running")

    def asking(self):
        """Whether the page asks before it runs a system, its question in sight."""
        return self.js("return !document.getElementById('ask').hidden")

    def canvas_size(self):
        """The program's canvas, in device pixels."""
        return self.in_frame("const c = w.document.getElementById('canvas');"
                             "return [c.width, c.height]")

    def pressed(self):
        """Whether Run and Stop are pressed, as a screen reader is told."""
        return self.js("return ['run', 'stop'].map((id) =>"
                       "  document.getElementById(id).getAttribute('aria-pressed') === 'true')")

    def told(self, words):
        """The status line once it says `words`, or what it says after 10 s."""
        return words if self.wait_for(lambda: self.running() == words) else self.running()

    def moving(self, planets_txt):
        """Whether the bodies move, seen in two pictures half a second apart."""
        before = self.judged(self.capture(), planets_txt)
        time.sleep(0.5)
        return self.judged(self.capture(), planets_txt).first > before.last

    def standing(self, planets_txt):
        """Whether the bodies stand still, seen in two still pictures half a second apart."""
        before = self.judged(self.still(), planets_txt)
        time.sleep(0.5)
        return self.judged(self.still(), planets_txt).first == before.first

    def click(self, selector):
        """A left click on the middle of the element, as the mouse gives it."""
        x, y, width, height = self.js(
            f"const e = document.querySelector('{selector}');"
            "e.scrollIntoView({block: 'nearest'});"
            "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        self.press("left", (x, y, width, height))

    def type_text(self, text, at_once=False):
        """The text box's whole text replaced as a visitor types it; with at_once, Ctrl+Enter
        after it."""
        self.click("#text")
        self.engine.keys(("CONTROL", "a"), "DELETE", text)
        if at_once:
            self.engine.keys(("CONTROL", "ENTER"))

    def watch_runs(self):
        """From now on, the page time of every run the page starts (each a new frame in the box)
        and of every key pressed in the text box, for runs() and keys()."""
        self.js("window.testRuns = []; window.testKeys = [];"
                "new MutationObserver((records) => {"
                "  for (const r of records) for (const n of r.addedNodes)"
                "    if (n.tagName === 'IFRAME') testRuns.push(performance.now());"
                "}).observe(document.getElementById('box'), {childList: true});"
                "document.getElementById('text').addEventListener('keydown',"
                "  (event) => testKeys.push([event.key, performance.now(), event.ctrlKey]));")

    def runs(self):
        return self.js("return window.testRuns")

    def keys(self):
        return self.js("return window.testKeys")

    def link_text(self):
        """The text that the page's address carries, as another visitor's page reads it."""
        code = self.js("return location.hash")
        self.assertTrue(code.startswith("#planets="), f"the address carries no system: {code!r}")
        code = code[len("#planets="):]
        data = base64.urlsafe_b64decode(code[1:] + "=" * (-len(code[1:]) % 4))
        return (zlib.decompress(data, -15) if code[0] == "z" else data).decode()

    def set_size(self, width, height):
        """The box's size, as dragging its corner sets it."""
        self.js(
            f"const b = document.getElementById('box');"
            f"b.style.width = '{width}px'; b.style.height = '{height}px';")

    # Pictures.

    def capture(self):
        """The canvas as the page shows it, 8 bits per channel, in a PNG of the scratch dir;
        scrolled into view first, as a visitor looks at it."""
        self.js("document.getElementById('box').scrollIntoView({block: 'nearest'})")
        shot = self.engine.shot(*self.frame_box())
        self.shots += 1
        path = os.path.join(self.dir, f"shot{self.shots:03}.png")
        with open(path, "wb") as f:
            f.write(shot)
        return path

    def judged(self, path, planets_txt):
        """web_check's verdict on a picture, which must show the bodies of planets_txt."""
        verdict = self.judge(path, planets_txt)
        self.assertIsNotNone(verdict, getattr(self, "why", ""))
        return verdict

    def judge(self, path, planets_txt, max_steps=MAX_STEPS):
        """web_check's verdict on a picture, or None with its reason kept in self.why."""
        done = subprocess.run([ARGS.check, path, planets_txt, str(max_steps)],
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            self.why = done.stderr.strip() + f" ({path})"
            return None
        first, last = map(int, done.stdout.split()[1:3])
        return Judged(first, last)

    def still(self, seconds=10):
        """A capture once the picture has stood still for 300 ms."""
        deadline = time.monotonic() + seconds
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            path = self.capture()
            with open(path, "rb") as f:
                data = f.read()
            if data != last:
                last, since = data, time.monotonic()
            elif time.monotonic() - since >= 0.3:
                return path
            time.sleep(0.05)
        self.fail("the picture keeps changing")

    def wait_for_picture(self, planets_txt, seconds=10, max_steps=MAX_STEPS):
        """The first capture that the sky model accepts, and when it was taken (page time)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            box = self.frame_box()
            if box and box[2] > 0:
                at = self.now()
                judged = self.judge(self.capture(), planets_txt, max_steps)
                if judged:
                    return judged, at
            time.sleep(0.01)
        self.fail("no picture of the bodies of " + planets_txt + " came: " +
                  getattr(self, "why", "no frame"))

    def set_up_taken(self):
        """The case's browser is as it asked (started_with): a set-up that does not take fails
        in an engine that takes it, and is skipped, by name, in one that cannot."""
        for wish in self.asked:
            if wish not in self.engine.TAKES:
                raise browsers.Unable(f"{self.engine.name} cannot be set up for {wish} here")
            query = self.engine.TAKES[wish]
            self.assertTrue(self.js(f"return matchMedia('{query}').matches"),
                            f"{self.engine.name} was set up for {wish}, and the page does not "
                            f"see {query}")

    @staticmethod
    def wait_for(condition, seconds=10):
        """condition's first true answer within `seconds`, or its last answer."""
        deadline = time.monotonic() + seconds
        while True:
            answer = condition()
            if answer or time.monotonic() > deadline:
                return answer
            time.sleep(0.05)

    def stopped(self, planets_txt, button="right"):
        """Stops the motion with a press of `button`; the still picture, judged."""
        self.press(button)
        return self.judged(self.still(), planets_txt)

    # Input: the browser's own mouse, at the middle of the canvas or of the box `at`.

    def middle(self, at=None):
        x, y, width, height = at or self.frame_box()
        return x + width / 2, y + height / 2

    def mouse(self, kind, button, at=None):
        self.engine.mouse(kind, button, *self.middle(at))

    def press(self, button, at=None):
        self.mouse("down", button, at)
        self.mouse("up", button, at)

    def stop_and_run_at_once(self):
        """A right press and a left press in one task of the page: the protocol's presses come a
        few milliseconds apart at best, later than the motion's next step, so these two are the
        DOM's own mousedown events, dispatched on the canvas, as GLUT's listeners receive them."""
        self.in_frame("const canvas = w.document.getElementById('canvas');"
                      "for (const button of [2, 0])"
                      "  canvas.dispatchEvent(new w.MouseEvent('mousedown',"
                      "                       {button: button, bubbles: true, cancelable: true}));")

    # Files.

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def pick(self, path):
        """The file chosen in the page's file picker, as the browser's file dialog sets it."""
        self.engine.pick("#pick", path)

    def sample(self):
        return os.path.join(ARGS.page, "planets.txt")

    def opened(self):
        """The page opened on the sample, its first picture judged. Looked for among the first
        few thousand steps only, which is quick: the captures come close together."""
        # A visitor's browser is running already, its GPU process too: a page with WebGL first,
        # so that what is timed is this page, not the browser's start.
        self.engine.get("data:text/html,<canvas id=c></canvas>"
                        "<script>c.getContext('webgl').clear(0)</script>")
        self.open_page()
        return self.wait_for_picture(self.sample(), max_steps=5000)

    def rate(self, planets_txt, seconds=2.0, quick_stops=0):
        """Steps per second, from a stopped picture: run, wait, stop, and count. With quick_stops,
        the motion is stopped and run again that many times while it runs, each time at once."""
        before = self.judged(self.still(), planets_txt)
        start = time.monotonic()
        self.press("left")
        for _ in range(quick_stops):
            time.sleep(0.05)
            self.stop_and_run_at_once()
        time.sleep(seconds)
        self.press("right")
        span = time.monotonic() - start
        after = self.judged(self.still(), planets_txt)
        return (after.steps - before.steps) / span

    # The cases.

    @timed
    def testOpensOnTheSampleMovingWithinASecond(self):
        first, at = self.opened()
        # A capture takes a while (WebKitGTK's some 200 ms), and the bodies may have moved on by
        # the one accepted: each step comes at least 4 ms after the last, so the first picture
        # was drawn at least that long per step before.
        drawn_by = at - max(first.first - 1, 0) * STEP_MS
        print(f"first picture by {drawn_by:.0f} ms after the page began to load "
              f"(seen at {at:.0f} ms, at {first})")
        self.assertLess(drawn_by, 1000, "the first picture came late")
        time.sleep(0.5)
        later = self.judged(self.capture(), self.sample())
        spent = self.now() - at
        self.assertGreater(later.first, first.last, "the bodies do not move by themselves")
        # What the reckoning above stands on: the fewest steps taken, over the most time spent.
        self.assertLessEqual((later.first - first.last) / spent, 1 / STEP_MS,
                             f"steps come closer than {STEP_MS} ms")
        self.assertEqual(self.output(), "", "the sample writes nothing")

    def record_long_tasks(self):
        """From the next page on, every task of the page and of its frames over 50 ms, as
        Chromium's Long Tasks API tells them from the start of each, into testTasks."""
        self.engine.cdp("Page.enable")
        self.engine.cdp("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.testTasks = [];"
            "new PerformanceObserver((list) => {"
            "  for (const task of list.getEntries()) top.testTasks.push(task.duration);"
            "}).observe({type: 'longtask', buffered: true});"))

    def long_tasks_recorded(self):
        """The tasks that record_long_tasks has recorded so far, once the recorder has shown that
        it records: a task of 320 ms, provoked on purpose after them, must come into it too."""
        tasks = self.js("return testTasks.slice()")
        self.js("setTimeout(() => {"
                "  const end = performance.now() + 320; while (performance.now() < end) {}"
                "}, 0)")
        self.assertTrue(self.wait_for(lambda: any(
            t >= 300 for t in self.js("return testTasks")[len(tasks):]), 5),
            "the recorder of long tasks missed a task of 320 ms provoked on purpose")
        return tasks

    @timed
    def testTheSampleStartsWithNoTaskOver200ms(self):
        """The wasm's compile, the shaders and the program's start do not block the page
        together: no task of the page or of its frame over 200 ms in the page's first 5 s, as
        the Long Tasks API tells them from the start of each."""
        if self.engine.name != "Chromium":
            self.skipTest("only Chromium has the Long Tasks API")
        self.record_long_tasks()
        self.opened()
        time.sleep(max(0, 5 - self.now() / 1000))
        tasks = self.long_tasks_recorded()
        print(f"the tasks over 50 ms in the first 5 s: {[round(t) for t in tasks]}")
        self.assertLess(max(tasks, default=0), 200, "the start blocks the page")

    def testButtonsRunAndStopAsOnTheDesktop(self):
        self.opened()
        stopped = self.stopped(self.sample(), "right")
        # Releases, other buttons and the wheel do nothing.
        self.mouse("up", "left")
        self.engine.wheel(*self.middle(), 120)
        # The wheel scrolls the page, the picture with it: back, for the pictures to compare.
        time.sleep(0.3)
        self.js("scrollTo({top: 0, behavior: 'instant'})")
        with self.subTest("back button"):
            self.mouse("down", "back")
        time.sleep(0.5)
        self.assertEqual(self.judged(self.still(), self.sample()).first, stopped.first,
                         "stopped, it moved without a left press")
        self.press("left")
        time.sleep(0.5)
        middle = self.stopped(self.sample(), "middle")
        self.assertGreater(middle.first, stopped.last, "a left press does not run it")
        time.sleep(0.5)
        self.assertEqual(self.judged(self.still(), self.sample()).first, middle.first,
                         "a middle press does not stop it")

    def testRightPressOpensNoMenu(self):
        self.opened()
        self.in_frame("w.document.addEventListener('contextmenu',"
                      " (e) => { w.menus = (w.menus || []).concat(e.defaultPrevented); });")
        self.press("right")
        self.assertEqual(self.in_frame("return w.menus"), [True], "a right press opens a menu")

    @timed
    def testStopThenRunAtOnceKeepsTheSpeed(self):
        self.opened()
        self.press("right")
        steady = self.rate(self.sample())
        # Stopped and run again at once, three times: each stop and run falls between two steps.
        after = self.rate(self.sample(), quick_stops=3)
        print(f"steps per second: {steady:.0f}, then {after:.0f} after quick stops and runs")
        self.assertGreater(steady, 50, "the motion is too slow to tell")
        self.assertLess(after, 1.3 * steady, "quick stops and runs speed the motion up")

    def testWideAndTallKeepTheAnglesWithTheShorterSideSpanning30(self):
        self.engine.set_screen(Screen(1200, 1000))  # room for the largest
        self.opened()
        stopped = self.stopped(self.sample())
        for width, height in ((420, 250), (250, 420), (600, 600)):
            self.set_size(width, height)
            judged = self.judged(self.still(), self.sample())
            # A larger picture tells the steps more closely: the ranges must overlap.
            self.assertTrue(judged.first <= stopped.last and stopped.first <= judged.last,
                            f"at {width}x{height} {judged}, before {stopped}: it moved")
            self.assertEqual(self.frame_box()[2:], [width, height])

    def testABoxMadeLargerBeforeARunIsFilledByIt(self):
        self.opened()
        self.set_size(420, 250)
        path = self.write("planets.txt", file_text(FIXTURE))
        self.pick(path)
        self.wait_for_picture(path)
        self.assertEqual(self.canvas_size(), [420, 250])

    def testHiddenPageTakesNoStepsAndResumes(self):
        self.opened()
        self.press("right")
        steady = self.rate(self.sample(), 1.0)
        before = self.stopped(self.sample())
        # Shown, it runs between the press and the hiding, and between the showing and the stop:
        # as long as the driver takes for those, which the steps may fill.
        pressed = time.monotonic()
        self.press("left")
        self.engine.hide()
        hidden = time.monotonic()
        self.assertEqual(self.js("return document.visibilityState"), "hidden")
        time.sleep(2)
        shown = time.monotonic()
        self.engine.show()
        self.press("right")
        visible = (hidden - pressed) + (time.monotonic() - shown)
        after = self.judged(self.still(), self.sample())
        taken = after.steps - before.steps - steady * visible
        print(f"{taken:.0f} steps over {shown - hidden:.1f} s hidden, at {steady:.0f} a second")
        self.assertLess(taken, 0.2 * steady * (shown - hidden), "steps were taken while hidden")
        self.press("left")
        time.sleep(0.5)
        self.assertGreater(self.stopped(self.sample()).first, after.last, "it does not resume")

    def testAPageOpenedHiddenTakesNoStepsUntilShown(self):
        self.opened()
        self.press("right")
        steady = self.rate(self.sample(), 1.0)
        self.engine.hide()
        self.open_page()
        self.assertEqual(self.js("return document.visibilityState"), "hidden")
        time.sleep(2)
        # Shown, it runs until the stop: as long as the driver takes to show it and press.
        shown = time.monotonic()
        self.engine.show()
        self.press("right")
        visible = time.monotonic() - shown
        first = self.judged(self.still(), self.sample())
        taken = first.steps - steady * visible
        print(f"{taken:.0f} steps after 2 s opened hidden, at {steady:.0f} a second")
        self.assertLess(taken, 0.2 * steady * 2, "steps were taken while hidden")

    # Each step turns a body by its own Kepler speed: after many steps the fast inner body and
    # the slow outer ones must all stand where one common step count puts them.
    def testOwnFileByThePickerAndManySteps(self):
        self.opened()
        path = self.write("planets.txt", file_text(FIXTURE))
        self.pick(path)
        self.wait_for_picture(path)
        self.stopped(path)
        self.assertEqual(self.output(), "")
        self.press("left")
        time.sleep(3)
        many = self.stopped(path)
        self.assertGreater(many.first, 400, "too few steps to tell")

    def testOwnFileDropped(self):
        self.opened()
        path = self.write("dropped.txt", file_text(FIXTURE[:3]))
        x, y, width, height = self.frame_box()
        self.engine.drop(path, x + width / 2, y + height + 40)
        self.wait_for_picture(path)
        self.stopped(path)

    def testTextInsideARecordWarnsOnThePage(self):
        self.opened()
        path = self.write("planets.txt", "3 0.8 0.3 1 0 0\n4.8 0.7 oops 0 1 0\n12.5 1.2 1 1 1 0\n")
        self.pick(path)
        first = self.write("first.txt", file_text(FIXTURE[:1]))
        self.wait_for_picture(first)
        self.stopped(first)
        self.assertEqual(self.output(), 'planets.txt:2: expected a number, found "oops"; '
                                        "reading stopped after 1 body")

    def testEmptyAndUnreadablePicks(self):
        self.opened()
        empty = self.write("empty.txt", "")
        self.pick(empty)
        self.wait_for_picture(empty)
        self.stopped(empty)
        self.assertEqual(self.output(), "It holds no bodies: only the belt is drawn.")
        # A file that is gone by the time it is read: the program finds no planets.txt.
        with self.subTest("gone"):
            gone = self.write("gone.txt", file_text(FIXTURE))
            os.remove(gone)
            self.pick(gone)
            self.wait_for(lambda: "status" in self.output())
            lines = self.output().splitlines()
            self.assertIn(MISSING_FILE, lines)
            self.assertEqual(lines[-1], "The program ended with status 1.")

    def testTextBoxHoldsTheSampleAndAnEditedTextIsDrawnAndShared(self):
        self.opened()
        with open(self.sample()) as f:
            self.assertEqual(self.box_text(), f.read())
        edited = file_text(FIXTURE)
        entries = self.js("return history.length")
        self.type_text(edited)
        self.assertEqual(self.box_text(), edited)
        self.wait_for_picture(self.write("edited.txt", edited))
        self.assertEqual(self.running(), "Moving: the text in the box.")
        self.assertEqual(self.link_text(), edited)
        self.assertEqual(self.js("return history.length"), entries,
                         "an edit made an entry in the history")
        # So Back after an edit leaves the page, for the one opened before it.
        self.engine.back()
        self.assertTrue(self.wait_for(lambda: self.js("return location.protocol") == "data:"),
                        "Back after an edit stayed on the page")

    def testTypingRunsOnceAfterThePauseAndCtrlEnterAtOnce(self):
        """The typing pause is 600 ms from the last key: however many keys, one run. Ctrl+Enter
        runs the text as it is pressed, well inside the pause, and the pause then runs nothing
        more."""
        self.opened()
        self.watch_runs()
        typed = file_text(FIXTURE[:2])
        self.type_text(typed)
        self.wait_for_picture(self.write("typed.txt", typed))
        time.sleep(1.5)
        runs, keys = self.runs(), self.keys()
        self.assertEqual(len(runs), 1, f"runs for {len(keys)} keys")
        self.assertGreaterEqual(runs[0] - keys[-1][1], 550, "ran before the pause was over")
        at_once = file_text(FIXTURE[2:4])
        self.type_text(at_once, at_once=True)
        self.wait_for_picture(self.write("at_once.txt", at_once))
        time.sleep(1.5)
        runs, keys = self.runs()[1:], self.keys()
        enter = [at for key, at, ctrl in keys if key == "Enter" and ctrl]
        self.assertEqual(len(enter), 1)
        self.assertEqual(len(runs), 1, "runs after Ctrl+Enter")
        self.assertLess(runs[0] - enter[0], 150, "Ctrl+Enter did not run the text at once")

    def testAPickWithinTheTypingPauseIsWhatRuns(self):
        """The newest system wins: a file picked while the typing pause still runs replaces the
        typed text, which then never runs."""
        self.opened()
        self.watch_runs()
        picked = self.write("picked.txt", file_text(FIXTURE[3:]))
        self.type_text(file_text(FIXTURE[:1]))
        self.pick(picked)
        self.wait_for_picture(picked)
        time.sleep(1.5)
        keys, runs = self.keys(), self.runs()
        if runs[0] - keys[-1][1] >= 600:
            raise browsers.Unable(f"{self.engine.name} took the pause's length to pick a file")
        self.assertEqual(len(runs), 1, "the typed text ran after the pick")
        self.assertTrue(self.running().startswith("Moving: picked.txt, "), self.running())
        self.stopped(picked)

    def testLinksOpenOnTheirSystemsAndBackReturns(self):
        """Both forms of link: deflated where the browser compresses, plain otherwise. The second
        opens in the same page, as a link pasted into its address does; back returns to the
        first, text and all."""
        first, second = file_text(FIXTURE[1:4]), file_text(FIXTURE[3:])
        deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = deflate.compress(first.encode()) + deflate.flush()
        links = (("z" + base64.urlsafe_b64encode(packed).decode().rstrip("="), first),
                 ("t" + base64.urlsafe_b64encode(second.encode()).decode().rstrip("="), second))
        for code, text in links:
            with self.subTest(form=code[0]):
                self.engine.get(self.server.url + "index.html#planets=" + code)
                self.wait_for_picture(self.write("linked.txt", text))
                self.assertEqual(self.box_text(), text)
                self.assertEqual(self.running(), "Moving: the link's system.")
        self.engine.back()
        self.wait_for_picture(self.write("linked.txt", first))
        self.assertEqual(self.box_text(), first)
        # A link cut short, as a chat program may cut one: the sample, and a word why in the
        # page's own words; the address drops it.
        self.engine.get(self.server.url + "index.html#planets=" + links[0][0][:20])
        self.wait_for_picture(self.sample())
        self.assertIn("The link's system could not be read: its compressed text is broken.",
                      self.output())
        self.assertEqual(self.js("return location.hash"), "")

    def testALinkOpenedOnTheBarePageThenBackShowsTheSample(self):
        """The address and the picture agree: back from a link to the bare page is the sample,
        text and all."""
        self.opened()
        linked = file_text(FIXTURE[1:4])
        code = "t" + base64.urlsafe_b64encode(linked.encode()).decode().rstrip("=")
        self.engine.get(self.server.url + "index.html#planets=" + code)
        self.wait_for_picture(self.write("linked.txt", linked))
        self.engine.back()
        self.wait_for(lambda: self.js("return location.hash") == "")
        self.wait_for_picture(self.sample())
        with open(self.sample()) as f:
            self.assertEqual(self.box_text(), f.read())
        self.assertEqual(self.running(), SAMPLE_MOVING)

    def testDownloadGivesTheBytesOfTheBox(self):
        self.opened()
        saved = os.path.join(self.engine.downloads, "planets.txt")
        with open(self.sample(), "rb") as f:
            sample = f.read()
        # The sample; a file of CR LF lines, which the box shows with LF; a text typed.
        crlf = self.write("crlf.txt", "")
        with open(crlf, "wb") as f:
            f.write(file_text(FIXTURE[:2]).replace("\n", "\r\n").encode())
        typed = file_text(FIXTURE[2:])
        crlf_bytes = open(crlf, "rb").read()
        for what, bring, expected in (("sample", None, sample),
                                      ("CR LF file", lambda: self.pick(crlf), crlf_bytes),
                                      ("typed", lambda: self.type_text(typed), typed.encode())):
            with self.subTest(what):
                if bring:
                    bring()
                    self.wait_for_picture(self.write("expected.txt", expected.decode()))
                if os.path.exists(saved):
                    os.remove(saved)
                self.click("#download")
                # Saved whole: no browser's file of a download under way (.part, .crdownload)
                # beside it, where Firefox puts an empty planets.txt at the start.
                self.wait_for(lambda: os.listdir(self.engine.downloads) == ["planets.txt"])
                with open(saved, "rb") as f:
                    self.assertEqual(f.read(), expected)

    def testTheSameFilePickedTwiceWithNewContentsRunsTheSecond(self):
        self.opened()
        path = self.write("planets.txt", file_text(FIXTURE[:2]))
        self.pick(path)
        self.wait_for_picture(path)
        self.write("planets.txt", file_text(FIXTURE[2:]))
        self.pick(path)
        self.wait_for_picture(path)
        self.assertEqual(self.box_text(), file_text(FIXTURE[2:]))

    def testFileDroppedOnThePictureRuns(self):
        self.opened()
        path = self.write("dropped.txt", file_text(FIXTURE[1:]))
        self.engine.drop(path, *self.middle())
        self.wait_for_picture(path)
        self.assertTrue(self.running().startswith("Moving: dropped.txt, "), self.running())
        self.assertEqual(self.box_text(), file_text(FIXTURE[1:]))

    def testAWarningsLineIsFoundInTheText(self):
        self.opened()
        lines = file_text(FIXTURE[:3]).splitlines()
        lines[2] = "1.5 0.45 5.0 1 oops 1"
        self.type_text("\n".join(lines) + "\n", at_once=True)
        self.wait_for(lambda: "oops" in self.output())
        self.assertEqual(self.output(), 'planets.txt:3: expected a number, found "oops"; '
                                        "reading stopped after 2 bodies")
        self.click("#output button")
        selected = self.js(
            "const t = document.getElementById('text');"
            "return [document.activeElement === t,"
            "        t.value.slice(t.selectionStart, t.selectionEnd)];")
        self.assertEqual(selected, [True, lines[2]])
        # Mended, the text runs afresh, and the old run's warning goes with it.
        lines[2] = " ".join(map(str, FIXTURE[2]))
        self.type_text("\n".join(lines) + "\n", at_once=True)
        self.wait_for_picture(self.write("mended.txt", "\n".join(lines) + "\n"))
        self.assertEqual(self.output(), "")

    def testAPhoneWideWarningWrapsAndBinaryAndLargeFilesAreDescribed(self):
        self.engine.set_screen(Screen(390, 844, mobile=True))
        self.opened()
        binary = os.path.join(self.dir, "binary.bin")
        with open(binary, "wb") as f:
            f.write(bytes(range(0x80, 0x100)) * 3 + b" 1 2 3 4 5 6\n")
        self.pick(binary)
        self.wait_for(lambda: "\\x80" in self.output())
        self.assertIn("planets.txt:1: expected a number", self.output())
        # A phone's browser widens its layout to the widest content and zooms out, so the width
        # to keep to is the phone's.
        with self.subTest("as wide as the phone"):
            inner = self.js("return innerWidth")
            if inner > 390:
                raise browsers.Unable(f"{self.engine.name}'s window is no narrower than {inner} px")
            width = self.js("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 390, "the page is wider than the phone")
        self.assertEqual(self.box_text(), "")
        self.assertEqual(self.running(), "Moving: binary.bin, 397 bytes (picked), not text.")
        placeholder = "return document.getElementById('text').placeholder"
        self.assertIn("binary.bin is not text", self.js(placeholder))
        # An empty file next: the box is empty again, and speaks of nothing gone by.
        empty = self.write("empty.txt", "")
        self.pick(empty)
        self.wait_for_picture(empty)
        self.assertNotIn("binary.bin", self.js(placeholder))
        # Text, but more than the box takes: one body, and 600 KB of spaces.
        large = self.write("large.txt", "3 0.8 0.3 1 0 0\n" + " " * 600_000)
        self.pick(large)
        self.wait_for_picture(large)
        self.assertEqual(self.box_text(), "")
        self.assertEqual(self.running(),
                         "Moving: large.txt, 586.0 KB (picked), too large to show in the box.")

    def testBigFileAsksFirstAndThePageAnswersThroughout(self):
        self.opened()
        stopped = self.stopped(self.sample())
        big = os.path.join(self.dir, "big.txt")
        bodies = 1_800_000  # 50 MB
        with open(big, "w") as f:
            f.write("3 0.8 0.3 1 0 0\n" * bodies)
        self.pick(big)
        # Every answer of the page comes within a second, while it reads the file and asks.
        slowest, deadline = 0, time.monotonic() + 30
        while time.monotonic() < deadline:
            start = time.monotonic()
            asking = self.asking()
            slowest = max(slowest, time.monotonic() - start)
            if asking:
                break
            time.sleep(0.05)
        self.assertTrue(asking, "the page did not ask before running the big file")
        self.assertLess(slowest, 1.0, "the page stopped answering")
        question = self.text_of("#ask-text")
        self.assertIn(f"big.txt holds up to {bodies:,} bodies", question)
        self.click("#ask-keep")
        self.assertEqual(self.judged(self.still(), self.sample()).first, stopped.first,
                         "kept, the system that ran is not the one that runs")
        self.assertEqual(self.running(), SAMPLE_STOPPED)
        # Asked again, and a text typed meanwhile: the newer system runs, and the question goes.
        self.pick(big)
        self.assertTrue(self.wait_for(self.asking, 30), "the page did not ask again")
        typed = file_text(FIXTURE[:2])
        self.type_text(typed, at_once=True)
        self.wait_for_picture(self.write("typed.txt", typed))
        self.assertFalse(self.asking(), "the question stays after a newer system")

    def key_answers(self, count, busy_ms=0):
        """For each of `count` keys sent into the text box: the time, in ms, from the key sent
        to the page's word that it took it, the driver's time both ways included; and how long
        the key waited in the page, from the time stamp the engine gave it to its handler
        running. With busy_ms, each key is sent while a task of the page's takes that long."""
        self.click("#text")
        # One listener, whatever the number of calls: a second would count each key twice, and
        # the next key would seem answered before it was sent.
        self.js("window.testKeys = [];"
                "if (!window.testKeysHeard) {"
                "  window.testKeysHeard = true;"
                "  document.getElementById('text').addEventListener('keydown',"
                "    (e) => testKeys.push(performance.now() - e.timeStamp));"
                "}")
        answers = []
        for i in range(count):
            time.sleep(0.05 + i % 7 * 0.031)  # not in step with the pictures
            if busy_ms:
                self.js(f"setTimeout(() => {{ const t = performance.now();"
                        f" while (performance.now() - t < {busy_ms}); }}, 20)")
                time.sleep(0.04)
            sent = time.monotonic()
            self.engine.keys("ARROW_DOWN")
            while self.js("return testKeys.length") <= i:
                self.assertLess(time.monotonic() - sent, 5, "a key went unanswered")
            answers.append((time.monotonic() - sent) * 1000)
        waits = self.js("return testKeys")
        return answers, waits

    @timed
    def testWhileAFileOf12000BodiesRunsEveryKeyIsAnsweredWithin100ms(self):
        """A 400 KB file of 12,000 bodies: a picture of them is short work, and the page answers
        a key in its text box within 100 ms while they move. Each of 20 keys must be answered.
        A key waits at most for the task the page is in to end: in Chromium, no task while the
        keys are pressed may take 100 ms (Long Tasks API). WebKitGTK stamps a key with the time
        it takes it from the driver, and the time from that stamp to the key's handler is the
        wait; a key sent during a task of 150 ms must show that task, or the stamp is not
        watching. Firefox stamps a key only as it hands it to the page: there each key's answer
        is timed from the test's side, from the key sent to the page's word that it took it,
        less the driver's own time, the median answer on the sample's few bodies. (ChromeDriver's
        own time varies too much on a loaded machine for that.)"""
        engine = self.engine.name
        if engine == "Chromium":
            self.record_long_tasks()
        self.opened()
        if engine == "WebKitGTK":
            _, waits = self.key_answers(1, busy_ms=150)
            self.assertGreater(waits[0], 100, "a key sent during a long task did not wait")
        driver = sorted(self.key_answers(11)[0])[5]
        path = self.write("bodies12000.txt", bodies_12000())
        self.assertGreater(os.path.getsize(path), 400_000)
        self.pick(path)
        self.assertTrue(self.wait_for(lambda: "bodies12000.txt" in self.running(), 10),
                        "the page asked, or did not run the file")
        time.sleep(2)  # read, and the first pictures drawn
        if engine == "Chromium":
            self.js("testTasks.length = 0")
        answers, waits = self.key_answers(20)
        print(f"the keys were answered within {max(answers):.0f} ms, {sorted(answers)[10]:.0f} ms "
              f"median, the driver's part {driver:.0f} ms; they waited in the page "
              f"{max(waits):.0f} ms at most")
        if engine == "Chromium":
            tasks = self.long_tasks_recorded()
            print(f"{len(tasks)} tasks over 50 ms while the keys were pressed, the longest "
                  f"{max(tasks, default=0):.0f} ms")
            self.assertLess(max(tasks, default=0), 100, "the page answers a key late")
        elif engine == "WebKitGTK":
            self.assertLess(max(waits), 100, "the page answers a key late")
        else:
            self.assertLess(max(answers) - driver, 100, "the page answers a key late")
        self.assertIn("bodies12000.txt", self.running())

    @timed
    def testPictureCostIsAsThePageReckonsIt(self):
        """What one picture of N bodies costs (docs/benchmarks.md): the frame's long tasks, over
        50 ms, each of which is a picture once the file is read. The page asks before a system
        whose picture it reckons at over a second: it must never reckon less than a third of
        the cost, or the page would freeze without asking. Its figure is that of the slowest
        engine here, Chromium with SwiftShader, and must be within a factor of three there; the
        others draw with Mesa's llvmpipe, several times faster, and are asked sooner than they
        need be."""
        self.opened()
        # The figure as the page's source writes it: the page has it bundled into page.js.
        with open(os.path.join(ARGS.source, "web", "files.js")) as f:
            reckoned = float(re.search(r"export const pictureMsPerBody = ([0-9.]+);",
                                       f.read()).group(1))
        for bodies in (200, 10_000, 100_000):
            with self.subTest(bodies=bodies):
                path = self.write(f"bodies{bodies}.txt", "".join(
                    f"{1 + i % 13} 0.2 {i % 628 / 100} 1 0.5 0\n" for i in range(bodies)))
                self.pick(path)
                deadline = time.monotonic() + 10
                while self.running().find(f"bodies{bodies}.txt") < 0 and (
                        time.monotonic() < deadline):
                    if self.asking():
                        self.assertGreater(bodies * reckoned, 1000, "asked for a quick system")
                        self.click("#ask-run")
                    time.sleep(0.05)
                time.sleep(2 + bodies * reckoned / 1000)  # read, and the first picture drawn
                # A chain of timers in the frame, which runs between the program's tasks: a gap
                # in it is a task. Only Chromium has the Long Tasks API, which gives the same
                # figures there (261 and 2,450 ms against 265 and 2,544, on 2 cores).
                self.in_frame("w.pictures = [];"
                              "let last = w.performance.now();"
                              "const tick = () => {"
                              "  const now = w.performance.now();"
                              "  if (now - last > 50) w.pictures.push(now - last);"
                              "  last = now;"
                              "  w.setTimeout(tick, 0);"
                              "};"
                              "w.setTimeout(tick, 0);")
                time.sleep(3 + 2 * bodies * reckoned / 1000)
                pictures = sorted(self.in_frame("return w.pictures"))
                if bodies * reckoned < 50:
                    # Quicker than the shortest long task: none, or the odd one of the browser's.
                    print(f"a picture of {bodies} bodies: {len(pictures)} over 50 ms")
                    self.assertLess(len(pictures), 3, "pictures of a small system are slow")
                    continue
                self.assertTrue(pictures, "no picture was drawn")
                cost = pictures[len(pictures) // 2]
                print(f"a picture of {bodies} bodies: {cost:.0f} ms "
                      f"(median of {len(pictures)}); reckoned {bodies * reckoned:.0f} ms")
                self.assertLess(cost, 3 * bodies * reckoned, "the page reckons too low")
                if self.engine.name == "Chromium":
                    self.assertGreater(cost, bodies * reckoned / 3, "the page reckons too high")

    def testSharpAtEveryPixelRatio(self):
        """The canvas holds device pixels on whole device pixels, and the program is told their
        count: the picture, captured at the screen's resolution, is the window's at that size."""
        for ratio in (1, 2, 3):
            with self.subTest(ratio=ratio):
                self.engine.set_screen(Screen(ratio=ratio))
                self.open_page()
                self.wait_for_picture(self.sample(), max_steps=20000)
                size, css, left, top = self.in_frame(
                    "const c = w.document.getElementById('canvas');"
                    "const r = w.frameElement.getBoundingClientRect();"
                    "return [[c.width, c.height], [r.width, r.height], r.left * devicePixelRatio,"
                    "        r.top * devicePixelRatio];")
                self.assertEqual(size, [css[0] * ratio, css[1] * ratio])
                with open(self.capture(), "rb") as f:
                    header = f.read(24)  # PNG: the signature, then IHDR's width and height
                self.assertEqual([int.from_bytes(header[16:20], "big"),
                                  int.from_bytes(header[20:24], "big")], size,
                                 "the capture is not at the screen's resolution")
                self.assertAlmostEqual(left, round(left), 3, "not on whole device pixels")
                self.assertAlmostEqual(top, round(top), 3, "not on whole device pixels")

    def testThePictureIsTheWindowsOfTheSameFrame(self):
        """The page's picture is the desktop window's for the same system after the same steps:
        window_frame draws those with the program's own code through Mesa. The sky model gives
        the steps the page's picture may be of; the window's picture nearest to it among those is
        the one it is held against. Rasterisers may part only where a pixel's centre lies on an
        outline, which one counts in and the other out, or where the centre point falls on a
        pixel's corner: a differing pixel must have its colour among the window's pixels around
        it, and at most EDGE_PIXELS of the lit pixels may differ. (The page's engines here that
        draw WebGL with Mesa differ from the window at the centre point alone.)"""
        # A colour whose channels fall between two of 8 bits, well off the half: 100.75, 51 and
        # 216.75 of 255, which GL rounds to the nearest.
        records = FIXTURE + [(14.3, 0.45, 3.5, 0.3951, 0.2, 0.85)]
        path = self.write("planets.txt", file_text(records))
        self.open_page()
        self.wait_for_picture(self.sample(), max_steps=5000)
        self.set_size(250, 250)  # the window's
        self.pick(path)
        self.wait_for_picture(path)
        judged = self.stopped(path)
        shot = self.still()
        steps = range(judged.first, judged.last + 1)
        frames = os.path.join(self.dir, "window")
        os.makedirs(frames, exist_ok=True)
        subprocess.run([ARGS.window_frame, path, frames, *map(str, steps)], check=True,
                       timeout=60)
        page = Image.open(shot).convert("RGB")
        lit = sum(1 for p in page.getdata() if p != (0, 0, 0))
        self.assertGreater(lit, 1000, "too little is drawn to compare")
        differing = {}
        for step in steps:
            window = Image.open(os.path.join(frames, f"{step}.png")).convert("RGB")
            self.assertEqual(window.size, page.size)
            differing[step] = (window, [(i % page.width, i // page.width) for i, (a, b) in
                                        enumerate(zip(page.getdata(), window.getdata()))
                                        if a != b])
        step = min(differing, key=lambda s: len(differing[s][1]))
        window, pixels = differing[step]
        print(f"{lit} pixels lit, {len(pixels)} differ from the window's after {step} steps, "
              f"at {pixels[:8]}")
        self.assertLessEqual(len(pixels), EDGE_PIXELS * lit,
                             "the page's picture is not the window's")
        for x, y in pixels:
            around = {window.getpixel((x + dx, y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                      if 0 <= x + dx < page.width and 0 <= y + dy < page.height}
            self.assertIn(page.getpixel((x, y)), around,
                          f"({x}, {y}) is not on an edge of the window's picture")

    def touch(self, seconds):
        """A finger on the middle of the picture for that long."""
        self.engine.touch(*self.middle(), seconds)

    @started_with(touch=True)
    def testATapRunsAndALongPressStops(self):
        self.opened()
        self.in_frame("w.document.addEventListener('contextmenu',"
                      " (e) => { w.menus = (w.menus || []).concat(e.defaultPrevented); });")
        stopped = self.stopped(self.sample())
        self.touch(0.05)
        time.sleep(0.5)
        self.assertGreater(self.judged(self.capture(), self.sample()).first, stopped.last,
                           "a tap does not run it")
        # Past the long press's 500 ms from the tap's start: the tap ended it, so still moving.
        time.sleep(0.5)
        later = self.judged(self.capture(), self.sample())
        time.sleep(0.3)
        self.assertGreater(self.judged(self.capture(), self.sample()).first, later.last,
                           "after a tap, the motion stopped once a long press's time had passed")
        self.touch(1.0)
        long_pressed = self.judged(self.still(), self.sample())
        time.sleep(0.5)
        self.assertEqual(self.judged(self.still(), self.sample()).first, long_pressed.first,
                         "a long press does not stop it")
        self.assertIn(self.in_frame("return w.menus || []"), ([], [True]),
                      "a long press opens a menu")
        self.assertEqual(self.in_frame("return w.getSelection().toString()"), "")
        self.assertEqual(self.js("return getSelection().toString()"), "")

    def tab_to(self, wanted, back=False):
        """Tab (with back, Shift+Tab) from wherever the focus is until it reaches the element
        `wanted` (a CSS selector)."""
        for _ in range(30):
            if self.js(f"return document.activeElement.matches('{wanted}')"):
                return
            self.engine.keys(("SHIFT", "TAB") if back else "TAB")
        self.fail("Tab never reaches " + wanted)

    def testRunAndStopByKeysWithTheFocusInSight(self):
        self.opened()
        self.click("h1")
        self.tab_to("#box iframe")
        self.assertEqual(self.js(
            "return getComputedStyle(document.getElementById('box')).outlineStyle"), "solid",
            "the picture's frame does not show that it has the focus")
        # The picture's own Tab stop: Space and Enter stop and run.
        for key, words in (("SPACE", SAMPLE_STOPPED), ("ENTER", SAMPLE_MOVING)):
            self.engine.keys(key)
            self.assertEqual(self.told(words), words, f"{key} on the picture")
        self.assertEqual(self.in_frame(
            "return w.document.getElementById('canvas').getAttribute('aria-label')"),
            "The planetary system: the bodies of planets.txt and the grey belt")
        # Stop comes after Run: Tab reaches it, Shift+Tab goes back.
        for name in ("stop", "run"):
            self.tab_to("#" + name, back=name == "run")
            self.assertTrue(self.js("return document.activeElement.matches(':focus-visible')"))
            self.assertEqual(self.js(
                "return getComputedStyle(document.activeElement).outlineStyle"), "solid")
            self.engine.keys("ENTER")
            if name == "stop":
                stopped = self.judged(self.still(), self.sample())
                time.sleep(0.5)
                self.assertEqual(self.judged(self.still(), self.sample()).first, stopped.first,
                                 "Stop does not stop it")
        time.sleep(0.5)
        self.assertGreater(self.judged(self.capture(), self.sample()).first, stopped.last,
                           "Run does not run it")

    def testFullScreenShowsThePictureAloneAtItsNewSize(self):
        self.opened()
        stopped = self.stopped(self.sample())
        before = self.frame_box()[2:]
        self.click("#fullscreen")
        self.wait_for(lambda: self.js(
            "return document.fullscreenElement === document.querySelector('#box iframe')"))
        width, height = self.js("return [innerWidth, innerHeight]")
        self.assertEqual(self.frame_box(), [0, 0, width, height])
        whole = self.judged(self.still(), self.sample())
        self.assertTrue(whole.first <= stopped.last and stopped.first <= whole.last,
                        f"full screen {whole}, before {stopped}: it moved")
        self.js("document.exitFullscreen()")
        self.wait_for(lambda: self.frame_box()[2:] == before)
        self.assertEqual(self.frame_box()[2:], before, "the box did not come back as it was")
        self.judged(self.still(), self.sample())

    @started_with(webgl=False)
    def testWithoutWebGLThePageSaysSo(self):
        self.open_page()
        self.wait_for(lambda: "WebGL" in self.note())
        self.assertIn("no WebGL", self.note())
        self.assertEqual(self.running(), "Nothing runs: this browser gives the page no WebGL.")
        self.assertEqual(self.pressed(), [False, False])

    def testOpenedFromDiskItSaysItMustBeServed(self):
        """And says it again at each attempt to run a system, which can only fail."""
        self.engine.get("file://" + os.path.join(ARGS.page, "index.html"))
        self.assertIn("must be served", self.text_of("#box"))
        self.assertIn("python3 -m http.server", self.text_of("#box"))
        self.type_text(file_text(FIXTURE[:1]), at_once=True)
        self.assertTrue(self.wait_for(lambda: "must be served" in self.running(), 2),
                        f"typed, the page says {self.running()!r}")
        time.sleep(1)  # the typing pause and more
        self.assertIn("must be served", self.text_of("#box"))
        self.assertNotIn("Moving", self.running())

    def testAProgramThatCannotLoadSaysSoAndTriesAgain(self):
        """Lost from the server, or answered with a page in its place: the box says so in the
        page's words, nothing says that it runs, and Try again runs it once the file is back."""
        self.server.handler.no_store = True  # each case's files fetched anew
        for missing, garbled, words in ((["planets.js"], [], "planets.js did not come"),
                                        (["planets.wasm"], [], "planets.wasm was not there"),
                                        ([], ["planets.wasm"], "planets.wasm is not the program")):
            with self.subTest(missing=missing, garbled=garbled):
                self.server.handler.missing = frozenset(missing)
                self.server.handler.garbled = frozenset(garbled)
                self.open_page()
                self.assertTrue(self.wait_for(lambda: "could not be loaded" in self.note()),
                                f"the box says {self.note()!r}")
                self.assertIn(words, self.note())
                self.assertEqual(self.running(), "Nothing runs: the program could not be loaded.")
                self.server.handler.missing = self.server.handler.garbled = frozenset()
                x, y, width, height = self.frame_box()
                inner = self.in_frame("const r = w.document.getElementById('retry')"
                                      ".getBoundingClientRect();"
                                      "return [r.left, r.top, r.width, r.height];")
                self.press("left", (x + inner[0], y + inner[1], inner[2], inner[3]))
                self.wait_for_picture(self.sample(), seconds=20)
                self.assertEqual(self.running(), SAMPLE_MOVING)

    def testWhileTheProgramLoadsTheBoxSaysSo(self):
        self.server.handler.link = (0.15, 200_000)
        self.open_page()
        self.assertTrue(self.wait_for(lambda: self.frame_box() is not None and
                                      "Loading" in self.note()),
                        "the box never said that the program loads")
        self.wait_for_picture(self.sample(), seconds=30)
        self.assertEqual(self.note(), "", "the loading note stays over the picture")

    # The page for every visitor: the screen, the system's wishes, the keys, the link.

    def rects(self, *ids):
        """Each element's left, top, right and bottom, in CSS pixels of the viewport."""
        return self.js("return %s.map((id) => { const r = document.getElementById(id)"
                       ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })"
                       % json.dumps(ids))

    def testThePictureFillsTheScreenWithTheTextBesideOrUnderIt(self):
        """Square and at least 250 CSS px, in device pixels: on a wide screen as tall as the
        screen holds with Run and Stop in sight, the text beside it; on a phone as wide as the
        phone, the text under it. The program's square from -15 to 15 fills it (the sky model).
        A size the visitor gave it by its corner holds when the window changes."""
        # A laptop's window too, where the text beside leaves little to spare: a scroll bar that
        # comes with the larger picture must not push the text under it.
        for screen, beside in ((Screen(2560, 1440), True), (Screen(1000, 800), True),
                               (Screen(390, 844, ratio=3, mobile=True, touch=True), False)):
            with self.subTest(width=screen.width):
                self.engine.set_screen(screen)
                self.open_page()
                self.wait_for_picture(self.sample(), max_steps=20000)
                inner = self.js("return [innerWidth, innerHeight]")
                if inner[0] != screen.width:
                    raise browsers.Unable(f"{self.engine.name}'s window is {inner[0]} px wide")
                x, y, width, height = self.frame_box()
                box, side, controls = self.rects("box", "side", "controls")
                print(f"at {screen.width} by {screen.height}: the picture is {width} by {height}")
                self.assertEqual(width, height, "the picture is not square")
                self.assertEqual(self.canvas_size(), [width * screen.ratio] * 2,
                                 "not in device pixels")
                if beside:
                    self.assertGreater(side[0], box[2], "the text is not beside the picture")
                    self.assertLessEqual(controls[3], inner[1], "Run and Stop are off the screen")
                    self.assertGreater(controls[3], inner[1] - 60, "the picture could be taller")
                else:
                    self.assertGreater(side[1], controls[3], "the text is not under the picture")
                    self.assertGreater(box[2] - box[0], inner[0] - 46,
                                       "the picture could be wider")
        self.engine.set_screen(Screen(1000, 800))
        self.open_page()
        self.wait_for_picture(self.sample(), max_steps=20000)
        self.set_size(300, 300)
        self.engine.set_screen(Screen(1200, 900))
        time.sleep(0.5)
        self.assertEqual(self.frame_box()[2:], [300, 300], "the visitor's size was not kept")

    def testAPixelRatioChangedWithoutAResizeRefitsTheCanvas(self):
        """A window moved to a denser screen: the ratio changes, the size in CSS pixels not."""
        if self.engine.name == "WebKitGTK":
            raise browsers.Unable("WebKitGTK's pixel ratio is GTK's window scale, fixed from "
                                  "the browser's start")
        self.opened()
        self.stopped(self.sample())
        self.in_frame("w.testResizes = 0; w.addEventListener('resize', () => ++w.testResizes);")
        for ratio in (2, 3):
            with self.subTest(ratio=ratio):
                self.engine.set_screen(Screen(ratio=ratio))
                wanted = [math.floor(v * ratio + 0.5) for v in self.frame_box()[2:]]
                self.assertEqual(self.wait_for(lambda: self.canvas_size() == wanted) and wanted,
                                 wanted, f"the canvas is {self.canvas_size()}")
                self.judged(self.still(), self.sample())
        resizes = self.in_frame("return w.testResizes")
        if resizes:
            raise browsers.Unable(f"{self.engine.name} resized the frame as the ratio changed")

    @started_with(still=True)
    def testWhereLessMotionIsAskedThePageOpensStill(self):
        """The first picture drawn, before any step; a word that Run sets it moving; Run does.
        A system opened next opens still too."""
        self.opened()
        self.set_up_taken()
        self.assertEqual(self.judged(self.still(), self.sample()).first, 0,
                         "the bodies moved before Run")
        self.assertTrue(self.standing(self.sample()), "the bodies move")
        self.assertEqual(self.running(), "Stopped, as this device asks for less motion: the "
                                         "sample planets.txt. Run sets it moving.")
        self.assertEqual(self.pressed(), [False, True])
        self.click("#run")
        self.assertTrue(self.moving(self.sample()), "Run does not set it moving")
        self.assertEqual(self.running(), SAMPLE_MOVING)
        path = self.write("planets.txt", file_text(FIXTURE))
        self.pick(path)
        self.wait_for_picture(path)
        self.assertEqual(self.judged(self.still(), path).first, 0, "the next system moved")

    @started_with(dark=True)
    def testADarkSchemeDarkensThePageAndLeavesThePicture(self):
        """The page's own parts dark, text light on them; the picture is the program's."""
        self.opened()
        self.set_up_taken()
        self.stopped(self.sample())
        for part in ("h1", "#text", "#controls"):
            with self.subTest(part):
                x, y, width, height = self.js(
                    f"const r = document.querySelector('{part}').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height]")
                shot = Image.open(io.BytesIO(self.engine.shot(x, y, width, height))).convert("L")
                levels = sorted(shot.getdata())
                print(f"{part}: grey levels {levels[0]} to {levels[-1]}, "
                      f"median {levels[len(levels) // 2]}")
                self.assertLess(levels[len(levels) // 2], 80, f"{part} is not dark")
                self.assertGreater(levels[-1], 180, f"{part}'s text is not light")

    @started_with(touch=True)
    def testUnderACoarsePointerEveryControlIs44px(self):
        """Every control of the page, the question's and a warning's line among them, and the
        frame's Try again, at least 44 by 44 CSS px."""
        self.server.handler.missing = frozenset(["planets.js"])
        self.open_page()
        self.set_up_taken()
        self.assertTrue(self.wait_for(lambda: "could not be loaded" in self.note()))
        sizes = [self.in_frame("const r = w.document.getElementById('retry')"
                               ".getBoundingClientRect(); return ['retry', r.width, r.height]")]
        self.server.handler.missing = frozenset()
        self.opened()
        self.type_text("3 0.8 0.3 1 oops 0\n", at_once=True)
        self.wait_for(lambda: "oops" in self.output())
        self.js("document.getElementById('ask').hidden = false")  # to be measured, not answered
        controls = ("button, input, textarea, select, a[href], iframe, [tabindex]")
        sizes += self.js(f"return [...document.querySelectorAll('{controls}')]"
                         ".filter((e) => e.getClientRects().length).map((e) => {"
                         "  const r = e.getBoundingClientRect();"
                         "  return [e.id || e.textContent, r.width, r.height]; })")
        self.assertGreaterEqual(len(sizes), 10, sizes)
        self.assertEqual([s for s in sizes if min(s[1:]) < 44], [], "controls under 44 px")

    def testRunAndStopTellWhetherTheBodiesMove(self):
        """Run and Stop pressed as the bodies move or stand, and the status line, which a
        screen reader reads out as it changes, saying so: after the buttons, the picture's own
        presses, and the program's end."""
        self.opened()
        self.assertEqual(self.js("return document.getElementById('running').getAttribute('role')"),
                         "status")
        self.assertEqual([self.running(), self.pressed()],
                         [SAMPLE_MOVING, [True, False]])
        for how, stop, run in (("buttons", lambda: self.click("#stop"), lambda: self.click("#run")),
                               ("picture", lambda: self.press("middle"),
                                lambda: self.press("left"))):
            with self.subTest(how):
                stop()
                self.assertEqual(self.told(SAMPLE_STOPPED), SAMPLE_STOPPED)
                self.assertEqual(self.pressed(), [False, True])
                self.assertTrue(self.standing(self.sample()), "it says stopped, and moves")
                run()
                self.assertEqual(self.told(SAMPLE_MOVING), SAMPLE_MOVING)
                self.assertEqual(self.pressed(), [True, False])
                self.assertTrue(self.moving(self.sample()), "it says moving, and stands")
        # A file gone before it is read: the program ends, with nothing to open.
        with self.subTest("the program's end"):
            gone = self.write("gone.txt", file_text(FIXTURE))
            os.remove(gone)
            self.pick(gone)
            self.assertEqual(self.told("Nothing runs: the program ended with status 1."),
                             "Nothing runs: the program ended with status 1.")
            self.assertEqual(self.pressed(), [False, False])

    def testSpaceAndEnterRunAndStopInFullScreenWithTheFocusOnThePicture(self):
        self.opened()
        self.click("#fullscreen")
        self.assertTrue(self.wait_for(lambda: self.js(
            "return document.fullscreenElement === document.querySelector('#box iframe')")),
            "the picture did not go full screen")
        self.assertTrue(self.wait_for(lambda: self.js(
            "return document.activeElement === document.querySelector('#box iframe') &&"
            "       document.activeElement.contentDocument.hasFocus()")),
            "the focus is not on the picture")
        for key, words, moves in (("SPACE", SAMPLE_STOPPED, False),
                                  ("ENTER", SAMPLE_MOVING, True),
                                  ("SPACE", SAMPLE_STOPPED, False)):
            with self.subTest(key):
                self.engine.keys(key)
                self.assertEqual(self.told(words), words)
                self.assertTrue(self.moving(self.sample()) if moves else
                                self.standing(self.sample()))
        self.assertTrue(self.js(
            "return document.fullscreenElement === document.querySelector('#box iframe')"),
            "a key left full screen")
        self.assertIn("Space or Enter runs or stops it, in full screen too", self.text_of("#mouse"))

    def testEveryControlHasANameWithoutStrayPunctuation(self):
        """The names a screen reader gives, as the browser computes them."""
        self.opened()
        self.type_text("3 0.8 0.3 1 oops 0\n", at_once=True)
        self.wait_for(lambda: "oops" in self.output())
        names = self.engine.names("button, input, textarea, iframe")
        print(f"the names: {names}")
        self.assertGreaterEqual(len(names), 8, names)
        for name in names:
            self.assertRegex(name, r"^\w(.*\w)?$", "a name with stray punctuation or space")
        self.assertIn("Open a planets.txt", names)

    def testALinkTooLongToShareSaysSoAndPointsToDownload(self):
        self.opened()
        self.assertFalse(self.js("return document.getElementById('long-link').getClientRects()"
                                 ".length"), "the sample's address is said to be too long")
        path = self.write("bodies12000.txt", bodies_12000())
        self.pick(path)
        self.assertTrue(self.wait_for(lambda: self.js("return location.hash.length") > 8000),
                        "no long link was made")
        length = self.js("return location.href.length")
        self.assertEqual(self.wait_for(lambda: self.text_of("#long-link")),
                         f"This link is {length:,} characters long, and many places cut links "
                         "past 8,000. To share this system whole, Download it and send the file.")
        # The long link opened: said again. A short system next: gone.
        address = self.js("return location.href")
        self.engine.get("about:blank")
        self.engine.get(address)
        self.assertTrue(self.wait_for(lambda: "Download" in self.text_of("#long-link")),
                        "a long link opened is not said to be too long")
        self.type_text(file_text(FIXTURE[:2]), at_once=True)
        self.assertTrue(self.wait_for(lambda: not self.js(
            "return document.getElementById('long-link').getClientRects().length")),
            "a short link is said to be too long")

    # Quick on slow links, and kept for visits with no network.

    @timed
    def testOnASlowLinkTheFilesComeAtOnceWithProgressAndThePictureWithin4s(self):
        """400 kbps and 150 ms (SlowLink), to make serve-web's server, in a browser with nothing
        kept: the program's files start beside the page's own script, not after it; the box
        counts what has come; the program starts, and draws its first picture, within 4 s.
        Looked at from a document of the same site that holds the page in a frame, and that
        keeps a record of what the page shows as it loads: the driver waits for a page's load
        before it answers, which is too late to see it load. That document is one the page
        does not load before its start, sw.js."""
        host = RealHost(ARGS.page, ARGS.scratch, ARGS.source)
        self.addCleanup(host.close)
        link = SlowLink(host.port)
        self.addCleanup(link.close)
        self.engine.get("data:text/html,<canvas id=c></canvas>"
                        "<script>c.getContext('webgl').clear(0)</script>")
        self.engine.get(link.url + "sw.js")
        self.js("const f = document.createElement('iframe');"
                "f.style = 'position: fixed; left: 0; top: 0; width: 800px; height: 600px;"
                "           border: 0; background: white'; f.src = 'index.html';"
                "window.testSeen = []; window.testFrame = f; const start = performance.now();"
                "const look = () => {"
                "  try {"
                "    const page = f.contentDocument;"
                "    const program = page.querySelector('#box iframe');"
                "    const note = page.getElementById('box-note') ||"
                "                 program.contentDocument.getElementById('note');"
                "    testSeen.push([performance.now() - start, note && note.textContent,"
                "                   page.getElementById('running').textContent]);"
                "  } catch (e) {}"
                "  if (performance.now() - start < 20000) setTimeout(look, 20);"
                "};"
                "document.body.append(f); look();")

        def started():
            return next((at for at, note, status in self.js("return testSeen")
                         if status.startswith("Moving")), None)
        self.assertTrue(self.wait_for(started, 20), "the program did not start")
        at = started()
        seen = self.js("return testSeen")
        counts = [int(found[1]) for _, note, _ in seen
                  if (found := re.fullmatch(r"Loading the program… (\d+) KB so far", note or ""))]
        print(f"the program started {at:.0f} ms after the page was asked for; "
              f"the box counted {sorted(set(counts))} KB")
        entries = {e[0].rsplit("/", 1)[-1]: e[1:] for e in self.js(
            "return testFrame.contentWindow.performance.getEntriesByType('resource')"
            ".map((e) => [e.name, e.startTime, e.responseEnd, e.responseStart])")}
        script = entries["page.js"]
        for name in PROGRAM_FILES:
            with self.subTest(name):
                self.assertIn(name, entries, f"the page did not load {name}")
                asked, came, began = entries[name]
                print(f"{name}: asked for at {asked:.0f} ms, came from {began:.0f} to "
                      f"{came:.0f} ms; page.js came by {script[1]:.0f} ms")
                self.assertLess(entries[name][0], script[1], f"{name} waits for page.js")
        self.assertGreaterEqual(len(set(counts)), 3, "the box does not count what has come: it "
                                f"said {list(dict.fromkeys(note for _, note, _ in seen))}")
        self.assertEqual(counts, sorted(counts))
        # The program's first picture is drawn in its first frame, at most a 60th of a second on.
        self.assertLess(at + 17, 4000, "the first picture came late")
        x, y = self.js("const r = testFrame.getBoundingClientRect(); return [r.left, r.top]")
        box = self.js("const r = testFrame.contentDocument.querySelector('#box iframe')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")
        shot = os.path.join(self.dir, "slow.png")
        with open(shot, "wb") as f:
            f.write(self.engine.shot(x + box[0], y + box[1], box[2], box[3]))
        self.judged(shot, self.sample())

    def kept(self):
        """The names of what the service worker keeps, once it is the page's, by cache. The
        worker is ready once active, and takes the page a moment later (its claim, once the
        older versions are gone): a busy machine may show the two apart."""
        self.js("window.testKept = null;"
                "navigator.serviceWorker.ready.then(async () => {"
                "  const workers = navigator.serviceWorker;"
                "  if (!workers.controller)"
                "    await new Promise((taken) => workers.addEventListener("
                "        'controllerchange', taken, {once: true}));"
                "  const kept = {};"
                "  for (const name of await caches.keys())"
                "    kept[name] = (await (await caches.open(name)).keys()).map("
                "        (r) => r.url.slice(location.origin.length));"
                "  testKept = kept;"
                "});")
        return self.wait_for(lambda: self.js("return window.testKept"), 20)

    def offline(self, server, words):
        """The page opened again with its server gone: it opens, with `words` in its heading's
        paragraph, and runs."""
        server.close()
        self.open_page()
        self.assertIn(words, self.text_of("body > p"))
        self.wait_for_picture(self.sample())
        self.assertTrue(self.moving(self.sample()), "offline, the bodies stand")

    def testOnceVisitedThePageOpensAndRunsWithNoNetwork(self):
        self.opened()
        if not self.js("return 'serviceWorker' in navigator"):
            raise browsers.Unable(f"{self.engine.name} has no service workers here")
        kept = self.kept()
        self.assertTrue(kept, "the page's folder is not kept")
        (name, files), = kept.items()
        self.assertEqual(sorted(files), sorted(["/"] + ["/" + f for f in os.listdir(ARGS.page)
                                                        if f != "sw.js"]))
        self.offline(self.server, "A flat planetary system")
        self.type_text(file_text(FIXTURE), at_once=True)
        self.wait_for_picture(self.write("typed.txt", file_text(FIXTURE)))

    def testANewVersionReplacesTheKeptOneAtTheNextVisitOnline(self):
        """A new build of the page on the server: the next visit online shows it, and what is
        kept for the visits with no network is the new version, whole."""
        site = os.path.join(self.dir, "site")
        shutil.copytree(ARGS.page, site)
        self.server.close()
        self.server = PageServer(site)
        self.opened()
        if not self.js("return 'serviceWorker' in navigator"):
            raise browsers.Unable(f"{self.engine.name} has no service workers here")
        (old, _), = self.kept().items()
        with open(os.path.join(site, "index.html")) as f:
            page = f.read()
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write(page.replace("A flat planetary system", "A new flat planetary system"))
        files = sorted(f for f in os.listdir(site) if f != "sw.js")
        subprocess.run([ARGS.cmake, f"-DDIR={site}", f"-DOUT={site}/sw.js",
                        f"-DTEMPLATE={ARGS.source}/web/sw.js", "-DFILES=" + ",".join(files),
                        "-P", os.path.join(ARGS.source, "cmake", "service_worker.cmake")],
                       check=True)
        self.open_page()
        self.assertIn("A new flat planetary system", self.text_of("body > p"),
                      "the visit online shows the old version")
        self.assertTrue(self.wait_for(lambda: list(self.kept() or {old: 0}) not in ([old], []) and
                                      len(self.kept()) == 1, 20),
                        "the new version is not kept in place of the old")
        (new, kept), = self.kept().items()
        self.assertEqual(len(kept), len(files) + 1)
        self.offline(self.server, "A new flat planetary system")

    def testTheManifestMakesThePageInstallable(self):
        """A name, the package's icon, the start address and a standalone display; in Chromium,
        which installs pages, no reason why it could not."""
        self.opened()
        manifest = json.loads(self.js(
            "const x = new XMLHttpRequest();"
            "x.open('GET', document.querySelector('link[rel=manifest]').href, false); x.send();"
            "return x.responseText"))
        self.assertEqual([manifest["name"], manifest["display"]], ["planets", "standalone"])
        base = self.server.url + "manifest.webmanifest"
        self.assertEqual(urllib.parse.urljoin(base, manifest["start_url"]), self.server.url)
        icon = urllib.parse.urljoin(base, manifest["icons"][0]["src"])
        with urllib.request.urlopen(icon) as got, open(
                os.path.join(ARGS.source, "packaging", "planets.svg"), "rb") as package:
            self.assertEqual(got.read(), package.read(), "the icon is not the package's")
        with self.subTest("installable"):
            if self.engine.name != "Chromium":
                raise browsers.Unable(f"{self.engine.name} does not tell whether a page installs")
            errors = self.engine.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            self.assertEqual(errors, [], "Chromium would not install the page")


class PageFolder(unittest.TestCase):
    """The page's folder, as make web writes it: no browser."""

    def testThePageFolderHoldsThePageAlone(self):
        """What a visitor may copy to any static host: no build files, no builder's paths."""
        self.assertTrue(ARGS.page_files, "no --page-files to hold the folder to")
        self.assertEqual(sorted(os.listdir(ARGS.page)), sorted(ARGS.page_files.split(",")))

    def testMakeServeWebSendsThePageCompressed(self):
        """make serve-web's server, asked as browsers ask: every file of over a KB compressed,
        each unpacked the file's own bytes."""
        host = RealHost(ARGS.page, ARGS.scratch, ARGS.source)
        self.addCleanup(host.close)
        sent = whole = 0
        for name in sorted(os.listdir(ARGS.page)):
            with self.subTest(name):
                with open(os.path.join(ARGS.page, name), "rb") as f:
                    data = f.read()
                connection = http.client.HTTPConnection("127.0.0.1", host.port, timeout=10)
                connection.request("GET", "/" + name, headers={"Accept-Encoding": "gzip"})
                answer = connection.getresponse()
                body = answer.read()
                connection.close()
                self.assertEqual(answer.status, 200)
                sent, whole = sent + len(body), whole + len(data)
                coding = answer.getheader("Content-Encoding")
                if len(data) > 1024:
                    self.assertEqual(coding, "gzip", "sent uncompressed")
                self.assertEqual(gzip.decompress(body) if coding == "gzip" else body, data)
        print(f"make serve-web sends the page's folder in {sent} bytes, of {whole}")

    def testThePageFolderIsWithin100KBCompressed(self):
        """What a visitor downloads, each file compressed as a static host serves it."""
        sizes = compressed_sizes(ARGS.page)
        print(f"the page's folder: {sum(sizes.values())} bytes, gzip -9: {sizes}")
        self.assertLess(sum(sizes.values()), 100 * 1024)


class PageAudit(unittest.TestCase):
    """Lighthouse, as npm's lock file pins it, in Debian's Chromium, on make serve-web's server:
    the page as a phone's browser opens it."""

    def testLighthouseOnAPhoneScoresAccessibilityBestPracticesAndSeoAt1(self):
        # Chromium's profile, where Lighthouse's launcher puts it, in TMPDIR: a short path, as
        # Chromium's socket there must be.
        scratch = tempfile.mkdtemp(prefix="planets-lighthouse.")
        self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
        host = RealHost(ARGS.page, ARGS.scratch, ARGS.source)
        self.addCleanup(host.close)
        report = os.path.join(ARGS.scratch, "lighthouse.json")
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--no-first-run", "--disable-background-networking"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        chromium = browsers.on_path("PLANETS_CHROMIUM", ["chromium", "chromium-browser"])
        env = {**os.environ, "CHROME_PATH": chromium, "TMPDIR": scratch, "HOME": scratch}
        subprocess.run(
            [browsers.on_path("PLANETS_NODE", ["node", "nodejs"]),
             os.path.join(ARGS.node_modules, "lighthouse", "cli", "index.js"), host.url,
             "--only-categories=accessibility,best-practices,seo,performance",
             "--output=json", "--output-path=" + report, "--quiet",
             "--chrome-flags=" + " ".join(flags)], env=env, check=True, timeout=240)
        with open(report) as f:
            audit = json.load(f)
        scores = {name: category["score"] for name, category in audit["categories"].items()}
        print(f"Lighthouse {audit['lighthouseVersion']}, {audit['configSettings']['formFactor']}:"
              f" {scores}")
        self.assertEqual(audit["configSettings"]["formFactor"], "mobile")
        for name in ("accessibility", "best-practices", "seo"):
            with self.subTest(name):
                failed = [a for a in audit["audits"].values()
                          if a["score"] is not None and a["score"] < 1 and
                          a["scoreDisplayMode"] in ("binary", "numeric") and
                          a["id"] in {r["id"] for r in audit["categories"][name]["auditRefs"]
                                      if r["weight"] > 0}]
                self.assertEqual(scores[name], 1, [(a["id"], a["title"]) for a in failed])


class PagePicture(WebPage):
    """make screenshot-web: the README's picture of the page, the sample stopped after a while:
    the first screenful of a laptop's window, the picture and the text beside it."""

    def runTest(self):
        self.engine.set_screen(Screen(1100, 820))
        self.opened()
        time.sleep(2)
        self.stopped(self.sample())
        width, height = self.js("return [innerWidth, innerHeight]")
        with open(ARGS.picture, "wb") as f:
            f.write(self.engine.shot(0, 0, width, height))


def load_tests(loader, tests, pattern):
    """The cases, when none is named: PagePicture is make screenshot-web's, not a case."""
    suite = unittest.TestSuite()
    for case in (WebPage, PageFolder, PageAudit):
        suite.addTests(loader.loadTestsFromTestCase(case))
    return suite


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=browsers.ENGINES, default="chromium")
    parser.add_argument("--node-modules", help="where puppeteer-core is installed (Firefox)")
    parser.add_argument("--page", required=True)
    parser.add_argument("--page-files", help="the names of the files that the page's folder "
                        "holds, separated by commas, as the build names them")
    parser.add_argument("--check", required=True)
    parser.add_argument("--window-frame", help="window_frame, which draws the window's pictures")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--source", help="the project's folder: make serve-web's server, the "
                        "service worker's source")
    parser.add_argument("--cmake", default="cmake", help="CMake, which writes the service worker")
    parser.add_argument("--picture", help="write the README's picture of the page there")
    ARGS, rest = parser.parse_known_args()
    if ARGS.picture:
        result = unittest.TextTestRunner(verbosity=2).run(PagePicture())
        sys.exit(0 if result.wasSuccessful() else 1)
    result = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result
    # A case that this engine cannot do, named for CTest, which counts it as skipped. A part of a
    # case skipped (a subtest) leaves the rest of it counted.
    for test, why in result.skipped:
        if isinstance(test, WebPage):
            print(f"Skipped in {ARGS.engine}: {test.id()}: {why}")
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
