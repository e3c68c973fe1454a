#!/usr/bin/python3
"""make screenshot-web: the README's picture of the page, docs/web-page.png, in Chromium: the
sample stopped after a while, in the first screenful of a laptop's window, the picture and the
text beside it. No case is run.

    page_picture.py --page PAGE --check WEB_CHECK --scratch DIR --picture PNG
"""

import argparse
import os
import time

import browsers
from browsers import Screen
from page import Page
from servers import PageServer
from sky import Sky


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--picture", required=True)
    args = parser.parse_args()
    os.makedirs(args.scratch, exist_ok=True)
    server = PageServer(args.page)
    engine = browsers.Chromium(args.scratch, screen=Screen(1100, 820))
    engine.start()
    page = Page(engine, server, args.scratch)
    try:
        sample = os.path.join(args.page, "planets.txt")
        page.open()
        sky = Sky(args.check, page)
        sky.wait_for_picture(sample)
        time.sleep(2)
        sky.stopped(sample)
        width, height = page.viewport()
        with open(args.picture, "wb") as f:
            f.write(engine.shot(0, 0, width, height))
    finally:
        page.close()
        engine.quit()
        server.close()


if __name__ == "__main__":
    main()
