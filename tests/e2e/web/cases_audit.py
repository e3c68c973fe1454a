"""Lighthouse's audit of the page."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import browsers
from servers import RealHost
from suite import Settings


class PageAudit(unittest.TestCase):
    """Lighthouse, as npm's lock file pins it, in Debian's Chromium, on make serve-web's server:
    the page as a phone's browser opens it."""

    ENGINES = "chromium"

    def testLighthouseOnAPhoneScoresAccessibilityBestPracticesAndSeoAt1(self):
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
        for name in ("accessibility", "best-practices", "seo"):
            with self.subTest(name):
                failed = [a for a in audit["audits"].values()
                          if a["score"] is not None and a["score"] < 1 and
                          a["scoreDisplayMode"] in ("binary", "numeric") and
                          a["id"] in {r["id"] for r in audit["categories"][name]["auditRefs"]
                                      if r["weight"] > 0}]
                self.assertEqual(scores[name], 1, [(a["id"], a["title"]) for a in failed])
