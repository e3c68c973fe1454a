"""The motion: it runs from the start, the mouse and a finger run and stop it, it keeps its
speed, it rests while the page is hidden, and its picture is the window's."""

import json
import os
import subprocess
import time

from PIL import Image

from page import SAMPLE_MOVING
from suite import (EDGE_PIXELS, FIXTURE, STEP_MS, BrowserCase, Settings, file_text,
                   on_a_display, picture_ms_per_body, started_with, timed)


class Motion(BrowserCase):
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
        later = self.sky.judged(self.page.capture(), self.sample())
        spent = self.page.now() - at
        self.assertGreater(later.first, first.last, "the bodies do not move by themselves")
        # What the reckoning above stands on: the fewest steps taken, over the most time spent.
        self.assertLessEqual((later.first - first.last) / spent, 1 / STEP_MS,
                             f"steps come closer than {STEP_MS} ms")
        self.assertEqual(self.page.output(), "", "the sample writes nothing")

    @timed
    def testTheSampleStartsWithNoTaskOver200ms(self):
        """The wasm's compile, the shaders and the program's start do not block the page
        together: no task of the page or of its frame over 200 ms in the page's first 5 s, as
        the Long Tasks API tells them from the start of each."""
        self.lacking("long tasks")
        self.page.record_long_tasks()
        self.opened()
        time.sleep(max(0, 5 - self.page.now() / 1000))
        tasks = self.page.long_tasks()
        print(f"the tasks over 50 ms in the first 5 s: {[round(t) for t in tasks]}")
        self.assertLess(max(tasks, default=0), 200, "the start blocks the page")

    def testButtonsRunAndStopAsOnTheDesktop(self):
        self.opened()
        stopped = self.sky.stopped(self.sample(), "right")
        # Releases, other buttons and the wheel do nothing.
        self.page.mouse("up", "left")
        self.page.wheel(120)
        # The wheel scrolls the page, the picture with it: back, for the pictures to compare.
        time.sleep(0.3)
        self.page.scroll_to_top()
        with self.subTest("back button"):
            self.page.mouse("down", "back")
        time.sleep(0.5)
        self.assertEqual(self.sky.judged(self.page.still(), self.sample()).first, stopped.first,
                         "stopped, it moved without a left press")
        self.page.press("left")
        time.sleep(0.5)
        middle = self.sky.stopped(self.sample(), "middle")
        self.assertGreater(middle.first, stopped.last, "a left press does not run it")
        time.sleep(0.5)
        self.assertEqual(self.sky.judged(self.page.still(), self.sample()).first, middle.first,
                         "a middle press does not stop it")

    def testRightPressOpensNoMenu(self):
        self.opened()
        self.page.watch_menus()
        self.page.press("right")
        self.assertEqual(self.page.menus(), [True], "a right press opens a menu")

    @timed
    def testStopThenRunAtOnceKeepsTheSpeed(self):
        self.opened()
        self.page.press("right")
        steady = self.sky.rate(self.sample())
        # Stopped and run again at once, three times: each stop and run falls between two steps.
        after = self.sky.rate(self.sample(), quick_stops=3)
        print(f"steps per second: {steady:.0f}, then {after:.0f} after quick stops and runs")
        self.assertGreater(steady, 50, "the motion is too slow to tell")
        self.assertLess(after, 1.3 * steady, "quick stops and runs speed the motion up")

    def testAHiddenPageTakesNoStepsUntilShownAndResumes(self):
        """Hidden while the bodies move, as when its window is minimised, or opened hidden, as
        a tab in the background: no steps while hidden. Shown, it runs between the press and the
        hiding, and between the showing and the stop: as long as the driver takes for those,
        which the steps may fill."""
        self.opened()
        self.page.press("right")
        steady = self.sky.rate(self.sample(), 1.0)
        for how in ("while it runs", "opened hidden"):
            with self.subTest(how):
                if how == "while it runs":
                    before = self.sky.stopped(self.sample())
                    pressed = time.monotonic()
                    self.page.press("left")
                    self.engine.hide()
                else:
                    before = None
                    self.engine.hide()
                    self.page.open()
                    pressed = time.monotonic()
                hidden = time.monotonic()
                self.assertEqual(self.page.visibility(), "hidden")
                time.sleep(2)
                shown = time.monotonic()
                self.engine.show()
                self.page.press("right")
                visible = (hidden - pressed) + (time.monotonic() - shown)
                after = self.sky.judged(self.page.still(), self.sample())
                taken = after.steps - (before.steps if before else 0) - steady * visible
                print(f"{how}: {taken:.0f} steps over {shown - hidden:.1f} s hidden, at "
                      f"{steady:.0f} a second")
                self.assertLess(taken, 0.2 * steady * 2, "steps were taken while hidden")
                if before:
                    self.page.press("left")
                    time.sleep(0.5)
                    self.assertGreater(self.sky.stopped(self.sample()).first, after.last,
                                       "it does not resume")

    @started_with(touch=True)
    def testATapRunsAndALongPressStops(self):
        self.opened()
        self.page.watch_menus()
        stopped = self.sky.stopped(self.sample())
        self.page.touch(0.05)
        time.sleep(0.5)
        self.assertGreater(self.sky.judged(self.page.capture(), self.sample()).first,
                           stopped.last, "a tap does not run it")
        # Past the long press's 500 ms from the tap's start: the tap ended it, so still moving.
        time.sleep(0.5)
        later = self.sky.judged(self.page.capture(), self.sample())
        time.sleep(0.3)
        self.assertGreater(self.sky.judged(self.page.capture(), self.sample()).first, later.last,
                           "after a tap, the motion stopped once a long press's time had passed")
        # A finger held still wanders a few pixels, and a long press allows for that; one
        # that moves further is no long press.
        self.page.touch(1.0, wander=30)
        time.sleep(0.3)
        moved = self.sky.judged(self.page.capture(), self.sample())
        time.sleep(0.3)
        self.assertGreater(self.sky.judged(self.page.capture(), self.sample()).first, moved.last,
                           "a finger moved 30 px was taken for a long press")
        self.page.touch(1.0, wander=4)
        long_pressed = self.sky.judged(self.page.still(), self.sample())
        time.sleep(0.5)
        self.assertEqual(self.sky.judged(self.page.still(), self.sample()).first,
                         long_pressed.first, "a long press does not stop it")
        self.assertIn(self.page.menus(), ([], [True]), "a long press opens a menu")
        self.assertEqual(self.page.selections(), ["", ""])

    @started_with(still=True)
    def testWhereLessMotionIsAskedThePageOpensStill(self):
        """The first picture drawn, before any step; a word that Run sets it moving; Run does.
        A system opened next opens still too."""
        self.opened()
        self.set_up_taken()
        self.assertEqual(self.sky.judged(self.page.still(), self.sample()).first, 0,
                         "the bodies moved before Run")
        self.assertTrue(self.sky.standing(self.sample()), "the bodies move")
        self.assertEqual(self.page.status(), "Stopped, as this device asks for less motion: "
                                             "the sample planets.txt. Run sets it moving.")
        self.assertEqual(self.page.pressed(), [False, True])
        self.page.click("#run")
        self.assertTrue(self.sky.moving(self.sample()), "Run does not set it moving")
        self.assertEqual(self.page.status(), SAMPLE_MOVING)
        path = self.write("planets.txt", file_text(FIXTURE))
        self.page.pick(path)
        self.sky.wait_for_picture(path)
        self.assertEqual(self.sky.judged(self.page.still(), path).first, 0,
                         "the next system moved")
        # And kept for visits with no network, as a page that opens moving is.
        self.needs("service workers", self.page.has_service_workers(), "no service workers")
        self.assertTrue(self.page.kept(), "a page opened still is not kept for visits offline")

    @timed
    def testPictureCostIsAsThePageReckonsIt(self):
        """What one picture of N bodies costs (docs/benchmarks.md). For a small system, the
        frame's long tasks, each of which is a picture once the file is read: none over 50 ms.
        For a larger one, the time between pictures shown while it moves, each step waiting
        for the last picture: a picture of a big system is drawn over several tasks. The page
        asks before a system whose picture it reckons at over a second: it must never reckon
        less than a third of the cost, or the page would wait long without asking. Its figure
        is that of the slowest engine here, Chromium with SwiftShader, and must be within a
        factor of three there; the others draw with Mesa's llvmpipe, several times faster, and
        are asked sooner than they need be."""
        self.opened()
        reckoned = picture_ms_per_body()
        for bodies in (200, 10_000, 100_000):
            with self.subTest(bodies=bodies):
                path = self.write(f"bodies{bodies}.txt", "".join(
                    f"{1 + i % 13} 0.2 {i % 628 / 100} 1 0.5 0\n" for i in range(bodies)))
                self.page.pick(path)
                deadline = time.monotonic() + 10
                while self.page.status().find(f"bodies{bodies}.txt") < 0 and (
                        time.monotonic() < deadline):
                    if self.page.asking():
                        self.assertGreater(bodies * reckoned, 1000, "asked for a quick system")
                        self.page.click("#ask-run")
                    time.sleep(0.05)
                time.sleep(2 + bodies * reckoned / 1000)  # read, and the first picture drawn
                if bodies * reckoned < 50:
                    # A chain of timers in the frame, which runs between the program's tasks:
                    # a gap in it is a task. Quicker than the shortest long task: none, or the
                    # odd one of the browser's.
                    self.page.in_frame("w.pictures = [];"
                                       "let last = w.performance.now();"
                                       "const tick = () => {"
                                       "  const now = w.performance.now();"
                                       "  if (now - last > 50) w.pictures.push(now - last);"
                                       "  last = now;"
                                       "  w.setTimeout(tick, 0);"
                                       "};"
                                       "w.setTimeout(tick, 0);")
                    time.sleep(3)
                    pictures = self.page.in_frame("return w.pictures")
                    print(f"a picture of {bodies} bodies: {len(pictures)} tasks over 50 ms")
                    self.assertLess(len(pictures), 3, "pictures of a small system are slow")
                    continue
                count = "return [w.Module.planetsPictures, w.performance.now()]"
                (first, began) = self.page.in_frame(count)
                time.sleep(3 + 4 * bodies * reckoned / 1000)
                (last, ended) = self.page.in_frame(count)
                self.assertGreater(last - first, 1, "no pictures were shown")
                cost = (ended - began) / (last - first)
                print(f"a picture of {bodies} bodies: {cost:.0f} ms (over {last - first}); "
                      f"reckoned {bodies * reckoned:.0f} ms")
                self.assertLess(cost, 3 * bodies * reckoned, "the page reckons too low")
                if self.engine.name == "Chromium":
                    self.assertGreater(cost, bodies * reckoned / 3, "the page reckons too high")

    def changes(self, seconds, enough=None):
        """When the picture changed in the next `seconds`, or until `enough` changes: the time
        each capture that showed a new one ended, in seconds since the epoch (time.time())."""
        with open(self.page.capture(), "rb") as f:
            last = f.read()
        seen, deadline = [], time.time() + seconds
        while time.time() < deadline and len(seen) != enough:
            with open(self.page.capture(), "rb") as f:
                shot = f.read()
            if shot != last:
                seen.append(time.time())
                last = shot
        return seen

    @timed
    @on_a_display
    def testAPressTakesEffectAtThePictureUnderWayAt300000Bodies(self):
        """300,000 bodies 2.3 px across, each picture of them seconds of software GL's work on
        two cores, drawn in parts. The program hands its first picture to the browser within
        that picture's time and 1 s of the press of Run: it is ready to draw within 1 s, and
        that picture takes no longer than a later one and 1 s. The screen shows it. Then a right
        press, Space on the picture and Stop each take effect at the picture under way: the
        picture changes once at most after the press, within a picture's time and 250 ms of
        it. A picture's time is the median time between its changes, as captured; a press's,
        the time stamp of its event in the page or the frame. Last, the stopped picture is the
        same drawn whole, as for printing."""
        self.opened()
        self.sky.stopped(self.sample())  # so that the next change is the new system's
        bodies = 300_000
        path = self.write(f"bodies{bodies}.txt", "".join(
            f"{3 + i % 1100 / 100:.2f} 0.1 {i * 0.000123:.6f} 0.{i % 9 + 1} 0.5 1\n"
            for i in range(bodies - 200)))
        self.page.pick(path)
        self.assertTrue(self.page.wait_for(self.page.asking, 30), "the page did not ask first")

        def pressed(since):
            """When the press made since then came; one must have come."""
            presses = [t for t in self.page.presses() if t >= since - 0.05]
            self.assertTrue(presses, "no press was heard")
            return min(presses)

        def in_view(selector):
            """Where the element is once scrolled into view: found before the press is timed,
            as a call to the page may wait for its next rendering."""
            self.page.js(f"document.querySelector('{selector}')"
                         ".scrollIntoView({block: 'nearest'})")
            return self.page.box_of(selector)

        def lit(path):
            """The pixels of the system's bodies, which are blue and 0.5 green, in a capture."""
            return sum(1 for _, g, b in Image.open(path).convert("RGB").getdata()
                       if (g, b) == (128, 255))

        def start(press):
            """The press's time once the system shows; None when the program stopped as it
            started, tried again, and stopped again."""
            self.page.record_presses()
            self.page.record_starts()
            self.page.watch_new_programs()
            before = time.time()
            press()
            at = pressed(before)

            def faulted():
                return "stopped as it started" in self.page.note()
            # Looked for every 0.3 s: the capture and the count take a core's time, which on two
            # cores the first picture would share. The start is timed by the program's events.
            if not self.page.wait_for(lambda: faulted() or lit(self.page.capture()) > 10_000, 60,
                                      pause=0.3):
                self.fail("the system never shows: " + json.dumps(self.page.in_frame(
                    "const note = w.document.getElementById('note');"
                    "return {note: note && note.textContent, run: w.Module && w.Module.calledRun,"
                    "        pictures: w.Module && w.Module.planetsPictures,"
                    "        display: !!(w.Module && w.Module.planetsRedraw),"
                    "        started: !!w.planetsPicture,"
                    "        canvas: [w.document.querySelector('canvas')?.width]};"))
                    + "; the page's output: " + self.page.output()
                    + "; status: " + self.page.status())
            return None if faulted() else at

        run_at = start(lambda: self.page.click("#ask-run"))
        self.assertIsNotNone(run_at, "the program stopped as it started, twice: "
                             + self.page.output())
        shown = self.changes(60, enough=8)
        self.assertEqual(len(shown), 8, "the pictures do not come")
        gaps = sorted(b - a for a, b in zip(shown, shown[1:]))
        picture = gaps[len(gaps) // 2]
        handed = self.page.pictures_handed()
        self.assertGreater(len(handed), 8, "the program's pictures were not watched")
        # Where the program stopped as it started and the page tried again (WebKitGTK's trap,
        # docs/testing.md), the start is the second's, from the fault.
        faults = self.page.start_faults()
        if faults:
            print(f"the program stopped as it started, {faults[0] - run_at:.2f} s after the "
                  "press, and was tried again")
            run_at = faults[-1]
        starts = self.page.starts()
        self.assertEqual(len(starts), 1, "the program's start was not heard once")
        ready_at = starts[0]
        first = handed[0] - ready_at
        print(f"the program ready {ready_at - run_at:.2f} s after the "
              f"{'fault' if faults else 'press'}, its first picture "
              f"handed to the browser {first:.2f} s later; pictures every {picture:.2f} s "
              f"({', '.join(f'{g:.2f}' for g in gaps)})")
        # Within its first picture's time and 1 s: the start before that picture within 1 s,
        # and the picture itself not held up, taking no more than a later one and 1 s.
        self.assertLess(ready_at - run_at, 1, "the system starts late")
        self.assertLess(first, picture + 1, "the first picture is held up")

        def by_tab():
            self.page.click("h1")
            self.page.tab_to("#box iframe")
            self.assertTrue(self.page.focus_on_picture(), "the picture has not the focus")

        for name, ready, stop in (
                ("right press", lambda: in_view("#box iframe"),
                 lambda at: self.page.press("right", at)),
                ("Space on the picture", by_tab, lambda _: self.engine.keys("SPACE")),
                ("Stop", lambda: in_view("#stop"), lambda at: self.page.press("left", at))):
            with self.subTest(name):
                target = ready()
                self.page.record_presses()  # the frame is the same, the listeners anew
                # A third into a picture, as a visitor's press comes at any time.
                self.changes(3 * picture + 1, enough=1)
                time.sleep(picture / 3)
                before = time.time()
                stop(target)
                # Two pictures and a second: a press queued behind even one more picture shows.
                after = self.changes(2 * picture + 1)
                at = pressed(before)
                print(f"{name}: the picture changed at "
                      f"{', '.join(f'{t - at:.2f}' for t in after) or 'no time'} s after it")
                self.assertLessEqual(len(after), 1, f"pictures go on after a {name}")
                self.assertLess(after[-1] - at if after else 0, picture + 0.25,
                                f"a {name} takes effect late")
                self.assertTrue(self.page.status().startswith("Stopped"),
                                f"a {name} stops nothing")
                self.page.click("#run")

        # Drawn in parts and shown whole, the picture is the one drawn in one task, as the page
        # draws it to print it, pixel for pixel.
        # Each waits out a picture or more: a capture that stands still for less may be of the
        # picture before the one under way.
        self.page.press("right", in_view("#box iframe"))
        self.changes(2 * picture + 1)
        in_parts = Image.open(self.page.capture()).convert("RGB")
        self.page.in_frame("w.planetsPicture()")
        self.changes(2 * picture + 1)
        whole = Image.open(self.page.capture()).convert("RGB")
        differ = sum(1 for a, b in zip(in_parts.getdata(), whole.getdata()) if a != b)
        self.assertEqual((in_parts.size, differ), (whole.size, 0),
                         "drawn in parts, the picture is not the one drawn whole")

    def testThePictureIsTheWindowsOfTheSameFrame(self):
        """The page's picture is the desktop window's for the same system after the same steps:
        window_frame draws those with the program's own code through Mesa. The sky model gives
        the steps the page's picture may be of; the window's picture nearest to it among those is
        the one it is held against. Rasterisers may part only where a pixel's centre lies on an
        outline, which one counts in and the other out, or where the centre point falls on a
        pixel's corner: a differing pixel must have its colour among the window's pixels around
        it, and at most EDGE_PIXELS of the lit pixels may differ. The page's engines here that
        draw WebGL with Mesa must differ from the window at the centre point alone."""
        # A colour whose channels fall between two of 8 bits, well off the half: 100.75, 51 and
        # 216.75 of 255, which GL rounds to the nearest.
        records = FIXTURE + [(14.3, 0.45, 3.5, 0.3951, 0.2, 0.85)]
        mesa = self.engine.name != "Chromium"
        if mesa:
            # Bodies smaller than a pixel, which light a pixel or none, and which the page's GL
            # leaves out where they hold no pixel's centre. Where WebGL is Mesa's llvmpipe, as
            # the window's GL, they must light the same pixels; SwiftShader snaps vertices to a
            # coarser grid, and lights some that llvmpipe does not.
            records += [(2.5 + 0.2 * i, 0.03, 0.9 * i, 1, 0.6, 0.2) for i in range(60)]
        path = self.write("planets.txt", file_text(records))
        self.page.open()
        self.sky.wait_for_picture(self.sample(), max_steps=5000)
        self.page.set_size(250, 250)  # the window's
        self.page.pick(path)
        self.sky.wait_for_picture(path)
        judged = self.sky.stopped(path)
        shot = self.page.still()
        steps = range(judged.first, judged.last + 1)
        frames = os.path.join(self.dir, "window")
        os.makedirs(frames, exist_ok=True)
        subprocess.run([Settings.args.window_frame, path, frames, *map(str, steps)], check=True,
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
        if mesa:  # the same pixels but the centre point's
            middle = ((page.width - 1) / 2, (page.height - 1) / 2)
            self.assertEqual([(x, y) for x, y in pixels
                              if abs(x - middle[0]) > 1 or abs(y - middle[1]) > 1], [],
                             "the page's picture differs from the window's off the centre point")
        for x, y in pixels:
            around = {window.getpixel((x + dx, y + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                      if 0 <= x + dx < page.width and 0 <= y + dy < page.height}
            self.assertIn(page.getpixel((x, y)), around,
                          f"({x}, {y}) is not on an edge of the window's picture")
