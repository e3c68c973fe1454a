"""The systems a visitor brings as files: picked or dropped, empty, gone, not text, too large
for the box, or so large that the page asks first."""

import os
import time

import browsers
from browsers import Screen
from page import SAMPLE_STOPPED
from suite import FIXTURE, MISSING_FILE, BrowserCase, file_text, picture_ms_per_body


class Sources(BrowserCase):
    # Each step turns a body by its own Kepler speed: after many steps the fast inner body and
    # the slow outer ones must all stand where one common step count puts them.
    def testOwnFileByThePickerAndManySteps(self):
        self.opened()
        path = self.write("planets.txt", file_text(FIXTURE))
        self.page.pick(path)
        self.sky.wait_for_picture(path)
        self.sky.stopped(path)
        self.assertEqual(self.page.output(), "")
        self.page.press("left")
        time.sleep(3)
        many = self.sky.stopped(path)
        self.assertGreater(many.first, 400, "too few steps to tell")

    def testAFileDroppedOnThePageOrOnThePictureRuns(self):
        """Dropped anywhere on the page, the picture's frame included, which passes it on."""
        self.opened()
        for where, drop, records in (("beside", self.page.drop_beside, FIXTURE[:3]),
                                     ("on the picture", self.page.drop_on_picture, FIXTURE[1:])):
            with self.subTest(where):
                path = self.write("dropped.txt", file_text(records))
                drop(path)
                self.sky.wait_for_picture(path)
                self.assertTrue(self.page.status().startswith("Moving: dropped.txt, "),
                                self.page.status())
                self.assertEqual(self.page.text(), file_text(records))
                self.sky.stopped(path)

    def testTextInsideARecordWarnsOnThePage(self):
        self.opened()
        path = self.write("planets.txt",
                          "3 0.8 0.3 1 0 0\n4.8 0.7 oops 0 1 0\n12.5 1.2 1 1 1 0\n")
        self.page.pick(path)
        first = self.write("first.txt", file_text(FIXTURE[:1]))
        self.sky.wait_for_picture(first)
        self.sky.stopped(first)
        self.assertEqual(self.page.output(), 'planets.txt:2: expected a number, found "oops"; '
                                             "reading stopped after 1 body")
        # A paint program's colour, read as written, drawn as 1 and said so; then a word
        # processor's minus sign, named.
        painted = self.write("painted.txt", "3 0.8 0.3 255 128 0\n4.8 0.7 \u22122.5 0 1 0\n")
        self.page.pick(painted)
        self.assertTrue(self.page.wait_for(lambda: "colour" in self.page.output()),
                        self.page.output())
        self.assertEqual(self.page.output(),
                         "planets.txt:1: a colour of 255 is above 1: colours run from 0 to 1, so "
                         "it is drawn as 1\n"
                         'planets.txt:2: expected a number, found "\u22122.5": \u2212 (U+2212, a '
                         'minus sign) is not "-"; reading stopped after 1 body')
        self.sky.wait_for_picture(self.write("drawn.txt", "3 0.8 0.3 1 1 0\n"))

    def testEmptyAndUnreadablePicks(self):
        self.opened()
        empty = self.write("empty.txt", "")
        self.page.pick(empty)
        self.sky.wait_for_picture(empty)
        self.sky.stopped(empty)
        self.assertEqual(self.page.output(), "It holds no bodies: only the belt is drawn.")
        # A file that is gone by the time it is read: the program finds no planets.txt.
        with self.subTest("gone"):
            self.page.pick(self.gone())
            self.page.wait_for(lambda: "status" in self.page.output())
            lines = self.page.output().splitlines()
            self.assertIn(MISSING_FILE, lines)
            self.assertEqual(lines[-1], "The program ended with status 1.")

    def testTheSameFilePickedTwiceWithNewContentsRunsTheSecond(self):
        self.opened()
        path = self.write("planets.txt", file_text(FIXTURE[:2]))
        self.page.pick(path)
        self.sky.wait_for_picture(path)
        self.write("planets.txt", file_text(FIXTURE[2:]))
        self.page.pick(path)
        self.sky.wait_for_picture(path)
        self.assertEqual(self.page.text(), file_text(FIXTURE[2:]))

    def testAPhoneWideWarningWrapsAndBinaryAndLargeFilesAreDescribed(self):
        self.engine.set_screen(Screen(390, 844, mobile=True))
        self.opened()
        binary = os.path.join(self.dir, "binary.bin")
        with open(binary, "wb") as f:
            f.write(bytes(range(0x80, 0x100)) * 3 + b" 1 2 3 4 5 6\n")
        self.page.pick(binary)
        self.page.wait_for(lambda: "\\x80" in self.page.output())
        self.assertIn("planets.txt:1: expected a number", self.page.output())
        # A phone's browser widens its layout to the widest content and zooms out, so the width
        # to keep to is the phone's.
        with self.subTest("as wide as the phone"):
            self.lacking("a window as narrow as a phone")
            inner = self.page.viewport()[0]
            self.assertLessEqual(inner, 390, "the window is wider than the phone")
            width = self.page.js("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 390, "the page is wider than the phone")
        self.assertEqual(self.page.text(), "")
        self.assertEqual(self.page.status(), "Moving: binary.bin, 397 bytes (picked), not text.")
        self.assertIn("binary.bin is not text", self.page.placeholder())
        # An empty file next: the box is empty again, and speaks of nothing gone by.
        empty = self.write("empty.txt", "")
        self.page.pick(empty)
        self.sky.wait_for_picture(empty)
        self.assertNotIn("binary.bin", self.page.placeholder())
        # Text, but more than the box takes: one body, and 600 KB of spaces.
        large = self.write("large.txt", "3 0.8 0.3 1 0 0\n" + " " * 600_000)
        self.page.pick(large)
        self.sky.wait_for_picture(large)
        self.assertEqual(self.page.text(), "")
        self.assertEqual(self.page.status(),
                         "Moving: large.txt, 586.0 KB (picked), too large to show in the box.")

    def testBigFileAsksFirstAndThePageAnswersThroughout(self):
        self.opened()
        stopped = self.sky.stopped(self.sample())
        big = os.path.join(self.dir, "big.txt")
        bodies = 1_800_000  # 50 MB
        with open(big, "w") as f:
            f.write("3 0.8 0.3 1 0 0\n" * bodies)
        self.page.pick(big)
        # Every answer of the page comes within a second, while it reads the file and asks.
        slowest, deadline = 0, time.monotonic() + 30
        while time.monotonic() < deadline:
            start = time.monotonic()
            asking = self.page.asking()
            slowest = max(slowest, time.monotonic() - start)
            if asking:
                break
            time.sleep(0.05)
        self.assertTrue(asking, "the page did not ask before running the big file")
        self.assertLess(slowest, 1.0, "the page stopped answering")
        seconds = bodies * picture_ms_per_body() / 1000
        self.assertEqual(self.page.question(),
                         f"big.txt holds up to {bodies:,} bodies. Each picture of them would take "
                         f"about {seconds:.1f} s on a computer without a graphics card, and a "
                         "press would take effect only once the picture under way is drawn.")
        self.page.click("#ask-keep")
        self.assertEqual(self.sky.judged(self.page.still(), self.sample()).first, stopped.first,
                         "kept, the system that ran is not the one that runs")
        self.assertEqual(self.page.status(), SAMPLE_STOPPED)
        # Asked again, and a text typed meanwhile: the newer system runs, and the question goes.
        self.page.pick(big)
        self.assertTrue(self.page.wait_for(self.page.asking, 30), "the page did not ask again")
        typed = file_text(FIXTURE[:2])
        self.page.type(typed, at_once=True)
        self.sky.wait_for_picture(self.write("typed.txt", typed))
        self.assertFalse(self.page.asking(), "the question stays after a newer system")

    def testAPickWithinTheTypingPauseIsWhatRuns(self):
        """The newest system wins: a file picked while the typing pause still runs replaces the
        typed text, which then never runs."""
        self.opened()
        self.page.watch_runs()
        picked = self.write("picked.txt", file_text(FIXTURE[3:]))
        self.page.type(file_text(FIXTURE[:1]))
        self.page.pick(picked)
        self.sky.wait_for_picture(picked)
        time.sleep(1.5)
        keys, runs = self.page.keys(), self.page.runs()
        if runs[0] - keys[-1][1] >= 600:
            raise browsers.Unable(f"{self.engine.name} took the pause's length to pick a file")
        self.assertEqual(len(runs), 1, "the typed text ran after the pick")
        self.assertTrue(self.page.status().startswith("Moving: picked.txt, "),
                        self.page.status())
        self.sky.stopped(picked)
