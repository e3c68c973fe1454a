"""Loading and offline: without WebGL, from disk, a program that cannot load, a slow link,
the service worker's kept folder, and the manifest."""

import io
import json
import math
import os
import re
import shutil
import subprocess
import time
import urllib.parse
import urllib.request

from PIL import Image

from page import SAMPLE_MOVING
from servers import RealHost, SlowLink
from suite import BrowserCase, Settings, FIXTURE, PROGRAM_FILES, file_text, started_with, timed


class LoadingAndOffline(BrowserCase):
    def offline(self, server, words):
        """The page opened again with its server gone: it opens, with `words` in its heading's
        paragraph, and runs."""
        server.close()
        self.page.open()
        self.assertIn(words, self.page.heading())
        self.sky.wait_for_picture(self.sample())
        self.assertTrue(self.sky.moving(self.sample()), "offline, the bodies stand")

    @started_with(webgl=False)
    def testWithoutWebGLThePageSaysSo(self):
        self.page.open()
        self.page.wait_for(lambda: "WebGL" in self.page.note())
        self.assertIn("no WebGL", self.page.note())
        self.assertEqual(self.page.status(),
                         "Nothing runs: this browser gives the page no WebGL.")
        self.assertEqual(self.page.pressed(), [False, False])

    def testOpenedFromDiskItSaysItMustBeServed(self):
        """And says it again at each attempt to run a system, which can only fail."""
        self.engine.get("file://" + os.path.join(Settings.args.page, "index.html"))
        self.assertIn("must be served", self.page.text_of("#box"))
        self.assertIn("python3 -m http.server", self.page.text_of("#box"))
        self.page.type(file_text(FIXTURE[:1]), at_once=True)
        self.assertTrue(self.page.wait_for(lambda: "must be served" in self.page.status(), 2),
                        f"typed, the page says {self.page.status()!r}")
        time.sleep(1)  # the typing pause and more
        self.assertIn("must be served", self.page.text_of("#box"))
        self.assertNotIn("Moving", self.page.status())

    def testAProgramThatCannotLoadSaysSoAndTriesAgain(self):
        """Lost from the server, or answered with a page in its place: the box says so in the
        page's words, nothing says that it runs, and once the file is back, Try again runs it,
        as does the next system the visitor brings."""
        self.server.handler.no_store = True  # each case's files fetched anew
        typed = file_text(FIXTURE[:2])
        for missing, garbled, words, back in (
                (["planets.js"], [], "planets.js did not come", "Try again"),
                (["planets.wasm"], [], "planets.wasm was not there", "Try again"),
                (["planets.wasm"], [], "planets.wasm was not there", "a new system"),
                ([], ["planets.wasm"], "planets.wasm is not the program", "Try again"),
                ([], ["planets.wasm"], "planets.wasm is not the program", "a new system")):
            with self.subTest(missing=missing, garbled=garbled, back=back):
                self.server.handler.missing = frozenset(missing)
                self.server.handler.garbled = frozenset(garbled)
                self.page.open()
                self.assertTrue(
                    self.page.wait_for(lambda: "could not be loaded" in self.page.note()),
                    f"the box says {self.page.note()!r}")
                self.assertIn(words, self.page.note())
                self.assertEqual(self.page.status(),
                                 "Nothing runs: the program could not be loaded.")
                self.server.handler.missing = self.server.handler.garbled = frozenset()
                if back == "Try again":
                    self.page.press("left", self.page.retry_box())
                    self.sky.wait_for_picture(self.sample(), seconds=20)
                    self.assertEqual(self.page.status(), SAMPLE_MOVING)
                else:
                    self.page.type(typed, at_once=True)
                    self.sky.wait_for_picture(self.write("typed.txt", typed), seconds=20)
                    self.assertEqual(self.page.status(), "Moving: the text in the box.")

    def testAFaultAsTheProgramStartsIsTriedAgainThenToldWithTryAgain(self):
        """A fault in the program's start, before its first picture: here the browser refuses
        the program a WebGL context after the page's check was given one, and the program's
        first GL call throws. A fault of the moment, the first start's alone, the page tries
        again at once, and the system runs. One that comes again is told as any fault that stops
        the program, the box says so in place of "Loading", and once the fault is gone, Try
        again runs the system."""
        self.server.handler.no_store = True
        refused = b"HTMLCanvasElement.prototype.getContext = () => null;\n"
        once = b"if (!parent.testRefused) { parent.testRefused = true; " + refused + b"}"
        self.server.handler.prefixed = {"planets.js": once}
        self.page.open()
        self.sky.wait_for_picture(self.sample(), seconds=20)
        self.assertTrue(self.page.js("return window.testRefused === true"),
                        "the fault was not put in")
        self.assertEqual((self.page.status(), self.page.output()), (SAMPLE_MOVING, ""))

        self.server.handler.prefixed = {"planets.js": refused}
        self.page.open()
        stopped = "Nothing runs: the program stopped."
        self.assertTrue(self.page.wait_for(lambda: self.page.status() == stopped, 20),
                        f"the status says {self.page.status()!r}, the box {self.page.note()!r}")
        self.assertIn("The program stopped: TypeError", self.page.output())
        self.assertEqual(self.page.note(), "The program stopped as it started. Try again")
        self.server.handler.prefixed = {}
        self.page.press("left", self.page.retry_box())
        self.sky.wait_for_picture(self.sample(), seconds=20)
        self.assertEqual(self.page.status(), SAMPLE_MOVING)

    def testWhileTheProgramLoadsTheBoxSaysSo(self):
        self.server.handler.link = (0.15, 200_000)
        self.page.open()
        self.assertTrue(self.page.wait_for(lambda: self.page.frame_box() is not None and
                                           "Loading" in self.page.note()),
                        "the box never said that the program loads")
        self.sky.wait_for_picture(self.sample(), seconds=30)
        self.assertEqual(self.page.note(), "", "the loading note stays over the picture")

    @timed
    def testOnASlowLinkTheFilesComeAtOnceWithProgressAndThePictureWithin4s(self):
        """400 kbps and 150 ms (SlowLink), to make serve-web's server, in a browser with nothing
        kept: the program's files start beside the page's own script, not after it; the box
        counts what has come; the program starts, and draws its first picture, within 4 s.
        Looked at from a document of the same site that holds the page in a frame, and that
        keeps a record of what the page shows as it loads: the driver waits for a page's load
        before it answers, which is too late to see it load. That document is one the page
        does not load before its start, sw.js."""
        host = RealHost(Settings.args.page, Settings.args.scratch, Settings.args.source)
        self.addCleanup(host.close)
        link = SlowLink(host.port)
        self.addCleanup(link.close)
        self.warm_up()
        self.engine.get(link.url + "sw.js")
        self.page.js("const f = document.createElement('iframe');"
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
            return next((at for at, note, status in self.page.js("return testSeen")
                         if status.startswith("Moving")), None)
        self.assertTrue(self.page.wait_for(started, 20), "the program did not start")
        at = started()
        seen = self.page.js("return testSeen")
        counts = [int(found[1]) for _, note, _ in seen
                  if (found := re.fullmatch(r"Loading the program… (\d+) KB so far", note or ""))]
        print(f"the program started {at:.0f} ms after the page was asked for; "
              f"the box counted {sorted(set(counts))} KB")
        entries = {e[0].rsplit("/", 1)[-1]: e[1:] for e in self.page.js(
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
        x, y = self.page.js("const r = testFrame.getBoundingClientRect(); return [r.left, r.top]")
        box = self.page.js("const r = testFrame.contentDocument.querySelector('#box iframe')"
                           ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")
        shot = os.path.join(self.dir, "slow.png")
        with open(shot, "wb") as f:
            f.write(self.engine.shot(x + box[0], y + box[1], box[2], box[3]))
        self.sky.judged(shot, self.sample())

    def testOnceVisitedThePageOpensAndRunsWithNoNetwork(self):
        self.opened()
        self.needs("service workers", self.page.has_service_workers(), "no service workers")
        kept = self.page.kept()
        self.assertTrue(kept, "the page's folder is not kept")
        (name, files), = kept.items()
        self.assertEqual(sorted(files), sorted(["/"] + ["/" + f for f in
                                                        os.listdir(Settings.args.page)
                                                        if f != "sw.js"]))
        self.offline(self.server, "A flat planetary system")
        self.page.type(file_text(FIXTURE), at_once=True)
        self.sky.wait_for_picture(self.write("typed.txt", file_text(FIXTURE)))
        # An address with a query, as a link shared through a social site comes back.
        self.page.open(query="?fbclid=IwAR0abc")
        self.assertIn("A flat planetary system", self.page.heading())
        self.sky.wait_for_picture(self.sample())

    def testANewVersionReplacesTheKeptOneAtTheNextVisitOnline(self):
        """A new build of the page on the server: the next visit online shows it, and what is
        kept for the visits with no network is the new version, whole. The host says that its
        files may be used for a day without asking, as many do: the browser's own cache then
        holds the old version's files."""
        site = os.path.join(self.dir, "site")
        shutil.copytree(Settings.args.page, site)
        self.serve(site)
        self.server.handler.max_age = 86400
        self.opened()
        self.needs("service workers", self.page.has_service_workers(), "no service workers")
        (old, _), = self.page.kept().items()
        with open(os.path.join(site, "index.html")) as f:
            page = f.read()
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write(page.replace("A flat planetary system", "A new flat planetary system"))
        files = sorted(f for f in os.listdir(site) if f != "sw.js")
        subprocess.run([Settings.args.cmake, f"-DDIR={site}", f"-DOUT={site}/sw.js",
                        f"-DTEMPLATE={Settings.args.source}/web/sw.js",
                        "-DFILES=" + ",".join(files),
                        "-P", os.path.join(Settings.args.source, "cmake", "service_worker.cmake")],
                       check=True)
        # The page still open finds the new worker, which keeps the new version from the
        # server, not the old one from the browser's cache. It looks again every few seconds,
        # as browsers do: on a busy machine a worker's install may fail, to be tried anew.
        checked = [time.monotonic()]
        self.page.update_worker()

        def replaced():
            if time.monotonic() - checked[0] > 3:
                checked[0] = time.monotonic()
                self.page.update_worker()
            kept = self.page.kept() or {old: 0}
            return list(kept) not in ([old], []) and len(kept) == 1
        self.assertTrue(self.page.wait_for(replaced, 20),
                        f"the new version is not kept in place of the old: {self.page.kept()}")
        self.assertIn("A new flat planetary system", self.page.kept_text("index.html"),
                      "the new version is kept with the old one's page")
        self.page.open()
        self.assertIn("A new flat planetary system", self.page.heading(),
                      "the visit online shows the old version")
        self.assertTrue(self.page.wait_for(replaced, 20),
                        "the new version is not kept in place of the old")
        (new, kept), = self.page.kept().items()
        self.assertEqual(len(kept), len(files) + 1)
        self.offline(self.server, "A new flat planetary system")

    def testTheManifestMakesThePageInstallable(self):
        """A name, the package's icon, the start address and a standalone display; in Chromium,
        which installs pages, no reason why it could not. Served from a folder of a site's, as a
        course's site may serve it: the start address is the page's, not the site's."""
        self.serve(Settings.args.page, "/course/planets/")
        self.opened()
        manifest = json.loads(self.page.js(
            "const x = new XMLHttpRequest();"
            "x.open('GET', document.querySelector('link[rel=manifest]').href, false); x.send();"
            "return x.responseText"))
        self.assertEqual([manifest["name"], manifest["display"]], ["planets", "standalone"])
        base = self.server.url + "manifest.webmanifest"
        self.assertEqual(urllib.parse.urljoin(base, manifest["start_url"]), self.server.url)
        icon = urllib.parse.urljoin(base, manifest["icons"][0]["src"])
        with urllib.request.urlopen(icon) as got, open(
                os.path.join(Settings.args.source, "packaging", "planets.svg"), "rb") as package:
            self.assertEqual(got.read(), package.read(), "the icon is not the package's")
        self.assertEqual(manifest["id"], "planets")
        # PNGs for the launchers that take no SVG, and the home screen's icon the page names:
        # each at its size, and the maskable ones plain black wherever a launcher's mask may cut
        # (outside the middle circle of 80 %).
        touch = self.page.js("return document.querySelector('link[rel=apple-touch-icon]').href")
        pngs = [(urllib.parse.urljoin(base, i["src"]), i["sizes"], i["purpose"])
                for i in manifest["icons"] if i["type"] == "image/png"]
        self.assertEqual(sorted((size, purpose) for _, size, purpose in pngs),
                         [("192x192", "any"), ("512x512", "maskable")])
        for url, size, purpose in pngs + [(touch, "180x180", "maskable")]:
            with self.subTest(url.rsplit("/", 1)[1]), urllib.request.urlopen(url) as got:
                picture = Image.open(io.BytesIO(got.read())).convert("RGB")
                self.assertEqual("%dx%d" % picture.size, size)
                lit = [(x, y) for x in range(picture.width) for y in range(picture.height)
                       if picture.getpixel((x, y)) != (0, 0, 0)]
                self.assertGreater(len(lit), picture.width * picture.height / 20, "no picture")
                if purpose == "maskable":
                    middle, reach = picture.width / 2, 0.4 * picture.width
                    cut = [p for p in lit if math.hypot(p[0] + 0.5 - middle,
                                                        p[1] + 0.5 - middle) > reach]
                    self.assertEqual(cut[:5], [], "the maskable icon is drawn where a mask cuts")
        with self.subTest("installable"):
            self.lacking("telling whether a page installs")
            errors = self.engine.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            self.assertEqual(errors, [], "Chromium would not install the page")
            # The id, as the browser reads it: against the start address's origin.
            self.assertEqual(self.engine.cdp("Page.getAppId")["appId"],
                             urllib.parse.urljoin(self.server.url, "/planets"))
