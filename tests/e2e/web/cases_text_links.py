"""The text box and the address: typing runs the text, the address carries it, links open on
their systems, Download gives the box's bytes, and a warning finds its line."""

import os
import time

from page import LINK_KEY, SAMPLE_MOVING, link_code, text_of_link
from suite import BrowserCase, FIXTURE, bodies_12000, file_text


class TextAndLinks(BrowserCase):
    def testTextBoxHoldsTheSampleAndAnEditedTextIsDrawnAndShared(self):
        self.opened()
        with open(self.sample()) as f:
            self.assertEqual(self.page.text(), f.read())
        edited = file_text(FIXTURE)
        entries = self.page.history_length()
        self.page.type(edited)
        self.assertEqual(self.page.text(), edited)
        self.sky.wait_for_picture(self.write("edited.txt", edited))
        self.assertEqual(self.page.status(), "Moving: the text in the box.")
        self.assertEqual(self.page.link_text(), edited)
        self.assertEqual(self.page.history_length(), entries,
                         "an edit made an entry in the history")
        # So Back after an edit leaves the page, for the one opened before it.
        self.engine.back()
        self.assertTrue(self.page.wait_for(lambda: self.page.address().startswith("data:")),
                        "Back after an edit stayed on the page")

    def testTypingRunsOnceAfterThePauseAndCtrlEnterAtOnce(self):
        """The typing pause is 600 ms from the last key: however many keys, one run. Ctrl+Enter
        runs the text as it is pressed, well inside the pause, and the pause then runs nothing
        more."""
        self.opened()
        self.page.watch_runs()
        typed = file_text(FIXTURE[:2])
        self.page.type(typed)
        self.sky.wait_for_picture(self.write("typed.txt", typed))
        time.sleep(1.5)
        runs, keys = self.page.runs(), self.page.keys()
        self.assertEqual(len(runs), 1, f"runs for {len(keys)} keys")
        self.assertGreaterEqual(runs[0] - keys[-1][1], 550, "ran before the pause was over")
        at_once = file_text(FIXTURE[2:4])
        self.page.type(at_once, at_once=True)
        self.sky.wait_for_picture(self.write("at_once.txt", at_once))
        time.sleep(1.5)
        runs, keys = self.page.runs()[1:], self.page.keys()
        enter = [at for key, at, ctrl in keys if key == "Enter" and ctrl]
        self.assertEqual(len(enter), 1)
        self.assertEqual(len(runs), 1, "runs after Ctrl+Enter")
        self.assertLess(runs[0] - enter[0], 150, "Ctrl+Enter did not run the text at once")

    def testLinksOpenOnTheirSystemsAndBackReturns(self):
        """Both forms of link: deflated where the browser compresses, plain otherwise. The second
        opens in the same page, as a link pasted into its address does; back returns to the
        first, text and all."""
        first, second = file_text(FIXTURE[1:4]), file_text(FIXTURE[3:])
        links = ((link_code(first, deflated=True), first), (link_code(second), second))
        for code, text in links:
            with self.subTest(form=code[0]):
                self.page.open_code(code)
                self.sky.wait_for_picture(self.write("linked.txt", text))
                self.assertEqual(self.page.text(), text)
                self.assertEqual(self.page.status(), "Moving: the link's system.")
        self.engine.back()
        self.sky.wait_for_picture(self.write("linked.txt", first))
        self.assertEqual(self.page.text(), first)
        # A link cut short, as a chat program may cut one, or with its key mistyped: the
        # sample, and a word why in the page's own words, which name no encoding; the address
        # drops it. Cut to 4k + 1 characters, a code is no link at all, which the browser's own
        # decoder would say in its words.
        mistyped = "#planet=" + links[1][0]
        for hash, said in (
                (LINK_KEY + links[0][0][:20],
                 "The link's system could not be read: its compressed text is broken."),
                (LINK_KEY + links[1][0][:1 + 4 * 3 + 1],
                 "The link's system could not be read: it is cut short, or was changed on the "
                 "way."),
                (mistyped, f"The address ends in {mistyped[:15]}…, which is not a link of this "
                           "page: its links begin #planets=.")):
            with self.subTest(hash[:12]):
                self.page.open(hash)
                said += " Here is the sample."
                self.assertTrue(self.page.wait_for(lambda: said in self.page.output()),
                                self.page.output())
                self.sky.wait_for_picture(self.sample())
                self.assertEqual(self.page.hash(), "")

    def testALinkOpenedOnTheBarePageThenBackShowsTheSample(self):
        """The address and the picture agree: back from a link to the bare page is the sample,
        text and all."""
        self.opened()
        linked = file_text(FIXTURE[1:4])
        self.page.open_link(linked)
        self.sky.wait_for_picture(self.write("linked.txt", linked))
        self.engine.back()
        self.page.wait_for(lambda: self.page.hash() == "")
        self.sky.wait_for_picture(self.sample())
        with open(self.sample()) as f:
            self.assertEqual(self.page.text(), f.read())
        self.assertEqual(self.page.status(), SAMPLE_MOVING)

    def testABigLinkKeptOutLeavesWhatRunsOrTheSample(self):
        """A link to a system whose pictures would be slow, answered with Keep: in a new tab,
        where nothing runs yet, the sample runs, with a word on why, and no "Loading" stays; on
        a page where a system runs, that one goes on. Either way the address is that of what
        runs."""
        big = "3 0.8 0.3 1 0 0\n" * 300_000
        self.warm_up()
        self.page.open_link(big, deflated=True)
        self.assertTrue(self.page.wait_for(self.page.asking, 30), "the page did not ask")
        self.page.click("#ask-keep")
        self.sky.wait_for_picture(self.sample())
        self.assertEqual(self.page.status(), SAMPLE_MOVING)
        self.assertEqual(self.page.output(),
                         "The link's system was not run, as you chose. Here is the sample.")
        self.assertEqual(self.page.note(), "")
        self.assertEqual(self.page.hash(), "")
        # The same link opened on the page, which runs the sample: the sample goes on.
        self.page.open_code(link_code(big, deflated=True))
        self.assertTrue(self.page.wait_for(self.page.asking, 30), "the page did not ask again")
        self.page.click("#ask-keep")
        self.assertTrue(self.page.wait_for(lambda: self.page.hash() == ""),
                        "the address is the link's, and the sample runs")
        self.assertEqual(self.page.status(), SAMPLE_MOVING)
        # Judged among captures of the moving picture, as WebKitGTK's capture of one may catch
        # it between two frames.
        self.sky.wait_for_picture(self.sample())

    def testDownloadGivesTheBytesOfTheBox(self):
        self.opened()
        saved = os.path.join(self.engine.downloads, "planets.txt")
        with open(self.sample(), "rb") as f:
            sample = f.read()
        # The sample; a file of CR LF lines, which the box shows with LF; a text typed.
        crlf = self.write("crlf.txt", "")
        with open(crlf, "wb") as f:
            f.write(file_text(FIXTURE[:2]).replace("\n", "\r\n").encode())
        typed = file_text(FIXTURE[2:])
        crlf_bytes = open(crlf, "rb").read()
        for what, bring, expected in (("sample", None, sample),
                                      ("CR LF file", lambda: self.page.pick(crlf), crlf_bytes),
                                      ("typed", lambda: self.page.type(typed), typed.encode())):
            with self.subTest(what):
                if bring:
                    bring()
                    self.sky.wait_for_picture(self.write("expected.txt", expected.decode()))
                if os.path.exists(saved):
                    os.remove(saved)
                self.page.click("#download")
                # Saved whole: no browser's file of a download under way (.part, .crdownload)
                # beside it, where Firefox puts an empty planets.txt at the start.
                downloads = self.engine.downloads
                self.assertTrue(
                    self.page.wait_for(lambda: os.listdir(downloads) == ["planets.txt"]),
                    f"the downloads hold {os.listdir(downloads)}")
                with open(saved, "rb") as f:
                    self.assertEqual(f.read(), expected)

    def testAWarningsLineIsFoundInTheText(self):
        self.opened()
        lines = file_text(FIXTURE[:3]).splitlines()
        lines[2] = "1.5 0.45 5.0 1 oops 1"
        self.page.type("\n".join(lines) + "\n", at_once=True)
        self.page.wait_for(lambda: "oops" in self.page.output())
        self.assertEqual(self.page.output(), 'planets.txt:3: expected a number, found "oops"; '
                                             "reading stopped after 2 bodies")
        self.page.click("#output button")
        self.assertEqual(self.page.selected(), [True, lines[2]])
        # Mended, the text runs afresh, and the old run's warning goes with it.
        lines[2] = " ".join(map(str, FIXTURE[2]))
        self.page.type("\n".join(lines) + "\n", at_once=True)
        self.sky.wait_for_picture(self.write("mended.txt", "\n".join(lines) + "\n"))
        self.assertEqual(self.page.output(), "")
        # A far line, the 11,000th, is in view, wherever the engine's layout puts its lines. Lines
        # follow it, so that the box's end does not hold its scroll where the line is in view.
        bad = "1.5 0.45 5.0 1 oops 1"
        good = "3 0.8 0.3 1 0 0\n"
        self.page.pick(self.write("far.txt", good * 10_999 + bad + "\n" + good * 1_000))
        self.page.wait_for(lambda: "oops" in self.page.output())
        self.assertEqual(self.page.output(), 'planets.txt:11000: expected a number, found '
                                             '"oops"; reading stopped after 10999 bodies')
        self.page.click("#output button")
        self.assertEqual(self.page.selected(), [True, bad])
        top, bottom, seen_from, seen_to = self.page.line_in_view(11_000)
        self.assertTrue(seen_from <= top and bottom <= seen_to,
                        f"line 11,000 is at {top:.0f} to {bottom:.0f} px, the box shows "
                        f"{seen_from:.0f} to {seen_to:.0f}")

    def testCopyLinkPutsTheShownSystemsAddressOnTheClipboard(self):
        """One press, and the address of the system shown is what a paste gives, its text
        whole; the word on it goes with the next system."""
        self.opened()
        text = file_text(FIXTURE[2:5])
        self.page.type(text, at_once=True)
        self.sky.wait_for_picture(self.write("typed.txt", text))
        self.page.wait_for(lambda: self.page.link_text() == text)
        self.page.click("#copy-link")
        self.assertTrue(self.page.wait_for(lambda: self.page.copy_note() != ""))
        self.assertEqual(self.page.copy_note(), "The link is copied: paste it where you share it.")
        pasted = self.page.paste()
        self.assertEqual(pasted, self.page.address())
        self.assertEqual(text_of_link(pasted.split(LINK_KEY, 1)[1]), text)
        self.page.type(file_text(FIXTURE[:2]), at_once=True)
        self.assertTrue(self.page.wait_for(lambda: self.page.copy_note() == ""),
                        "the word on the old link stays")

    def testALinkTooLongToShareSaysSoAndPointsToDownload(self):
        self.opened()
        self.assertIsNone(self.page.long_link(), "the sample's address is said to be too long")
        path = self.write("bodies12000.txt", bodies_12000())
        self.page.pick(path)
        self.assertTrue(self.page.wait_for(lambda: len(self.page.hash()) > 8000),
                        "no long link was made")
        length = len(self.page.address())
        self.assertEqual(self.page.wait_for(self.page.long_link),
                         f"This link is {length:,} characters long, and many places cut links "
                         "past 8,000. To share this system whole, Download it and send the file.")
        # The long link opened: said again. A short system next: gone.
        address = self.page.address()
        self.engine.get("about:blank")
        self.engine.get(address)
        self.assertTrue(self.page.wait_for(lambda: "Download" in (self.page.long_link() or "")),
                        "a long link opened is not said to be too long")
        self.page.type(file_text(FIXTURE[:2]), at_once=True)
        self.assertTrue(self.page.wait_for(lambda: self.page.long_link() is None),
                        "a short link is said to be too long")
