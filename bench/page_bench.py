#!/usr/bin/python3
"""The web page beside the window, in one run: frames a second at 12,200, 30,000 and 100,000
bodies, the page's in Chromium (WebGL by SwiftShader, a window of 1100 x 900, the picture at the
window's 250 px) and the window's under Xvfb (Mesa's llvmpipe), each on the same file, the median
of three runs; then the page's start: its longest task in the first 5 s of the sample and its
first picture; and its folder's size, compressed. make bench runs it, on the cores it is given
(scripts/bench.sh: two).

    page_bench.py --page PAGE --program-bench PROGRAM_BENCH --program PLANETS --scratch DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "e2e", "web"))
import browsers  # noqa: E402
from servers import PageServer, compressed_sizes  # noqa: E402

# Every long task of the page and of its frames from their start, and every frame shown, counted
# by requestAnimationFrame: run in each document before its own scripts.
WATCH = """
window.planetsTasks = [];
try {
  new PerformanceObserver((list) => {
    for (const task of list.getEntries())
      (top.planetsTasks || planetsTasks).push(task.duration);
  }).observe({type: 'longtask', buffered: true});
} catch (error) {}
window.planetsFrames = 0;
const tick = () => { ++window.planetsFrames; requestAnimationFrame(tick); };
requestAnimationFrame(tick);
"""

SECONDS = 5
# Each figure the median of this many runs, the window's and the page's in turn, so that both meet
# the machine as it is: software GL on two cores varies from one run to the next.
RUNS = 3


def system(path, bodies):
    """A probe body the window's count of steps goes by, then tiny bodies out of its way: as
    many in all, with the belt's 200, as `bodies`."""
    with open(path, "w") as f:
        f.write("11 1 0.5 1 0 0\n")
        for i in range(bodies - 200 - 1):
            f.write(f"14.5 0.02 {i * 0.0000628:.7f} 0 0.5 1\n")


def window_fps(args, path):
    done = subprocess.run([args.program_bench, "--frames", args.program, path],
                          capture_output=True, text=True, timeout=600, check=True)
    return float(done.stdout.split()[-1])


class Page:
    def __init__(self, args, unheld=False):
        """A laptop's window. Unheld, its frames are not held to the display's 60 a second, as
        the window's under Xvfb are not held to any: both draw as fast as they can."""
        self.server = PageServer(args.page)
        self.engine = browsers.Chromium(
            os.path.join(args.scratch, "chromium-unheld" if unheld else "chromium"),
            screen=browsers.Screen(1100, 900),
            flags=["--disable-frame-rate-limit", "--disable-gpu-vsync"] if unheld else [])
        self.engine.start()
        self.engine.cdp("Page.enable")
        self.engine.cdp("Page.addScriptToEvaluateOnNewDocument", source=WATCH)

    def close(self):
        self.engine.quit()
        self.server.close()

    def js(self, body):
        return self.engine.script(body)

    def frame(self, body):
        return self.js("const w = document.querySelector('#box iframe').contentWindow;" + body)

    def open(self):
        # A browser whose GPU process runs already, as a visitor's does.
        self.engine.get("data:text/html,<canvas id=c></canvas>"
                        "<script>c.getContext('webgl').clear(0)</script>")
        self.engine.get(self.server.url + "index.html")

    def running_program(self):
        """Fails with the page's words when the program does not run (no WebGL, a file it could
        not read, an end): the frames a second would then be the browser's own."""
        words = self.frame("return w.document.getElementById('note').textContent +"
                           "  document.getElementById('output').textContent")
        if words:
            raise RuntimeError("the program does not run: " + words)

    def start(self):
        """The longest task in the first 5 s of the sample, and when the first picture came
        (ms from the page's start): the first frame the program drew, as its note goes."""
        self.open()
        first = None
        deadline = time.monotonic() + SECONDS
        while time.monotonic() < deadline:
            if first is None:
                first = self.js(
                    "const f = document.querySelector('#box iframe');"
                    "const note = f && f.contentDocument.getElementById('note');"
                    "return note && note.textContent === '' && f.contentWindow.planetsFrames > 0"
                    "  ? performance.now() : null")
            time.sleep(0.02)
        self.running_program()
        return max(self.js("return planetsTasks"), default=0), first

    def fps(self, path):
        self.open()
        # The window's size, which the page's box starts larger than: the same pixels to fill.
        self.js("const b = document.getElementById('box');"
                "b.style.width = b.style.height = '250px';")
        self.engine.pick("#pick", path)
        name = os.path.basename(path)
        deadline = time.monotonic() + 120
        while name not in self.js("return document.getElementById('running').textContent"):
            if self.js("return !document.getElementById('ask').hidden"):
                self.js("document.getElementById('ask-run').click()")
            if time.monotonic() > deadline:
                raise RuntimeError("the page did not run " + name)
            time.sleep(0.1)
        # Read, the first picture drawn, and the motion under way.
        time.sleep(3)
        self.running_program()
        before = self.frame("return [w.planetsFrames, w.performance.now()]")
        time.sleep(SECONDS)
        after = self.frame("return [w.planetsFrames, w.performance.now()]")
        return (after[0] - before[0]) / ((after[1] - before[1]) / 1000)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--program-bench", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--scratch", required=True)
    args = parser.parse_args()
    args.scratch = os.path.abspath(args.scratch)  # the browser picks files by absolute paths
    shutil.rmtree(args.scratch, ignore_errors=True)
    os.makedirs(args.scratch)

    # The start first, in a browser that has not run the page before, held to the display's
    # rate as a visitor's is.
    page = Page(args)
    try:
        longest, first = page.start()
    finally:
        page.close()
    page = Page(args, unheld=True)
    try:
        print(f"{'frames a second':<28} {'window':>10} {'page':>10} {'page/window':>12}")
        for bodies in (12_200, 30_000, 100_000):
            path = os.path.join(args.scratch, f"bodies{bodies}.txt")
            system(path, bodies)
            windows, pages = [], []
            for _ in range(RUNS):
                windows.append(window_fps(args, path))
                pages.append(page.fps(path))
            window, shown = sorted(windows)[RUNS // 2], sorted(pages)[RUNS // 2]
            print(f"{f'{bodies:,} bodies':<28} {window:>10.1f} {shown:>10.1f} "
                  f"{shown / window:>12.2f}", flush=True)
        print(f"\nthe page's start, the sample, in a fresh browser: longest task {longest:.0f} ms "
              f"in the first {SECONDS} s, first picture at {first:.0f} ms" if first else
              f"\nthe page's start: no picture within {SECONDS} s")
    finally:
        page.close()
    sizes = compressed_sizes(args.page)
    print(f"the page's folder, gzip -9: {sum(sizes.values()) / 1024:.1f} KB "
          f"(planets.wasm {sizes['planets.wasm'] / 1024:.1f}, "
          f"planets.js {sizes['planets.js'] / 1024:.1f}, the rest "
          f"{(sum(sizes.values()) - sizes['planets.wasm'] - sizes['planets.js']) / 1024:.1f})")


if __name__ == "__main__":
    main()
