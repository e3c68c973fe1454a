"""The keys and the status line: the picture's keys and Tab, what Run, Stop and the status
line tell, the names a screen reader gives, and keys answered while many bodies move."""

import os
import time

from page import SAMPLE_MOVING, SAMPLE_STOPPED
from suite import BrowserCase, bodies_12000, timed


class KeysAndStatus(BrowserCase):
    def key_answers(self, count, busy_ms=0):
        """For each of `count` keys sent into the text box: the time, in ms, from the key sent
        to the page's word that it took it, the driver's time both ways included; and how long
        the key waited in the page, from the time stamp the engine gave it to its handler
        running. With busy_ms, each key is sent while a task of the page's takes that long."""
        self.page.click("#text")
        self.page.hear_keys()
        answers = []
        for i in range(count):
            time.sleep(0.05 + i % 7 * 0.031)  # not in step with the pictures
            if busy_ms:
                self.page.busy(busy_ms, after_ms=20)
                time.sleep(0.04)
            sent = time.monotonic()
            self.engine.keys("ARROW_DOWN")
            while len(self.page.key_waits()) <= i:
                self.assertLess(time.monotonic() - sent, 5, "a key went unanswered")
            answers.append((time.monotonic() - sent) * 1000)
        return answers, self.page.key_waits()

    def key_on_picture(self, key, held, words):
        """A key pressed on the picture, which sets the status line to `words`, then held down:
        its repeats (held, as the DOM names the key) leave the motion as the press set it."""
        self.engine.keys(key)
        self.assertEqual(self.page.told(words), words, f"{key} on the picture")
        for _ in range(3):
            self.page.repeat_on_picture(held)
            self.assertEqual(self.page.status(), words, f"{key} held down on the picture")

    def tab_to_button(self, name):
        """Tab (back, for Run, which comes first) to the button, which shows the focus while the
        picture's frame shows it no more, and Enter on it."""
        self.page.tab_to("#" + name, back=name == "run")
        self.assertTrue(self.page.focused(":focus-visible"))
        self.assertEqual(self.page.focus_outline(), "solid")
        self.assertEqual(self.page.outline_of("#box"), "none",
                         "the picture's frame still shows the focus, which has moved on")
        self.engine.keys("ENTER")

    def to_picture_by_tab(self):
        self.page.click("h1")
        self.page.tab_to("#box iframe")
        self.assertEqual(self.page.outline_of("#box"), "solid",
                         "the picture's frame does not show that it has the focus")
        self.assertEqual(self.page.canvas_label(),
                         "The planetary system: the bodies of planets.txt and the grey belt")

    def to_full_screen(self):
        self.page.click("#fullscreen")
        self.assertTrue(self.page.wait_for(self.page.full_screen),
                        "the picture did not go full screen")
        self.assertTrue(self.page.wait_for(self.page.focus_on_picture),
                        "the focus is not on the picture")

    def testRunAndStopTellWhetherTheBodiesMoveHoweverPressed(self):
        """Run and Stop pressed as the bodies move or stand, and the status line, which a
        screen reader reads out as it changes, saying so, whichever way they were run or
        stopped: the buttons, by the mouse or by Tab and Enter; the picture's own presses; the
        picture's keys, Space and Enter, with the focus on it by Tab, or in full screen, where
        the page's buttons are out of reach; and the program's end."""
        self.opened()
        self.assertEqual(self.page.status_role(), "status")
        self.assertEqual([self.page.status(), self.page.pressed()],
                         [SAMPLE_MOVING, [True, False]])
        page = self.page
        for how, start, stop, run in (
                ("buttons", None, lambda: page.click("#stop"), lambda: page.click("#run")),
                ("picture", None, lambda: page.press("middle"), lambda: page.press("left")),
                ("keys on the picture", self.to_picture_by_tab,
                 lambda: self.key_on_picture("SPACE", " ", SAMPLE_STOPPED),
                 lambda: self.key_on_picture("ENTER", "Enter", SAMPLE_MOVING)),
                ("Tab and Enter", None, lambda: self.tab_to_button("stop"),
                 lambda: self.tab_to_button("run")),
                ("keys in full screen", self.to_full_screen,
                 lambda: self.key_on_picture("SPACE", " ", SAMPLE_STOPPED),
                 lambda: self.key_on_picture("ENTER", "Enter", SAMPLE_MOVING))):
            with self.subTest(how):
                if start:
                    start()
                stop()
                self.assertEqual(self.page.told(SAMPLE_STOPPED), SAMPLE_STOPPED)
                self.assertEqual(self.page.pressed(), [False, True])
                self.assertTrue(self.sky.standing(self.sample()), "it says stopped, and moves")
                run()
                self.assertEqual(self.page.told(SAMPLE_MOVING), SAMPLE_MOVING)
                self.assertEqual(self.page.pressed(), [True, False])
                self.assertTrue(self.sky.moving(self.sample()), "it says moving, and stands")
        self.assertTrue(self.page.full_screen(), "a key left full screen")
        self.assertIn("Space or Enter runs or stops it, in full screen too",
                      self.page.text_of("#mouse"))
        self.page.leave_full_screen()
        self.page.wait_for(lambda: not self.page.full_screen())
        # A file gone before it is read: the program ends, with nothing to open.
        with self.subTest("the program's end"):
            self.page.pick(self.gone())
            self.assertEqual(self.page.told("Nothing runs: the program ended with status 1."),
                             "Nothing runs: the program ended with status 1.")
            self.assertEqual(self.page.pressed(), [False, False])

    def testEveryControlHasANameWithoutStrayPunctuation(self):
        """The names a screen reader gives, as the browser computes them."""
        self.opened()
        self.page.type("3 0.8 0.3 1 oops 0\n", at_once=True)
        self.page.wait_for(lambda: "oops" in self.page.output())
        names = self.engine.names("button, input, textarea, iframe")
        print(f"the names: {names}")
        self.assertGreaterEqual(len(names), 8, names)
        for name in names:
            self.assertRegex(name, r"^\w(.*\w)?$", "a name with stray punctuation or space")
        self.assertIn("Open a planets.txt", names)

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
            self.page.record_long_tasks()
        self.opened()
        if engine == "WebKitGTK":
            _, waits = self.key_answers(1, busy_ms=150)
            self.assertGreater(waits[0], 100, "a key sent during a long task did not wait")
        driver = sorted(self.key_answers(11)[0])[5]
        path = self.write("bodies12000.txt", bodies_12000())
        self.assertGreater(os.path.getsize(path), 400_000)
        self.page.pick(path)
        self.assertTrue(self.page.wait_for(lambda: "bodies12000.txt" in self.page.status(), 10),
                        "the page asked, or did not run the file")
        time.sleep(2)  # read, and the first pictures drawn
        if engine == "Chromium":
            self.page.forget_long_tasks()
        answers, waits = self.key_answers(20)
        print(f"the keys were answered within {max(answers):.0f} ms, {sorted(answers)[10]:.0f} ms "
              f"median, the driver's part {driver:.0f} ms; they waited in the page "
              f"{max(waits):.0f} ms at most")
        if engine == "Chromium":
            tasks = self.page.long_tasks()
            print(f"{len(tasks)} tasks over 50 ms while the keys were pressed, the longest "
                  f"{max(tasks, default=0):.0f} ms")
            self.assertLess(max(tasks, default=0), 100, "the page answers a key late")
        elif engine == "WebKitGTK":
            self.assertLess(max(waits), 100, "the page answers a key late")
        else:
            self.assertLess(max(answers) - driver, 100, "the page answers a key late")
        self.assertIn("bodies12000.txt", self.page.status())
