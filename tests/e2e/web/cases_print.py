"""On paper: the picture as it stands and its caption on one page, the system's whole text and
its link after them, and none of the controls."""

import os
import subprocess

from PIL import Image

from page import LINK_KEY
from suite import BrowserCase, FIXTURE, file_text

# The part of an A4 sheet that a browser prints on by default, landscape, in CSS pixels
# (96 to the inch, with margins of 1 cm): 27.7 by 19 cm.
A4_LANDSCAPE = (1047, 718)

CONTROLS = ("#run", "#stop", "#fullscreen", "#copy-link", "#embed", "#download", "#pick",
            "#text", "#ask-run", "#embed-code")


CAPTION = ("The system of the planets.txt below and the grey belt, as the page drew it when "
           "printed.")


def sheets(pdf, folder):
    """A printed PDF read back by poppler: each sheet's text, and the first sheet's picture at
    72 dots to the inch."""
    path = os.path.join(folder, "printed.pdf")
    with open(path, "wb") as f:
        f.write(pdf)
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    prefix = os.path.join(folder, "sheet")
    subprocess.run(["pdftoppm", "-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", path,
                    prefix], check=True)
    return text.split("\f"), Image.open(prefix + ".png").convert("RGB")


class Printed(BrowserCase):
    def testOnPaperThePictureAndCaptionThenTheTextAndItsLink(self):
        """The page's print rules, as each engine lays them out, and what the page writes in as
        the browser prints."""
        text = file_text(FIXTURE) * 30  # longer than the box shows, as the paper must
        linked = self.write("linked.txt", text)
        self.page.open_link(text)
        self.sky.wait_for_picture(linked)
        stopped = self.sky.stopped(linked)
        self.page.click("#embed")  # a snippet shown, which paper has no use for either
        self.assertEqual(self.page.shown(*CONTROLS), list(CONTROLS[:-2]) + ["#embed-code"],
                         "the case does not see the controls on the screen")
        self.assertGreater(self.page.as_printed(), 0, "the page has no print rules")
        self.assertEqual(self.page.shown(*CONTROLS), [], "controls on paper")
        self.assertEqual(self.page.js("return document.getElementById('printed-text')"
                                      ".textContent"), text)
        self.assertEqual(self.page.text_of("#printed-link"), "Its link: " + self.page.address())
        self.assertIn(LINK_KEY, self.page.address())
        # The picture as it stands, at the screen's resolution (the frame's own canvas prints
        # blank); the caption under it, and both on one sheet.
        printed = self.sky.judged(self.page.printed_picture(), linked)
        self.assertTrue(printed.first <= stopped.last and stopped.first <= printed.last,
                        f"paper shows {printed}, the screen {stopped}")
        picture, caption = self.page.rects("printed-picture", "caption")
        self.assertTrue(0 <= caption[1] - picture[3] < 20,
                        f"the caption is not under the picture: {picture}, {caption}")
        self.assertLessEqual(caption[3] - picture[1], A4_LANDSCAPE[1],
                             "the picture and its caption are taller than a sheet")
        self.assertEqual(self.page.js("return getComputedStyle(document.getElementById("
                                      "'picture')).breakInside"), "avoid")

    def testPrintedAsTheBrowserPrintsIt(self):
        """On A4 landscape, as the browser prints it, read back from its PDF: the first sheet
        shows the picture, in the system's colours, and its caption; the link is on paper; no
        control's words are."""
        text = file_text(FIXTURE)
        linked = self.write("linked.txt", text)
        self.page.open_link(text)
        self.sky.wait_for_picture(linked)
        self.sky.stopped(linked)
        texts, first = sheets(self.engine.print_pdf(), self.dir)
        self.assertGreater(first.width, first.height, "not landscape")
        colours = first.getcolors(first.width * first.height)
        for body in FIXTURE:
            wanted = tuple(round(255 * c) for c in body[3:])
            near = sum(n for n, rgb in colours if max(abs(a - b) for a, b in zip(rgb, wanted)) < 40)
            self.assertGreater(near, 10, f"no disc of {wanted} on the first sheet")
        self.assertIn(CAPTION, " ".join(texts[0].split()))
        whole = "".join("".join(texts).split())
        self.assertIn("Itslink:" + self.page.address(), whole)
        for words in ("Copy link", "Full screen", "Open a planets.txt", "Download"):
            self.assertNotIn(words.replace(" ", ""), whole, f"{words!r} on paper")
