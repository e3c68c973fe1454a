"""Every screen: the box's size and place, sharp at every pixel ratio, full screen, a dark
scheme and a coarse pointer."""

import io
import math
import time

from PIL import Image

from browsers import Screen
from page import LINK_KEY, link_code
from suite import BrowserCase, FIXTURE, file_text, started_with


class Screens(BrowserCase):
    def testWideAndTallKeepTheAnglesWithTheShorterSideSpanning30(self):
        self.engine.set_screen(Screen(1200, 1000))  # room for the largest
        self.opened()
        stopped = self.sky.stopped(self.sample())
        for width, height in ((420, 250), (250, 420), (600, 600)):
            self.page.set_size(width, height)
            judged = self.sky.judged(self.page.still(), self.sample())
            # A larger picture tells the steps more closely: the ranges must overlap.
            self.assertTrue(judged.first <= stopped.last and stopped.first <= judged.last,
                            f"at {width}x{height} {judged}, before {stopped}: it moved")
            self.assertEqual(self.page.frame_box()[2:], [width, height])

    def testABoxMadeLargerBeforeARunIsFilledByIt(self):
        self.opened()
        self.page.set_size(420, 250)
        path = self.write("planets.txt", file_text(FIXTURE))
        self.page.pick(path)
        self.sky.wait_for_picture(path)
        self.assertEqual(self.page.canvas_size(), [420, 250])

    def testSharpAtEveryPixelRatio(self):
        """The canvas holds device pixels on whole device pixels, and the program is told their
        count: the picture, captured at the screen's resolution, is the window's at that size."""
        for ratio in (1, 2, 3):
            with self.subTest(ratio=ratio):
                self.engine.set_screen(Screen(ratio=ratio))
                self.page.open()
                self.sky.wait_for_picture(self.sample(), max_steps=20000)
                size = self.page.canvas_size()
                x, y, width, height = self.page.frame_box()
                left, top = x * ratio, y * ratio
                self.assertEqual(size, [width * ratio, height * ratio])
                with open(self.page.capture(), "rb") as f:
                    header = f.read(24)  # PNG: the signature, then IHDR's width and height
                self.assertEqual([int.from_bytes(header[16:20], "big"),
                                  int.from_bytes(header[20:24], "big")], size,
                                 "the capture is not at the screen's resolution")
                self.assertAlmostEqual(left, round(left), 3, "not on whole device pixels")
                self.assertAlmostEqual(top, round(top), 3, "not on whole device pixels")

    def testThePictureFillsTheScreenWithTheTextBesideOrUnderIt(self):
        """Square and at least 250 CSS px, in device pixels: on a wide screen as tall as the
        screen holds with Run, Stop and room for messages in sight, the text beside it; on a
        phone as wide as the phone, the text under it. The program's square from -15 to 15
        fills it (the sky model). A size the visitor gave it by its corner holds when the window
        changes."""
        # A laptop's window too, where the text beside leaves little to spare: a scroll bar that
        # comes with the larger picture must not push the text under it.
        for screen, beside in ((Screen(2560, 1440), True), (Screen(1000, 800), True),
                               (Screen(390, 844, ratio=3, mobile=True, touch=True), False)):
            with self.subTest(width=screen.width):
                if screen.mobile:
                    self.lacking("a window as narrow as a phone")
                self.engine.set_screen(screen)
                self.page.open()
                self.sky.wait_for_picture(self.sample(), max_steps=20000)
                inner = self.page.viewport()
                self.assertEqual(inner[0], screen.width, "the window is not as wide as asked")
                x, y, width, height = self.page.frame_box()
                box, side, controls, messages, text = self.page.rects(
                    "box", "side", "controls", "messages", "text")
                # Right of the picture and under it, the room that the box keeps for its grip
                # shows the page's own background, as the page's margin does: no grey strip.
                margin = self.page.colours(box[0] - 12, y + 10, 8, height - 40)
                self.assertEqual(len(margin), 1, f"the page's margin is not one colour: {margin}")
                for strip, room in (("right of", (x + width + 2, y + 10, 10, height - 40)),
                                    ("under", (x + 10, y + height + 2, width - 40, 10))):
                    self.assertEqual(self.page.colours(*room), margin,
                                     f"a strip {strip} the picture, not the page's background")
                # The file control on its words' line, and the text box the taller for a taller
                # screen: at 1440 px some 30 of its lines.
                label, pick = self.page.box_of("label[for=pick]"), self.page.box_of("#pick")
                line = self.page.js("return parseFloat(getComputedStyle(document.body).lineHeight)")
                self.assertLess(label[3], 1.5 * line, f"the file control's words wrap: {label}")
                overlap = min(label[1] + label[3], pick[1] + pick[3]) - max(label[1], pick[1])
                self.assertGreater(overlap, label[3] / 2, f"the file control is not on its "
                                                          f"words' line: {label} and {pick}")
                # The page's text begins at its heading: no stray words of its source above it.
                self.assertTrue(self.page.text_of("body").startswith("planets\n"),
                                self.page.text_of("body")[:80])
                lines = (text[3] - text[1]) / 18.2
                print(f"the text box shows {lines:.0f} lines")
                self.assertGreaterEqual(lines, max(8, screen.height / 50),
                                        "the text box does not grow with the screen")
                if not screen.mobile:
                    self.assertIn("Ctrl+Enter", self.page.text_of("#side"),
                                  "a mouse's words are gone")
                print(f"at {screen.width} by {screen.height}: the picture is {width} by {height}")
                self.assertEqual(width, height, "the picture is not square")
                self.assertEqual(self.page.canvas_size(), [width * screen.ratio] * 2,
                                 "not in device pixels")
                if beside:
                    self.assertGreater(side[0], box[2], "the text is not beside the picture")
                    # Under the buttons, the room kept for the messages, then the page's own
                    # margin, as at the end of the page.
                    margin = self.page.js(
                        "return parseFloat(getComputedStyle(document.body).marginBottom)")
                    self.assertLessEqual(messages[3], inner[1] - margin + 0.5,
                                         "the messages' room is on the screen's edge, or off it")
                    self.assertGreater(messages[3], inner[1] - 60, "the picture could be taller")
                else:
                    self.assertGreater(side[1], controls[3], "the text is not under the picture")
                    self.assertGreater(box[2] - box[0], inner[0] - 46,
                                       "the picture could be wider")
        self.engine.set_screen(Screen(1000, 800))
        self.page.open()
        self.sky.wait_for_picture(self.sample(), max_steps=20000)
        # Sized by its corner, with the mouse, where the grip lies over the picture's corner.
        before = self.page.frame_box()[2:]
        self.page.drag_corner(-60, -40)
        self.assertTrue(self.page.wait_for(lambda: self.page.frame_box()[2:] != before),
                        "the box's corner does not size it")
        sized = self.page.frame_box()[2:]
        self.assertLess(max(abs(sized[0] - (before[0] - 60)), abs(sized[1] - (before[1] - 40))),
                        1.5, f"dragged from {before} by -60 and -40, the picture is {sized}")
        self.engine.set_screen(Screen(1200, 900))
        time.sleep(0.5)
        self.assertEqual(self.page.frame_box()[2:], sized, "the visitor's size was not kept")

    def testEveryMessageIsInSightOnTheFirstScreen(self):
        """At load the status line, and under it a typo's warning or a broken link's reason
        when it comes, many lines of them or one, are in sight without scrolling; so are Run,
        Stop and Full screen on a phone held landscape."""
        typo = file_text(FIXTURE[:2]) + "3 0.4 2.O 1 1 1\n"
        many = "".join(f"{d} 0.1 0 {3 + d} 0 0\n" for d in range(1, 9)) + "2 0.1 x\n"
        cut = LINK_KEY + link_code(file_text(FIXTURE))[:14]
        for screen in (Screen(1366, 768), Screen(1920, 1080), Screen(2560, 1440),
                       Screen(390, 844, ratio=3, mobile=True, touch=True),
                       Screen(844, 390, ratio=3, mobile=True, touch=True)):
            with self.subTest(f"{screen.width}x{screen.height}"):
                if screen.width < 500:
                    self.lacking("a window as narrow as a phone")
                self.engine.set_screen(screen)
                self.page.open()
                self.sky.wait_for_picture(self.sample(), max_steps=20000)
                # As tall as the engine's window leaves it: WebKitGTK's keeps its frame's room.
                self.assertEqual(self.page.viewport()[0], screen.width)
                for part in ("#running", "#run", "#stop", "#fullscreen"):
                    self.assertTrue(self.page.in_sight(part)[0],
                                    f"{part} is not on the first screen: "
                                    f"{self.page.in_sight(part)}")
                for text, said in ((typo, 'planets.txt:3: expected a number, found "2.O"'),
                                   (many, 'planets.txt:9: expected a number, found "x"')):
                    self.page.type(text, at_once=True)
                    self.assertTrue(self.page.wait_for(lambda: said in self.page.output()))
                    self.page.scroll_to_top()
                    self.assertTrue(self.page.in_sight("#output > span")[0],
                                    f"the warning is out of sight: "
                                    f"{self.page.in_sight('#output > span')}")
                self.page.open(cut)
                self.assertTrue(self.page.wait_for(
                    lambda: "could not be read" in self.page.output()))
                self.assertTrue(self.page.in_sight("#output > span")[0],
                                f"the link's reason is out of sight: "
                                f"{self.page.in_sight('#output > span')}")
                self.assertTrue(self.page.in_sight("#running")[0])

    def testAPixelRatioChangedWithoutAResizeRefitsTheCanvas(self):
        """A window moved to a denser screen: the ratio changes, the size in CSS pixels not."""
        self.lacking("a pixel ratio changed")
        self.opened()
        self.sky.stopped(self.sample())
        self.page.in_frame("w.testResizes = 0;"
                           "w.addEventListener('resize', () => ++w.testResizes);")
        for ratio in (2, 3):
            with self.subTest(ratio=ratio):
                self.engine.set_screen(Screen(ratio=ratio))
                wanted = [math.floor(v * ratio + 0.5) for v in self.page.frame_box()[2:]]
                self.assertEqual(
                    self.page.wait_for(lambda: self.page.canvas_size() == wanted) and wanted,
                    wanted, f"the canvas is {self.page.canvas_size()}")
                self.sky.judged(self.page.still(), self.sample())
        resizes = self.page.in_frame("return w.testResizes")
        self.needs("a pixel ratio changed", resizes == 0,
                   f"the frame was resized {resizes} times as the ratio changed, as a window "
                   "moved to a denser screen is not")

    def testFullScreenShowsThePictureAloneAtItsNewSize(self):
        self.opened()
        stopped = self.sky.stopped(self.sample())
        before = self.page.frame_box()[2:]
        self.page.click("#fullscreen")
        self.page.wait_for(self.page.full_screen)

        # WebKitGTK's frame first fills the window as it was, and the window then takes the
        # screen: the frame is judged at that size.
        screen = self.page.screen_size()
        filled = (screen, [0, 0, *screen])
        self.page.wait_for(lambda: (self.page.viewport(), self.page.frame_box()) == filled)
        self.assertEqual((self.page.viewport(), self.page.frame_box()), filled)
        self.assertTrue(self.page.full_screen(), "full screen was left")
        whole = self.sky.judged(self.page.still(), self.sample())
        self.assertTrue(whole.first <= stopped.last and stopped.first <= whole.last,
                        f"full screen {whole}, before {stopped}: it moved")
        self.page.leave_full_screen()
        self.page.wait_for(lambda: self.page.frame_box()[2:] == before)
        self.assertEqual(self.page.frame_box()[2:], before,
                         "the box did not come back as it was")
        self.sky.judged(self.page.still(), self.sample())

    @started_with(dark=True)
    def testADarkSchemeDarkensThePageAndLeavesThePicture(self):
        """The page's own parts dark, text light on them; the picture is the program's."""
        self.opened()
        self.set_up_taken()
        self.sky.stopped(self.sample())
        for part in ("h1", "#text", "#controls"):
            with self.subTest(part):
                shot = Image.open(io.BytesIO(self.engine.shot(*self.page.box_of(part))))
                shot = shot.convert("L")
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
        self.page.open()
        self.set_up_taken()
        self.assertTrue(self.page.wait_for(lambda: "could not be loaded" in self.page.note()))
        sizes = [["retry", *self.page.retry_box()[2:]]]
        self.server.handler.missing = frozenset()
        self.opened()
        self.page.type("3 0.8 0.3 1 oops 0\n", at_once=True)
        self.page.wait_for(lambda: "oops" in self.page.output())
        # The question in sight, to be measured, not answered.
        self.page.js("document.getElementById('ask').hidden = false")
        controls = ("button, input, textarea, select, a[href], iframe, [tabindex]")
        sizes += self.page.js(f"return [...document.querySelectorAll('{controls}')]"
                              ".filter((e) => e.getClientRects().length).map((e) => {"
                              "  const r = e.getBoundingClientRect();"
                              "  return [e.id || e.textContent, r.width, r.height]; })")
        self.assertGreaterEqual(len(sizes), 10, sizes)
        self.assertEqual([s for s in sizes if min(s[1:]) < 44], [], "controls under 44 px")
        # A finger has no Ctrl+Enter and drops no file: the words of those go.
        words = self.page.text_of("#side")
        self.assertNotIn("Ctrl+Enter", words)
        self.assertNotIn("drop", words)
