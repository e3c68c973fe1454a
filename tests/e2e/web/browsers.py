"""The three browser engines that the page's tests drive, behind one set of calls: Chromium
(ChromeDriver and the DevTools protocol), Firefox (puppeteer-core over WebDriver BiDi, through
firefox_driver.js) and WebKitGTK (WebKitWebDriver and its MiniBrowser, in an Xvfb of its own
under openbox).

Every input is the browser's own: a press is the driver's mouse press at a point of the page, a
key the driver's key, a pick the driver's file chooser. What an engine's driver cannot do raises
Unable with the reason, which the case reports as its skip.

Each engine is started with a profile and HOME in the case's scratch directory, and spoken to at
127.0.0.1 only: left to themselves, the drivers look for each other at "localhost", which a
system without /etc/hosts (a fresh chroot) cannot find.
"""

import base64
import glob
import io
import json
import os
import shutil
import socket
import subprocess
import time
import unittest

from PIL import Image, ImageGrab
from selenium import webdriver
from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions


# The keys that keys() takes by name; anything else is text to type.
KEY_NAMES = {"TAB", "ENTER", "DELETE", "CONTROL", "SHIFT", "ARROW_DOWN", "SPACE"}


class Unable(unittest.SkipTest):
    """What this engine's driver cannot do, and why: the case that needs it is skipped, and says
    so by name."""


def on_path(setting, names):
    """The program that `setting` names, or the first of `names` on PATH. None there is an error,
    not a skip: a browser test that did not run must not pass."""
    if os.environ.get(setting):
        return os.environ[setting]
    for name in names:
        # A name with a wildcard is a path: the last match, as the newest version sorts last.
        found = sorted(glob.glob(name))[-1:] if glob.has_magic(name) else [shutil.which(name)]
        if found and found[0]:
            return found[0]
    raise FileNotFoundError(f"none of {', '.join(names)} found (nor {setting}); "
                            "make test-web installs them")


def read(path):
    """The file's text, or "" while there is none."""
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until(ready, process, why, seconds=30):
    deadline = time.monotonic() + seconds
    while not ready():
        if process.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError(why)
        time.sleep(0.05)


def connectable(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def stop_process(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Screen:
    """What the page is shown on: CSS pixels, device pixels to a CSS pixel, a phone or not (a
    phone's browser lays a page out on its own width), a touch screen (a coarse pointer) or not;
    and what the visitor's system asks of pages: a dark scheme, less motion."""

    def __init__(self, width=800, height=600, ratio=1, mobile=False, touch=False, dark=False,
                 still=False):
        self.width, self.height, self.ratio = width, height, ratio
        self.mobile, self.touch, self.dark, self.still = mobile, touch, dark, still

    def asks(self):
        """What the system asks of pages, as the media features name it."""
        return {"prefers-color-scheme": "dark" if self.dark else "light",
                "prefers-reduced-motion": "reduce" if self.still else "no-preference"}


class Engine:
    """One browser for one case, started by start(). `webgl=False` starts it with WebGL switched
    off. quit() ends whatever start() began, even when start() failed half way."""

    name = None
    # What a Screen can ask of this engine and see taken, as the media query that shows it: a
    # case whose set-up does not take fails here; one that asks for something else is skipped.
    TAKES = {}
    # What the page may ask of the engine that this one cannot do, and why: the one case that
    # needs it is skipped here, by this name, and fails in every other engine when it does not
    # come (BrowserCase.needs).
    LACKS = {}

    def __init__(self, scratch, webgl=True, screen=None):
        self.scratch, self.webgl, self.screen = scratch, webgl, screen or Screen()
        self.downloads = os.path.join(scratch, "downloads")
        os.makedirs(self.downloads, exist_ok=True)
        self.home = os.path.join(scratch, "home")
        os.makedirs(self.home, exist_ok=True)
        self.env = {**os.environ, "HOME": self.home, "XDG_CONFIG_HOME": self.home,
                    "XDG_CACHE_HOME": self.home, "XDG_DATA_HOME": self.home,
                    "XDG_DOWNLOAD_DIR": self.downloads}
        self.stops = []

    def start(self):
        raise NotImplementedError

    def own_display(self, side):
        """An Xvfb of the engine's own, `side` pixels square: its display's number."""
        with self.log("xvfb.log") as log:
            read, write = os.pipe()
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{side}x{side}x24",
                 "-nolisten", "tcp"], pass_fds=[write], stdout=log, stderr=log)
            os.close(write)
            with os.fdopen(read) as f:
                display = f.readline().strip()
        self.stop(lambda: stop_process(xvfb))
        if not display:
            raise RuntimeError("Xvfb did not start (xvfb.log)")
        return display

    def stop(self, what):
        """`what` is called by quit(), after whatever was started after it."""
        self.stops.append(what)

    def quit(self):
        while self.stops:
            try:
                self.stops.pop()()
            except Exception:  # a browser that has gone already
                pass

    def log(self, name):
        return open(os.path.join(self.scratch, name), "a")

    # The calls every engine answers.

    def get(self, url):
        raise NotImplementedError

    def back(self):
        raise NotImplementedError

    def script(self, body):
        """The value that the function `body` returns in the page, as JSON carries it."""
        raise NotImplementedError

    def frame_script(self, selector, body):
        """As script(), in the document of the page's frame that `selector` finds, whatever its
        origin."""
        raise NotImplementedError

    def print_pdf(self):
        """The page printed on A4 landscape, as the browser prints it: a PDF's bytes."""
        raise Unable(f"{self.name}'s driver cannot print a page")

    def shot(self, x, y, width, height):
        """A PNG of that part of the viewport (CSS pixels), at the screen's resolution."""
        raise NotImplementedError

    def mouse(self, kind, button, x, y):
        """kind "down" or "up"; button "left", "middle", "right" or "back"."""
        raise NotImplementedError

    def wheel(self, x, y, delta):
        raise NotImplementedError

    def drag(self, x0, y0, x1, y1):
        """The left button held from (x0, y0) to (x1, y1): a press, the mouse moved, a
        release."""
        self.mouse("down", "left", x0, y0)
        self.mouse("up", "left", x1, y1)

    def touch(self, x, y, seconds, wander=0):
        """One finger on (x, y) for that long; with wander, moved that many CSS pixels to the
        right a tenth of a second after it came down, as a finger wanders."""
        raise NotImplementedError

    def keys(self, *keys):
        """Into whatever has the focus: text, or a key of KEY_NAMES, or a tuple of keys held
        together, the last pressed inside the others (("CONTROL", "a"))."""
        raise NotImplementedError

    def pick(self, selector, path):
        """The file chosen in a file input, as the browser's file dialog sets it."""
        raise NotImplementedError

    def drop(self, path, x, y):
        """The file dragged from the desktop and dropped at (x, y)."""
        raise Unable(f"{self.name}'s driver cannot drag a file from the desktop onto a page")

    def names(self, selector):
        """The accessible names of the page's shown elements that match `selector`, as the
        browser computes them for a screen reader."""
        raise Unable(f"{self.name}'s driver does not read accessible names")

    def hide(self):
        """The page hidden, as a minimised window or another tab hides it."""
        raise NotImplementedError

    def show(self):
        raise NotImplementedError

    def set_screen(self, screen):
        raise NotImplementedError


class SeleniumEngine(Engine):
    """What Selenium does alike for ChromeDriver and WebKitWebDriver."""

    def names(self, selector):
        return [e.accessible_name for e in self.driver.find_elements(By.CSS_SELECTOR, selector)
                if e.is_displayed()]

    def get(self, url):
        self.driver.get(url)

    def back(self):
        self.driver.back()

    def script(self, body):
        return self.driver.execute_script(body)

    # Attention: WebKitWebDriver moves the keyboard's focus to the frame's document as it
    # switches to it, so a case's keys come before its scripts in a frame, not after.
    def frame_script(self, selector, body):
        self.driver.switch_to.frame(self.driver.find_element(By.CSS_SELECTOR, selector))
        try:
            return self.driver.execute_script(body)
        finally:
            self.driver.switch_to.default_content()

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            if isinstance(key, tuple):
                *held, last = key
                for k in held:
                    chain.key_down(getattr(Keys, k))
                chain.send_keys(getattr(Keys, last) if last in KEY_NAMES else last)
                for k in reversed(held):
                    chain.key_up(getattr(Keys, k))
            elif key in KEY_NAMES:
                chain.send_keys(getattr(Keys, key))
            else:
                # A line break is the Enter key, which WebKitWebDriver does not type for "\n".
                for n, line in enumerate(key.split("\n")):
                    chain.send_keys(*([Keys.ENTER] if n else []), *([line] if line else []))
        chain.perform()


class Chromium(SeleniumEngine):
    name = "Chromium"
    TAKES = {"dark": "(prefers-color-scheme: dark)", "still": "(prefers-reduced-motion: reduce)",
             "touch": "(pointer: coarse)"}

    def __init__(self, scratch, webgl=True, screen=None, flags=(), on_display=False):
        """on_display: a window on an Xvfb of its own, its pictures read from the X screen.
        Headless, a capture of a canvas whose frames take a second or more of SwiftShader's work
        waits seconds and holds none of them, where the window shows each."""
        super().__init__(scratch, webgl, screen)
        self.flags = list(flags)
        self.on_display = on_display
        self.display = self.corner = None

    def start(self):
        profile = os.path.join(self.scratch, "profile")
        if self.on_display:
            self.display = self.own_display(1300)
            self.env["DISPLAY"] = ":" + self.display
        flags = [
            *([] if self.on_display else ["--headless=new"]), "--window-position=0,0",
            # WebGL without a GPU: SwiftShader, Chromium's own software rasteriser.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--window-size=1200,1200", "--force-device-scale-factor=1",
            "--user-data-dir=" + profile, "--remote-debugging-port=0",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-default-apps",
            # A hidden page's timers run at full rate, so that what stops the steps there is the
            # program, not the browser's throttling.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium will not start as root with its sandbox
        if not self.webgl:
            flags.append("--disable-3d-apis")
        flags += self.flags
        with self.log("chromium.log") as log:
            chromium = subprocess.Popen(
                [on_path("PLANETS_CHROMIUM", ["chromium", "chromium-browser"])] + flags +
                ["about:blank"], env=self.env, stdout=log, stderr=log)
        self.stop(lambda: stop_process(chromium))
        # Chromium writes the port it listens on into its profile.
        active = os.path.join(profile, "DevToolsActivePort")
        wait_until(lambda: read(active).count("\n"), chromium,
                   "Chromium did not start (chromium.log)")
        with open(active) as f:
            devtools = int(f.readline())
        port = free_port()
        driver = subprocess.Popen(
            [on_path("PLANETS_CHROMEDRIVER", ["chromedriver"]), f"--port={port}",
             "--log-path=" + os.path.join(self.scratch, "chromedriver.log")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.stop(lambda: stop_process(driver))
        wait_until(lambda: connectable(port), driver,
                   "ChromeDriver did not start (chromedriver.log)")
        options = webdriver.ChromeOptions()
        options.debugger_address = f"127.0.0.1:{devtools}"
        connection = ChromiumRemoteConnection(f"http://127.0.0.1:{port}", vendor_prefix="goog",
                                              browser_name="chrome", keep_alive=True)
        self.driver = webdriver.Remote(command_executor=connection, options=options)
        self.stop(self.driver.quit)
        self.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads)
        self.set_screen(self.screen)

    def print_pdf(self):
        options = PrintOptions()
        options.orientation = "landscape"
        options.page_width, options.page_height = 21.0, 29.7
        return base64.b64decode(self.driver.print_page(options))

    def cdp(self, command, **params):
        return self.driver.execute("executeCdpCommand", {"cmd": command, "params": params})[
            "value"]

    def shot(self, x, y, width, height):
        if self.display:
            # The viewport's corner on the screen: the window's, past its frame and toolbar,
            # which stay where they are.
            if not self.corner:
                self.corner = self.script("return [screenX + outerWidth - innerWidth,"
                                          "        screenY + outerHeight - innerHeight]")
            left, top = self.corner
            whole = ImageGrab.grab(xdisplay=":" + self.display)
            out = io.BytesIO()
            # Compressed little: a capture is quick, to time what it shows.
            whole.crop((round(left + x), round(top + y), round(left + x + width),
                        round(top + y + height))).save(out, "PNG", compress_level=1)
            return out.getvalue()
        # Attention: the clip is in the document's coordinates, a scrolled page's not the
        # viewport's.
        left, top = self.script("return [scrollX, scrollY]")
        shot = self.cdp("Page.captureScreenshot", format="png", fromSurface=True,
                        clip={"x": x + left, "y": y + top, "width": width, "height": height,
                              "scale": 1})
        return base64.b64decode(shot["data"])

    def mouse(self, kind, button, x, y, **extra):
        self.cdp("Input.dispatchMouseEvent", type={"down": "mousePressed",
                                                   "up": "mouseReleased"}.get(kind, kind),
                 x=x, y=y, button=button, clickCount=1 if button != "none" else 0, **extra)

    def wheel(self, x, y, delta):
        self.mouse("mouseWheel", "none", x, y, deltaX=0, deltaY=delta)

    # CDP moves the mouse only where it is told to: the way between, as a hand moves it.
    def drag(self, x0, y0, x1, y1):
        self.mouse("down", "left", x0, y0)
        for step in range(1, 11):
            self.mouse("mouseMoved", "left", x0 + (x1 - x0) * step / 10,
                       y0 + (y1 - y0) * step / 10, buttons=1)
        self.mouse("up", "left", x1, y1)

    def touch(self, x, y, seconds, wander=0):
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        if wander:
            time.sleep(0.1)
            self.cdp("Input.dispatchTouchEvent", type="touchMove",
                     touchPoints=[{"x": x + wander, "y": y}])
        time.sleep(seconds - (0.1 if wander else 0))
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def pick(self, selector, path):
        root = self.cdp("DOM.getDocument")["root"]["nodeId"]
        picker = self.cdp("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        self.cdp("DOM.setFileInputFiles", nodeId=picker, files=[path])

    def drop(self, path, x, y):
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.cdp("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)

    # Headless Chromium hides no tab behind another; a minimised window hides the page alike.
    def window_state(self, state):
        window = self.cdp("Browser.getWindowForTarget")["windowId"]
        self.cdp("Browser.setWindowBounds", windowId=window, bounds={"windowState": state})

    def hide(self):
        self.window_state("minimized")

    def show(self):
        self.window_state("normal")

    def set_screen(self, screen):
        self.screen = screen
        # On a display, the viewport is the window's own, 1200 px wide, at a pixel ratio of 1:
        # an emulated one would be a part of it that the page cannot find.
        if not self.display:
            self.cdp("Emulation.setDeviceMetricsOverride", width=screen.width,
                     height=screen.height, deviceScaleFactor=screen.ratio, mobile=screen.mobile)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=screen.touch, maxTouchPoints=1)
        self.cdp("Emulation.setEmulatedMedia", features=[
            {"name": name, "value": value} for name, value in screen.asks().items()])


class WebKitGTK(SeleniumEngine):
    """MiniBrowser in an Xvfb of its own: WebKitGTK draws on a display. Its screen's pixel ratio
    is GTK's window scale (GDK_SCALE), which holds from the browser's start, so a new ratio is a
    new browser."""

    name = "WebKitGTK"
    # Its pointer is the display's, which no setting makes coarse.
    TAKES = {"dark": "(prefers-color-scheme: dark)", "still": "(prefers-reduced-motion: reduce)"}
    LACKS = {"a pixel ratio changed": "WebKitGTK's pixel ratio is GTK's window scale, fixed from "
                                      "the browser's start",
             "long tasks": "only Chromium has the Long Tasks API",
             "telling whether a page installs": "WebKitGTK does not tell whether a page installs",
             "a window as narrow as a phone": "WebKitGTK's window is no narrower than GTK lets it "
                                              "be, some 450 px"}

    def start(self):
        # Room for the window at any pixel ratio, and its frame.
        display = self.own_display((max(self.screen.width, self.screen.height) + 100) *
                                   self.screen.ratio)
        env = {**self.env, "DISPLAY": ":" + display, "GDK_SCALE": str(self.screen.ratio),
               "GDK_BACKEND": "x11", **({"GTK_THEME": "Adwaita:dark"} if self.screen.dark else {})}
        # What the system asks of pages, as GTK gives it to WebKitGTK: less motion where its
        # animations are off, and a dark scheme under a dark theme (GTK_THEME above).
        settings = os.path.join(self.home, "gtk-3.0")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "settings.ini"), "w") as f:
            f.write(f"[Settings]\ngtk-enable-animations={int(not self.screen.still)}\n")
        # A window manager, which gives the window the keyboard's focus as a desktop does:
        # without it the page has none, and no focus events.
        with self.log("openbox.log") as log:
            manager = subprocess.Popen(["openbox"], env=env, stdout=log, stderr=log)
        self.stop(lambda: stop_process(manager))
        # MiniBrowser saves a download in the user's folder for downloads, as GLib finds it.
        with open(os.path.join(self.home, "user-dirs.dirs"), "w") as f:
            f.write(f'XDG_DOWNLOAD_DIR="{self.downloads}"\n')
        port = free_port()
        with self.log("webkitwebdriver.log") as log:
            driver = subprocess.Popen(
                [on_path("PLANETS_WEBKITWEBDRIVER", ["WebKitWebDriver"]), "--host=127.0.0.1",
                 f"--port={port}"], env=env, stdout=log, stderr=log)
        self.stop(lambda: stop_process(driver))
        wait_until(lambda: connectable(port), driver,
                   "WebKitWebDriver did not start (webkitwebdriver.log)")
        options = webdriver.WebKitGTKOptions()
        options.binary_location = on_path(
            "PLANETS_MINIBROWSER", ["MiniBrowser", "/usr/lib/*/webkit2gtk-4.1/MiniBrowser"])
        options.add_argument("--automation")
        if not self.webgl:
            options.add_argument("--enable-webgl=false")
        self.driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}",
                                       options=options)
        self.stop(self.driver.quit)
        # A file's path goes to the file input as it is: the driver runs here, beside the files.
        self.driver.file_detector = UselessFileDetector()
        self.size_window()

    def size_window(self):
        # The window's outer size, which holds the page and nothing else in MiniBrowser's
        # automation mode.
        self.driver.set_window_rect(0, 0, self.screen.width, self.screen.height)

    # Its element screenshots are black; the viewport's are not, and are cropped.
    def shot(self, x, y, width, height):
        whole = Image.open(io.BytesIO(self.driver.get_screenshot_as_png()))
        # The viewport's screenshot is in device pixels: its width to the page's CSS width.
        scale = whole.width / self.script("return innerWidth")
        part = whole.crop(tuple(round(v * scale) for v in (x, y, x + width, y + height)))
        out = io.BytesIO()
        part.convert("RGB").save(out, "PNG")
        return out.getvalue()

    def mouse(self, kind, button, x, y):
        if button == "back":
            raise Unable("WebKitGTK's driver presses the left button for the back button")
        builder = ActionBuilder(self.driver,
                                mouse=PointerInput(interaction.POINTER_MOUSE, "mouse"))
        pointer = builder.pointer_action
        pointer.move_to_location(round(x), round(y))
        number = {"left": 0, "middle": 1, "right": 2}[button]
        (pointer.pointer_down if kind == "down" else pointer.pointer_up)(button=number)
        builder.perform()

    def wheel(self, x, y, delta):
        ActionChains(self.driver).scroll_from_origin(
            ScrollOrigin.from_viewport(round(x), round(y)), 0, delta).perform()

    def touch(self, x, y, seconds, wander=0):
        raise Unable("WebKitGTK's driver gives a touch as mouse presses, with no touch events")

    def pick(self, selector, path):
        if not os.path.exists(path):
            raise Unable("WebKitGTK's driver will not pick a file that is not there")
        self.driver.find_element(By.CSS_SELECTOR, selector).send_keys(path)

    def hide(self):
        self.driver.minimize_window()

    def show(self):
        self.size_window()

    def set_screen(self, screen):
        if (screen.ratio, screen.asks()) != (self.screen.ratio, self.screen.asks()):
            self.screen = screen
            self.quit()
            self.start()
        self.screen = screen
        self.size_window()


class Firefox(Engine):
    """Firefox driven by puppeteer-core over WebDriver BiDi, which Firefox speaks itself: no
    geckodriver. firefox_driver.js takes one call a line on its standard input and answers each
    on its standard output."""

    name = "Firefox"
    TAKES = Chromium.TAKES
    LACKS = {"long tasks": "only Chromium has the Long Tasks API",
             "telling whether a page installs": "Firefox does not tell whether a page installs"}

    def __init__(self, scratch, webgl=True, screen=None, node_modules=None):
        super().__init__(scratch, webgl, screen)
        self.node_modules = node_modules

    def start(self):
        bridge = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_driver.js")
        env = {**self.env, "NODE_PATH": self.node_modules or "",
               # WebGL without a GPU: Mesa's llvmpipe through EGL.
               "MOZ_WEBGL_FORCE_EGL": "1"}
        with self.log("firefox.log") as log:
            self.process = subprocess.Popen(
                [on_path("PLANETS_NODE", ["node", "nodejs"]), bridge], env=env,
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True)
        self.stop(lambda: stop_process(self.process))
        self.call("launch", executable=on_path("PLANETS_FIREFOX", ["firefox-esr", "firefox"]),
                  profile=os.path.join(self.scratch, "profile"), downloads=self.downloads,
                  webgl=self.webgl, touch=self.screen.touch, dark=self.screen.dark,
                  still=self.screen.still)
        self.stop(lambda: self.call("close"))
        self.set_screen(self.screen)

    def call(self, op, **args):
        self.process.stdin.write(json.dumps({"op": op, **args}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"firefox_driver.js ended at {op} (firefox.log)")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"{op}: {answer['error']}")
        return answer.get("value")

    def get(self, url):
        self.call("get", url=url)

    def back(self):
        self.call("back")

    def script(self, body):
        return self.call("script", body=body)

    def frame_script(self, selector, body):
        return self.call("frameScript", selector=selector, body=body)

    def print_pdf(self):
        return base64.b64decode(self.call("pdf"))

    def shot(self, x, y, width, height):
        return base64.b64decode(self.call("shot", x=x, y=y, width=width, height=height))

    def mouse(self, kind, button, x, y):
        self.call("mouse", kind=kind, button=button, x=x, y=y)

    def wheel(self, x, y, delta):
        self.call("wheel", x=x, y=y, delta=delta)

    def touch(self, x, y, seconds, wander=0):
        self.call("touch", x=x, y=y, ms=seconds * 1000, wander=wander)

    def keys(self, *keys):
        self.call("keys", keys=[list(k) if isinstance(k, tuple) else k for k in keys])

    def pick(self, selector, path):
        if not os.path.exists(path):
            raise Unable("Firefox's driver will not pick a file that is not there")
        self.call("pick", selector=selector, path=path)

    def hide(self):
        self.call("hide")

    def show(self):
        self.call("show")

    def set_screen(self, screen):
        if screen.touch != self.screen.touch:
            raise Unable("Firefox takes touch input only when started for it")
        if screen.asks() != self.screen.asks():
            raise Unable("Firefox takes what the system asks of pages only when started")
        self.screen = screen
        self.call("screen", width=screen.width, height=screen.height, ratio=screen.ratio,
                  mobile=screen.mobile, touch=screen.touch)


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkitgtk": WebKitGTK}
