#!/usr/bin/python3
"""The web build in a browser engine, Chromium, Firefox or WebKitGTK (browsers.py), driven by
the engine's own input, its canvas captured and judged by web_check, the window tests' sky model.
The cases are in files by feature (CASES), each speaking to the page through page.py.

    web_test.py --engine chromium|firefox|webkitgtk --page PAGE --check WEB_CHECK --scratch DIR
                [--node-modules DIR] [MODULE.CLASS.testCase ...]
    web_test.py --list

--list names every case, each after the engines it runs in: "every" (each engine in turn),
"none" (no browser) or an engine's name; CTest registers them from it. The page is served on
127.0.0.1 by a server of the test's own. The browsers and drivers are the ones on PATH, or where
the settings of browsers.py say. Needs Selenium (Debian's python3-selenium) and Pillow
(python3-pil); Firefox needs Node.js and puppeteer-core in --node-modules, cases_audit
Lighthouse there. Nothing is written outside the scratch directory, where each browser's profile
and HOME are, but for Lighthouse's Chromium's profile, in a folder of /tmp removed after it.
"""

import argparse
import importlib
import sys
import unittest

import browsers
from suite import BrowserCase, Settings

CASES = ["cases_motion", "cases_sources", "cases_text_links", "cases_screens",
         "cases_keys_status", "cases_loading_offline", "cases_folder", "cases_audit",
         "cases_embed", "cases_print"]


def every_case():
    loader = unittest.TestLoader()
    cases = unittest.TestSuite()
    for name in CASES:
        for group in loader.loadTestsFromModule(importlib.import_module(name)):
            cases.addTests(group)
    return cases


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true", help="name every case, and stop")
    parser.add_argument("--engine", choices=browsers.ENGINES, default="chromium")
    parser.add_argument("--node-modules", help="where puppeteer-core is installed (Firefox)")
    parser.add_argument("--page")
    parser.add_argument("--page-files", help="the names of the files that the page's folder "
                        "holds, separated by commas, as the build names them")
    parser.add_argument("--check")
    parser.add_argument("--window-frame", help="window_frame, which draws the window's pictures")
    parser.add_argument("--scratch")
    parser.add_argument("--source", help="the project's folder: make serve-web's server, the "
                        "service worker's source")
    parser.add_argument("--cmake", default="cmake", help="CMake, which writes the service worker")
    args, rest = parser.parse_known_args()
    if args.list:
        for case in every_case():
            print(type(case).ENGINES, case.id())
        return
    for needed in ("page", "check", "scratch"):
        if getattr(args, needed) is None:
            parser.error(f"--{needed.replace('_', '-')} is needed to run the cases")
    unknown = [a for a in rest if a.startswith("-")]
    if unknown:
        parser.error("unknown options: " + " ".join(unknown))
    Settings.args = args
    tests = unittest.TestLoader().loadTestsFromNames(rest) if rest else every_case()
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    # A case that this engine cannot do, named for CTest, which counts it as skipped. A part of a
    # case skipped (a subtest) leaves the rest of it counted.
    for test, why in result.skipped:
        if isinstance(test, BrowserCase):
            print(f"Skipped in {args.engine}: {test.id()}: {why}")
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
