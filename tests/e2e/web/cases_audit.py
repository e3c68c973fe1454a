"""The outside checkers' audit of the page: axe-core in each engine, light and dark, and
Lighthouse in Chromium."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import browsers
from servers import RealHost
from suite import BrowserCase, Settings, started_with


class AccessibilityRules(BrowserCase):
    """axe-core, as npm's lock file pins it, on the page with a system running and a warning
    under it, in the light scheme and the dark."""

    def violations(self):
        with open(os.path.join(Settings.args.node_modules, "axe-core", "axe.min.js")) as f:
            source = f.read()
        self.opened()
        self.page.type("3 0.8 0.3 1 oops 0\n", at_once=True)
        self.assertTrue(self.page.wait_for(lambda: "oops" in self.page.output()))
        self.page.load_axe(source)
        # It sees a fault put in: an image with no words for it.
        self.page.js("const i = document.createElement('img'); i.id = 'test-no-alt';"
                     "i.src = 'planets.svg'; document.body.append(i);")
        self.assertIn("image-alt", [rule for rule, *_ in self.page.accessibility_violations()],
                      "axe does not see a fault put in")
        self.page.js("document.getElementById('test-no-alt').remove()")
        return self.page.accessibility_violations()

    def testAxeFindsNoViolationInTheLightScheme(self):
        self.assertEqual(self.violations(), [])

    @started_with(dark=True)
    def testAxeFindsNoViolationInTheDarkScheme(self):
        self.set_up_taken()
        self.assertEqual(self.violations(), [])


class PageAudit(unittest.TestCase):
    """Lighthouse, as npm's lock file pins it, in Debian's Chromium, on make serve-web's server:
    the page as a phone's browser opens it."""

    ENGINES = "chromium"

    def testLighthouseOnAPhoneScoresPerformanceAt095AndTheRestAt1(self):
        """Accessibility, best practices and SEO at 1; performance at least 0.95, with a total
        blocking time under 200 ms: a start that holds a phone's page up for no longer."""
        # Chromium's profile, where Lighthouse's launcher puts it, in TMPDIR: a short path, as
        # Chromium's socket there must be.
        scratch = tempfile.mkdtemp(prefix="planets-lighthouse.")
        self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
        host = RealHost(Settings.args.page, Settings.args.scratch, Settings.args.source)
        self.addCleanup(host.close)
        report = os.path.join(Settings.args.scratch, "lighthouse.json")
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--no-first-run", "--disable-background-networking"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        chromium = browsers.on_path("PLANETS_CHROMIUM", ["chromium", "chromium-browser"])
        env = {**os.environ, "CHROME_PATH": chromium, "TMPDIR": scratch, "HOME": scratch}
        subprocess.run(
            [browsers.on_path("PLANETS_NODE", ["node", "nodejs"]),
             os.path.join(Settings.args.node_modules, "lighthouse", "cli", "index.js"), host.url,
             "--only-categories=accessibility,best-practices,seo,performance",
             "--output=json", "--output-path=" + report, "--quiet",
             "--chrome-flags=" + " ".join(flags)], env=env, check=True, timeout=240)
        with open(report) as f:
            audit = json.load(f)
        scores = {name: category["score"] for name, category in audit["categories"].items()}
        print(f"Lighthouse {audit['lighthouseVersion']}, {audit['configSettings']['formFactor']}:"
              f" {scores}")
        self.assertEqual(audit["configSettings"]["formFactor"], "mobile")
        blocking = audit["audits"]["total-blocking-time"]["numericValue"]
        print(f"total blocking time {blocking:.0f} ms; long tasks: " + ", ".join(
            f"{t['duration']:.0f} ms in {t['url'].rsplit('/', 1)[-1]}"
            for t in audit["audits"]["long-tasks"].get("details", {}).get("items", [])))
        self.assertGreaterEqual(scores["performance"], 0.95)
        self.assertLess(blocking, 200)
        for name in ("accessibility", "best-practices", "seo"):
            with self.subTest(name):
                failed = [a for a in audit["audits"].values()
                          if a["score"] is not None and a["score"] < 1 and
                          a["scoreDisplayMode"] in ("binary", "numeric") and
                          a["id"] in {r["id"] for r in audit["categories"][name]["auditRefs"]
                                      if r["weight"] > 0}]
                self.assertEqual(scores[name], 1, [(a["id"], a["title"]) for a in failed])
