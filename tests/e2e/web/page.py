"""The page object: the planets page in a browser engine (browsers.py), spoken of by its parts.
Each selector and script of the page is written here once; the cases say what they do with the
page, not how it is found. Input is the engine's own: its mouse, keys, touch and file dialog."""

import base64
import concurrent.futures
import io
import json
import os
import sys
import time
import zlib

from PIL import Image

# The page answers a script within this, or the case fails with its own word: a page frozen by
# a picture it should not have drawn, rather than the driver's own time-out much later.
ANSWER_SECONDS = 20

# The status line's words for the sample, as the page says them.
SAMPLE_MOVING = "Moving: the sample planets.txt."
SAMPLE_STOPPED = "Stopped: the sample planets.txt. Run sets it moving."

LINK_KEY = "#planets="

FRAME = "document.querySelector('#box iframe')"


def link_code(text, deflated=False):
    """The code of a link to `text`, as the page writes it: deflated (z) or plain (t)."""
    if deflated:
        deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
        data, form = deflate.compress(text.encode()) + deflate.flush(), "z"
    else:
        data, form = text.encode(), "t"
    return form + base64.urlsafe_b64encode(data).decode().rstrip("=")


def text_of_link(code):
    """The text of a link's code, as another visitor's page reads it."""
    data = base64.urlsafe_b64decode(code[1:] + "=" * (-len(code[1:]) % 4))
    return (zlib.decompress(data, -15) if code[0] == "z" else data).decode()


def wait_for(condition, seconds=10, pause=0.05):
    """condition's first true answer within `seconds`, asked every `pause` seconds, or its last
    answer."""
    deadline = time.monotonic() + seconds
    while True:
        answer = condition()
        if answer or time.monotonic() > deadline:
            return answer
        time.sleep(pause)


class Page:
    """The page as the engine shows it, served by `server`; pictures are kept in `folder`."""

    def __init__(self, engine, server, folder):
        self.engine, self.server, self.folder = engine, server, folder
        self.shots = 0
        self.answers = concurrent.futures.ThreadPoolExecutor(max_workers=1)

    def close(self):
        self.answers.shutdown(wait=False)

    wait_for = staticmethod(wait_for)

    # Scripts in the page and in the program's frame.

    def js(self, body):
        return self.answer(self.engine.script, body)

    def answer(self, call, *args):
        answer = self.answers.submit(call, *args)
        try:
            return answer.result(timeout=ANSWER_SECONDS)
        except concurrent.futures.TimeoutError:
            # Said at once: the driver, still waiting, may hold up the case's end.
            why = f"the page gave no answer within {ANSWER_SECONDS} s: it is busy or frozen"
            print(why, file=sys.stderr, flush=True)
            raise AssertionError(why) from None

    def in_frame(self, script):
        return self.js(f"const w = {FRAME}.contentWindow;" + script)

    def now(self):
        """Milliseconds since the page began to load."""
        return self.js("return performance.now()")

    def open(self, hash="", query=""):
        self.engine.get(self.server.url + "index.html" + query + hash)

    def open_link(self, text, deflated=False):
        """The page opened on a link to `text`."""
        self.open(LINK_KEY + link_code(text, deflated))

    def open_code(self, code):
        """The page opened on a link of that code, as a link pasted into the address."""
        self.open(LINK_KEY + code)

    # The page's parts.

    def frame_box(self):
        """The program's frame: left, top, width and height in CSS pixels; None before the page
        has made it."""
        return self.js(f"const f = {FRAME};"
                       "if (!f) return null;"
                       "const r = f.getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")

    def rects(self, *ids):
        """Each element's left, top, right and bottom, in CSS pixels of the viewport."""
        return self.js("return %s.map((id) => { const r = document.getElementById(id)"
                       ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })"
                       % json.dumps(ids))

    def box_of(self, selector):
        """The element's left, top, width and height, in CSS pixels of the viewport."""
        return self.js(f"const r = document.querySelector('{selector}').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]")

    def viewport(self):
        return self.js("return [innerWidth, innerHeight]")

    def screen_size(self):
        return self.js("return [screen.width, screen.height]")

    def note(self):
        """What the program's frame says over or in place of the picture; "" before the page
        has made the frame, which it does once the sample is fetched."""
        return self.js(f"const f = {FRAME};"
                       "const n = f && f.contentWindow.document.getElementById('note');"
                       "return n ? n.textContent : '';")

    def retry_box(self):
        """The frame's Try again, in CSS pixels of the page's viewport."""
        x, y, _, _ = self.frame_box()
        inner = self.in_frame("const r = w.document.getElementById('retry')"
                              ".getBoundingClientRect();"
                              "return [r.left, r.top, r.width, r.height];")
        return x + inner[0], y + inner[1], inner[2], inner[3]

    def text_of(self, selector):
        """An element's text as it reads on the page."""
        return self.js(f"return document.querySelector('{selector}').innerText").strip()

    def output(self):
        """The lines under the picture."""
        return self.text_of("#output")

    def heading(self):
        """The paragraph under the page's heading."""
        return self.text_of("main > p")

    def text(self):
        """The text box's text."""
        return self.js("return document.getElementById('text').value")

    def placeholder(self):
        return self.js("return document.getElementById('text').placeholder")

    def selected(self):
        """Whether the text box has the focus, and its selected text."""
        return self.js("const t = document.getElementById('text');"
                       "return [document.activeElement === t,"
                       "        t.value.slice(t.selectionStart, t.selectionEnd)];")

    def line_in_view(self, number):
        """Where line `number` of the text box lies, from the top of its text, as the engine
        lays the lines out (the text's height over its lines, none of which wraps), and the part
        of the text in view: [top, bottom, view's top, view's bottom], in CSS pixels."""
        return self.js("const t = document.getElementById('text'); const s = getComputedStyle(t);"
                       "const top = parseFloat(s.paddingTop);"
                       "const line = (t.scrollHeight - top - parseFloat(s.paddingBottom)) /"
                       "             t.value.split('\\n').length;"
                       f"return [top + {number - 1} * line, top + {number} * line, t.scrollTop,"
                       "        t.scrollTop + t.clientHeight];")

    def copy_note(self):
        """The word beside Copy link or Embed on its last press."""
        return self.text_of("#copy-note")

    def embed_code(self):
        """The frame for another page that Embed shows; None before it is asked for."""
        return self.js("const c = document.getElementById('embed-code');"
                       "return c.hidden ? null : c.value")

    def full_page_link(self):
        """The embedded page's way to the full page: its address and where it opens."""
        return self.js("const a = document.getElementById('full-page');"
                       "return a.getClientRects().length ? [a.href, a.target] : null")

    def full_screen_offered(self):
        return self.js("return document.getElementById('fullscreen').getClientRects().length > 0")

    def scroll_room(self):
        """How far the page scrolls, across and down, in CSS pixels: 0 and 0 without scroll
        bars."""
        return self.js("const e = document.scrollingElement;"
                       "return [e.scrollWidth - e.clientWidth, e.scrollHeight - e.clientHeight]")

    def worker_count(self):
        """The service workers registered for the page, as the page's own script finds them."""
        self.js("window.testWorkers = null; navigator.serviceWorker.getRegistrations()"
                ".then((found) => (testWorkers = found.length), () => (testWorkers = -1));")
        wait_for(lambda: self.js("return window.testWorkers") is not None)
        return self.js("return window.testWorkers")

    def paste(self):
        """What Ctrl+V pastes, into a box of the test's own on the page, as a visitor pastes."""
        self.js("const t = document.createElement('textarea'); t.id = 'test-paste';"
                "document.body.append(t);")
        self.click("#test-paste")
        self.engine.keys(("CONTROL", "v"))
        return self.js("const t = document.getElementById('test-paste'); const pasted = t.value;"
                       "t.remove(); return pasted;")

    def load_axe(self, source):
        """axe-core's source run in the page, for accessibility_violations()."""
        self.js(source + "; window.testAxe = axe;")

    def accessibility_violations(self):
        """What axe-core finds against its rules on the page as it stands, its frame left out:
        each violated rule's id, the number of nodes that violate it and the first of them."""
        return self.js("return testAxe.run(document, {iframes: false}).then((found) =>"
                       "  found.violations.map((v) => [v.id, v.nodes.length,"
                       "                              v.nodes[0].target.join(' '),"
                       "                              v.nodes[0].failureSummary]));")

    def in_sight(self, selector):
        """Whether the last element that `selector` finds is wholly on the first screen, and,
        inside a box that scrolls, in that box's view; with its rectangle and the screen's."""
        return self.js(
            f"const all = document.querySelectorAll('{selector}'); const e = all[all.length - 1];"
            "if (!e || !e.getClientRects().length) return [false, null, [innerWidth, innerHeight]];"
            "const r = e.getBoundingClientRect();"
            "const top = r.top + scrollY, bottom = r.bottom + scrollY;"
            "let seen = top >= 0 && bottom <= innerHeight + 0.5 && r.left >= 0 &&"
            "           r.right <= innerWidth + 0.5;"
            "for (let p = e.parentElement; p; p = p.parentElement) {"
            "  if (p.scrollHeight <= p.clientHeight || getComputedStyle(p).overflowY === 'visible')"
            "    continue;"
            "  const v = p.getBoundingClientRect();"
            "  seen = seen && r.top >= v.top - 0.5 && r.bottom <= v.bottom + 0.5; }"
            "return [seen, [r.left, top, r.right, bottom], [innerWidth, innerHeight]];")

    def as_printed(self):
        """The page laid out by its own print rules, on the screen, and told that it is being
        printed, as a browser tells it: each engine's layout of those rules, without paper."""
        return self.js("const rules = [];"
                       "for (const sheet of document.styleSheets)"
                       "  for (const rule of sheet.cssRules)"
                       "  if (rule.media && [...rule.media].includes('print'))"
                       "    rules.push(...[...rule.cssRules].map((inner) => inner.cssText));"
                       "const style = document.createElement('style'); style.id = 'test-print';"
                       "style.textContent = rules.join('\\n'); document.head.append(style);"
                       "dispatchEvent(new Event('beforeprint'));"
                       "return rules.length;")

    def printed_picture(self):
        """The picture that paper shows, in a PNG of the folder."""
        data = self.js("return document.getElementById('printed-picture').toDataURL()")
        self.shots += 1
        path = os.path.join(self.folder, f"printed{self.shots:03}.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data.split(",", 1)[1]))
        return path

    def shown(self, *selectors):
        """Which of the selectors find an element that is laid out."""
        return self.js(f"return {json.dumps(selectors)}.filter((s) => [...document"
                       ".querySelectorAll(s)].some((e) => e.getClientRects().length))")

    def status(self):
        """The status line."""
        return self.text_of("#running")

    def status_role(self):
        return self.js("return document.getElementById('running').getAttribute('role')")

    def told(self, words):
        """The status line once it says `words`, or what it says after 10 s."""
        return words if wait_for(lambda: self.status() == words) else self.status()

    def pressed(self):
        """Whether Run and Stop are pressed, as a screen reader is told."""
        return self.js("return ['run', 'stop'].map((id) =>"
                       "  document.getElementById(id).getAttribute('aria-pressed') === 'true')")

    def asking(self):
        """Whether the page asks before it runs a system, its question in sight."""
        return self.js("return !document.getElementById('ask').hidden")

    def question(self):
        """The question's words, while it is in sight; None otherwise."""
        return self.js("return document.getElementById('ask').hidden ? null :"
                       "       document.getElementById('ask-text').innerText.trim()")

    def long_link(self):
        """The words on a link too long to share, while they are in sight; None otherwise."""
        return self.js("const l = document.getElementById('long-link');"
                       "return l.getClientRects().length ? l.innerText.trim() : null")

    def canvas_size(self):
        """The program's canvas, in device pixels."""
        return self.in_frame("const c = w.document.getElementById('canvas');"
                             "return [c.width, c.height]")

    def canvas_label(self):
        return self.in_frame(
            "return w.document.getElementById('canvas').getAttribute('aria-label')")

    def full_screen(self):
        """Whether the picture's frame is across the screen."""
        return self.js(f"return document.fullscreenElement === {FRAME}")

    def leave_full_screen(self):
        self.js("document.exitFullscreen()")

    def focus_on_picture(self):
        """Whether the picture's frame, and the document in it, have the keyboard's focus."""
        return self.js(f"return document.activeElement === {FRAME} &&"
                       "       document.activeElement.contentDocument.hasFocus()")

    def focused(self, selector):
        return self.js(f"return document.activeElement.matches('{selector}')")

    def outline_of(self, selector):
        """The style of the element's outline, as the page draws it now."""
        return self.js(f"return getComputedStyle(document.querySelector('{selector}'))"
                       ".outlineStyle")

    def focus_outline(self):
        """The style of the outline of the element that has the focus."""
        return self.js("return getComputedStyle(document.activeElement).outlineStyle")

    def hash(self):
        return self.js("return location.hash")

    def address(self):
        return self.js("return location.href")

    def history_length(self):
        return self.js("return history.length")

    def visibility(self):
        return self.js("return document.visibilityState")

    def matches(self, query):
        """Whether the page sees the media query."""
        return self.js(f"return matchMedia('{query}').matches")

    def has_service_workers(self):
        return self.js("return 'serviceWorker' in navigator")

    def link_text(self):
        """The text that the page's address carries, as another visitor's page reads it."""
        code = self.hash()
        if not code.startswith(LINK_KEY):
            raise AssertionError(f"the address carries no system: {code!r}")
        return text_of_link(code[len(LINK_KEY):])

    def drag_corner(self, dx, dy):
        """The box's lower right corner dragged by the mouse, by (dx, dy) CSS pixels, from inside
        its grip."""
        box = self.rects("box")[0]
        x, y = box[2] - 5, box[3] - 5
        self.engine.drag(x, y, x + dx, y + dy)

    def set_size(self, width, height):
        """The box's size, as dragging its corner sets it."""
        self.js(f"const b = document.getElementById('box');"
                f"b.style.width = '{width}px'; b.style.height = '{height}px';")

    def scroll_to_top(self):
        self.js("scrollTo({top: 0, behavior: 'instant'})")

    # Recorders in the page, each from the moment it is set.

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

    def hear_keys(self):
        """From now on, how long each key pressed in the text box waited in the page: from the
        time stamp the engine gave it to its handler running, for key_waits()."""
        # One listener, whatever the number of calls: a second would count each key twice, and
        # the next key would seem answered before it was sent.
        self.js("window.testKeyWaits = [];"
                "if (!window.testKeysHeard) {"
                "  window.testKeysHeard = true;"
                "  document.getElementById('text').addEventListener('keydown',"
                "    (e) => testKeyWaits.push(performance.now() - e.timeStamp));"
                "}")

    def key_waits(self):
        return self.js("return testKeyWaits")

    def watch_menus(self):
        """From now on, every context menu the frame is asked for: whether it was refused."""
        self.in_frame("w.document.addEventListener('contextmenu',"
                      " (e) => { w.menus = (w.menus || []).concat(e.defaultPrevented); });")

    def menus(self):
        return self.in_frame("return w.menus || []")

    def selections(self):
        """The text selected in the frame and in the page."""
        return [self.in_frame("return w.getSelection().toString()"),
                self.js("return getSelection().toString()")]

    def record_presses(self):
        """From now on, when each mouse press and key came, in the page or in its frame as it is
        now: the time stamps the engine gave the events, in seconds since the epoch, as
        time.time() counts them. A driver's call may return well after its press came (WebKitGTK's
        after the page's next rendering), so its own time says little."""
        self.js("window.testPresses = [];"
                "const heard = (e) => testPresses.push("
                "    (e.view.performance.timeOrigin + e.timeStamp) / 1000);"
                f"for (const w of [window, {FRAME}.contentWindow])"
                "  for (const type of ['mousedown', 'keydown'])"
                "    w.addEventListener(type, heard, true);")

    def presses(self):
        return self.js("return testPresses")

    def record_starts(self):
        """From now on, when each run's program has started and offers its picture, and when one
        stopped on a fault as it started, as the frame tells the page through the frames' host
        (contract.js), in seconds since the epoch. Heard on the page, which is there before any
        frame: a program may start sooner than a driver's call could reach its frame."""
        self.js("window.testStarts = []; window.testFaults = [];"
                "const host = window.planetsHost;"
                "const now = () => (performance.timeOrigin + performance.now()) / 1000;"
                "host.testStarted ??= host.started;"
                "host.started = (moving) => { testStarts.push(now()); host.testStarted(moving); };"
                "host.testFaulted ??= host.faultedAtStart;"
                "host.faultedAtStart = (what) => {"
                "  testFaults.push(now());"
                "  host.testFaulted(what);"
                "};")

    def starts(self):
        return self.js("return testStarts")

    def start_faults(self):
        return self.js("return testFaults")

    def watch_new_programs(self):
        """From now on, in each new run's frame, from before its first picture: when its program
        hands each picture to the browser (the count of them that glut.js keeps), in seconds
        since the epoch. Watched from the page every millisecond, so that a run started anew,
        after a fault as it started, is watched too; a frame that has drawn already is passed
        by."""
        self.js("clearInterval(window.testWatch);"
                "window.testWatch = setInterval(() => {"
                f"  const w = {FRAME}?.contentWindow;"
                "  if (!w || !w.Module || w.Module.planetsPictures || w.testPictures) return;"
                "  let count = 0; w.testPictures = [];"
                "  const now = () => (w.performance.timeOrigin + w.performance.now()) / 1000;"
                "  Object.defineProperty(w.Module, 'planetsPictures', {"
                "    get: () => count,"
                "    set: (n) => { count = n; w.testPictures.push(now()); }});"
                "}, 1);")

    def pictures_handed(self):
        return self.in_frame("return w.testPictures || []")

    def record_long_tasks(self):
        """From the next page on, every task of the page and of its frames over 50 ms, as
        Chromium's Long Tasks API tells them from the start of each, into testTasks."""
        self.engine.cdp("Page.enable")
        self.engine.cdp("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.testTasks = [];"
            "new PerformanceObserver((list) => {"
            "  for (const task of list.getEntries()) top.testTasks.push(task.duration);"
            "}).observe({type: 'longtask', buffered: true});"))

    def forget_long_tasks(self):
        self.js("testTasks.length = 0")

    def long_tasks(self):
        """The tasks that record_long_tasks has recorded so far, once the recorder has shown that
        it records: a task of 320 ms, provoked on purpose after them, must come into it too."""
        tasks = self.js("return testTasks.slice()")
        self.busy(320)
        if not wait_for(lambda: any(t >= 300 for t in self.js("return testTasks")[len(tasks):]),
                        5):
            raise AssertionError("the recorder of long tasks missed a task of 320 ms provoked "
                                 "on purpose")
        return tasks

    def busy(self, ms, after_ms=0):
        """A task of the page's that takes `ms`, after_ms from now."""
        self.js(f"setTimeout(() => {{ const end = performance.now() + {ms};"
                f" while (performance.now() < end); }}, {after_ms})")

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
        return wait_for(lambda: self.js("return window.testKept"), 20)

    def update_worker(self):
        """The page's service worker checked for a new version, as browsers do from time to
        time while a page is open."""
        self.js("navigator.serviceWorker.getRegistration().then((r) => r.update())")

    def kept_text(self, name):
        """The text of the file `name` that the service worker keeps, once it keeps one version
        alone."""
        self.js("window.testKeptText = null;"
                "caches.keys().then(async (names) => {"
                "  if (names.length !== 1) return testKeptText = '';"
                f"  const found = await (await caches.open(names[0])).match({json.dumps(name)});"
                "  testKeptText = found ? await found.text() : '';"
                "});")
        return wait_for(lambda: self.js("return window.testKeptText") is not None, 10) and \
            self.js("return window.testKeptText")

    # Pictures.

    def capture(self):
        """The canvas as the page shows it, 8 bits per channel, in a PNG of the folder;
        scrolled into view first, as a visitor looks at it."""
        self.js("document.getElementById('box').scrollIntoView({block: 'nearest'})")
        shot = self.engine.shot(*self.frame_box())
        self.shots += 1
        path = os.path.join(self.folder, f"shot{self.shots:03}.png")
        with open(path, "wb") as f:
            f.write(shot)
        return path

    def colours(self, x, y, width, height):
        """The set of colours that the page shows in that part of the viewport (CSS pixels)."""
        shot = Image.open(io.BytesIO(self.engine.shot(x, y, width, height)))
        return set(shot.convert("RGB").getdata())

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
        raise AssertionError("the picture keeps changing")

    # Input: the browser's own mouse, at the middle of the canvas or of the box `at`.

    def middle(self, at=None):
        x, y, width, height = at or self.frame_box()
        return x + width / 2, y + height / 2

    def mouse(self, kind, button, at=None):
        self.engine.mouse(kind, button, *self.middle(at))

    def press(self, button, at=None):
        self.mouse("down", button, at)
        self.mouse("up", button, at)

    def wheel(self, delta):
        self.engine.wheel(*self.middle(), delta)

    def click(self, selector):
        """A left click on the middle of the element, as the mouse gives it."""
        x, y, width, height = self.js(
            f"const e = document.querySelector('{selector}');"
            "e.scrollIntoView({block: 'nearest'});"
            "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        self.press("left", (*self.in_viewport(x, y), width, height))

    def in_viewport(self, x, y):
        """A point of the page's viewport in the engine's, where the mouse goes."""
        return x, y

    def stop_and_run_at_once(self):
        """A right press and a left press in one task of the page: the protocol's presses come a
        few milliseconds apart at best, later than the motion's next step, so these two are the
        DOM's own mousedown events, dispatched on the canvas, as GLUT's listeners receive them."""
        self.in_frame("const canvas = w.document.getElementById('canvas');"
                      "for (const button of [2, 0])"
                      "  canvas.dispatchEvent(new w.MouseEvent('mousedown',"
                      "                       {button: button, bubbles: true, cancelable: true}));")

    def touch(self, seconds, wander=0):
        """A finger on the middle of the picture for that long; with wander, moved that many
        CSS pixels soon after it came down."""
        self.engine.touch(*self.middle(), seconds, wander)

    def type(self, text, at_once=False):
        """The text box's whole text replaced as a visitor types it; with at_once, Ctrl+Enter
        after it."""
        self.click("#text")
        self.engine.keys(("CONTROL", "a"), "DELETE", text)
        if at_once:
            self.engine.keys(("CONTROL", "ENTER"))

    def tab_to(self, wanted, back=False):
        """Tab (with back, Shift+Tab) from wherever the focus is until it reaches the element
        `wanted` (a CSS selector)."""
        for _ in range(30):
            if self.focused(wanted):
                return
            self.engine.keys(("SHIFT", "TAB") if back else "TAB")
        raise AssertionError("Tab never reaches " + wanted)

    def repeat_on_picture(self, key):
        """One repeat of a key held down on the picture (`key` as the DOM names it), as the
        system sends them while the key is held: the drivers send none, so it is the DOM's own
        keydown, dispatched where the picture's keys go."""
        self.in_frame("const at = w.document.activeElement || w.document.body;"
                      f"at.dispatchEvent(new w.KeyboardEvent('keydown', {{key: {json.dumps(key)},"
                      "  repeat: true, bubbles: true, cancelable: true}));")

    def pick(self, path):
        """The file chosen in the page's file picker, as the browser's file dialog sets it."""
        self.engine.pick("#pick", path)

    def drop_beside(self, path):
        """The file dropped on the page under the picture's box."""
        x, y, width, height = self.frame_box()
        self.engine.drop(path, x + width / 2, y + height + 40)

    def drop_on_picture(self, path):
        self.engine.drop(path, *self.middle())


class CoursePage(Page):
    """The page embedded in a course page of another origin, by the frame `snippet` that Embed
    gives: the scripts run in the embedded page, while the mouse, the keys and the captures go
    through the course page, as a student's do. The course page is served by `course` (a
    PageServer of its own), from `folder`."""

    HOLDER = "#course iframe"

    def __init__(self, engine, server, folder, course):
        super().__init__(engine, server, folder)
        self.course = course

    def open_course(self, snippet):
        """A course page of its own, at an address of its own, holding `snippet`."""
        self.courses = getattr(self, "courses", 0) + 1
        name = f"course{self.courses}.html"
        with open(os.path.join(self.course.directory, name), "w") as f:
            f.write("<!DOCTYPE html><html lang=en><meta charset=utf-8><title>Orbits</title>"
                    "<style>body { margin: 20px; font: 15px sans-serif }</style>"
                    f"<h1>Orbits</h1><div id=course>{snippet}</div><p>After the frame.</p>")
        self.engine.get(self.course.url.replace("127.0.0.1", "localhost") + name)

    def js(self, body):
        return self.answer(self.engine.frame_script, self.HOLDER, body)

    def course_js(self, body):
        return super().js(body)

    def holder_box(self):
        """The course page's frame: left, top, width and height in its viewport."""
        return self.course_js(f"const r = document.querySelector('{self.HOLDER}')"
                              ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")

    def in_viewport(self, x, y):
        left, top = self.course_js(f"const f = document.querySelector('{self.HOLDER}');"
                                   "const r = f.getBoundingClientRect();"
                                   "return [r.left + f.clientLeft, r.top + f.clientTop]")
        return left + x, top + y

    def frame_box(self):
        inner = super().frame_box()
        return inner and [*self.in_viewport(*inner[:2]), *inner[2:]]

    def full_screen(self):
        """Whether the course page's frame is across the screen, the picture with it."""
        return self.course_js(f"return document.fullscreenElement === "
                              f"document.querySelector('{self.HOLDER}')") and \
            super().full_screen()

    def leave_full_screen(self):
        self.course_js("document.exitFullscreen()")
