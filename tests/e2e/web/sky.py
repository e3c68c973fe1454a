"""The sky judge: web_check, the window tests' sky model, on the page's pictures. It tells which
step counts from the start a picture may show for the bodies of a planets.txt, or why it shows
none of them."""

import subprocess
import time

# Far more steps than a case lets the program take.
MAX_STEPS = 100000


class Judged:
    """What web_check found in a picture: the step counts FIRST..LAST from the start."""

    def __init__(self, first, last):
        self.first, self.last = first, last

    @property
    def steps(self):
        return (self.first + self.last) / 2

    def __repr__(self):
        return f"steps {self.first}..{self.last}"


class Sky:
    """web_check, `check`, on the pictures of page.py's `page`."""

    def __init__(self, check, page):
        self.check, self.page = check, page
        self.why = ""

    def judge(self, path, planets_txt, max_steps=MAX_STEPS):
        """web_check's verdict on a picture, or None with its reason kept in self.why."""
        done = subprocess.run([self.check, path, planets_txt, str(max_steps)],
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            self.why = done.stderr.strip() + f" ({path})"
            return None
        first, last = map(int, done.stdout.split()[1:3])
        return Judged(first, last)

    def judged(self, path, planets_txt):
        """web_check's verdict on a picture, which must show the bodies of planets_txt."""
        verdict = self.judge(path, planets_txt)
        if verdict is None:
            raise AssertionError(self.why)
        return verdict

    def wait_for_picture(self, planets_txt, seconds=10, max_steps=MAX_STEPS):
        """The first capture that the sky model accepts, and when it was taken (page time)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            box = self.page.frame_box()
            if box and box[2] > 0:
                at = self.page.now()
                judged = self.judge(self.page.capture(), planets_txt, max_steps)
                if judged:
                    return judged, at
            time.sleep(0.01)
        raise AssertionError("no picture of the bodies of " + planets_txt + " came: " +
                             (self.why or "no frame"))

    def moving(self, planets_txt):
        """Whether the bodies move, seen in two pictures half a second apart."""
        before = self.judged(self.page.capture(), planets_txt)
        time.sleep(0.5)
        return self.judged(self.page.capture(), planets_txt).first > before.last

    def standing(self, planets_txt):
        """Whether the bodies stand still, seen in two still pictures half a second apart."""
        before = self.judged(self.page.still(), planets_txt)
        time.sleep(0.5)
        return self.judged(self.page.still(), planets_txt).first == before.first

    def stopped(self, planets_txt, button="right"):
        """Stops the motion with a press of `button`; the still picture, judged."""
        self.page.press(button)
        return self.judged(self.page.still(), planets_txt)

    def rate(self, planets_txt, seconds=2.0, quick_stops=0):
        """Steps per second, from a stopped picture: run, wait, stop, and count. With quick_stops,
        the motion is stopped and run again that many times while it runs, each time at once."""
        before = self.judged(self.page.still(), planets_txt)
        start = time.monotonic()
        self.page.press("left")
        for _ in range(quick_stops):
            time.sleep(0.05)
            self.page.stop_and_run_at_once()
        time.sleep(seconds)
        self.page.press("right")
        span = time.monotonic() - start
        after = self.judged(self.page.still(), planets_txt)
        return (after.steps - before.steps) / span
