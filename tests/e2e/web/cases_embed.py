"""The page in a course page's frame, on another origin: Embed's snippet, pasted as a teacher
pastes it, shows the picture alone, filling the frame, driven by the student's mouse and keys,
with a way to the full page; it keeps no worker there; and where the frame forbids full screen,
Full screen is not offered."""

import os
import shutil

from page import CoursePage, LINK_KEY, link_code
from servers import PageServer
from suite import BrowserCase, FIXTURE, file_text, started_with


class Embedded(BrowserCase):
    def setUp(self):
        super().setUp()
        folder = os.path.join(self.dir, "course")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        course = PageServer(folder)
        self.addCleanup(course.close)
        self.course = CoursePage(self.engine, self.server, self.dir, course)
        self.addCleanup(self.course.close)
        self.fixture = self.write("fixture.txt", file_text(FIXTURE))

    def frame_of_fixture(self, attributes=""):
        """A course page with a frame of its own on the fixture's embedded page."""
        self.course.open_course(f'<iframe src="{self.server.url}index.html?embed{LINK_KEY}'
                                f'{link_code(file_text(FIXTURE))}"{attributes}></iframe>')

    def first_picture(self):
        """The embedded fixture's first picture come; the sky judge of the course page. The
        corner's controls are laid aside for the judge, who knows the program's picture alone."""
        course_sky = type(self.sky)(self.sky.check, self.course)
        self.course.js("document.getElementById('controls').style.visibility = 'hidden'")
        course_sky.wait_for_picture(self.fixture)
        return course_sky

    def embedded_picture(self, attributes):
        self.frame_of_fixture(attributes)
        return self.first_picture()

    def snippet(self):
        """The frame that Embed gives for the fixture's link, after its one press."""
        self.page.open_link(file_text(FIXTURE))
        self.sky.wait_for_picture(self.fixture)
        self.page.click("#embed")
        self.assertTrue(self.page.wait_for(lambda: self.page.copy_note() != ""))
        self.assertEqual(self.page.copy_note(),
                         "The frame is copied: paste it into your page's HTML.")
        snippet = self.page.embed_code()
        self.assertEqual(self.page.paste(), snippet, "the snippet is not what was copied")
        return snippet

    def testEmbedsSnippetShowsThePictureAloneInAFrameOnAnotherOrigin(self):
        snippet = self.snippet()
        address = self.page.address()
        embedded = address.replace(LINK_KEY, "?embed" + LINK_KEY)
        self.assertEqual(snippet, f'<iframe src="{embedded}" title="planets: a flat planetary '
                                  f'system" width="480" height="360" allow="fullscreen">'
                                  '</iframe>')
        self.course.open_course(snippet)
        self.assertEqual(self.course.holder_box()[2:], [480 + 4, 360 + 4])  # the frame's border
        # The picture alone, filling the frame: its canvas the frame's, in device pixels, and
        # nothing to scroll.
        course_sky = self.first_picture()
        ratio = self.course.js("return devicePixelRatio")
        self.assertEqual(self.course.canvas_size(), [480 * ratio, 360 * ratio])
        self.assertEqual(self.course.scroll_room(), [0, 0], "the frame scrolls")
        holder = self.course.holder_box()
        self.assertEqual(self.course.frame_box(), [holder[0] + 2, holder[1] + 2, 480, 360])
        self.assertEqual(self.course.text_of("body").strip(), "",
                         "words of the full page show in the frame")
        # The student's mouse and keys, as on the page: a right press stops it, a left press
        # runs it; one Tab from the course page reaches the picture, where Space stops it.
        # (Tab and Space at once: WebKitWebDriver takes the focus to the frame's document as
        # the case looks inside it.)
        course_sky.stopped(self.fixture)
        self.course.press("left")
        self.assertTrue(self.course.wait_for(lambda: course_sky.moving(self.fixture)),
                        "a left press does not run it")
        self.engine.keys("TAB", "SPACE")
        self.course.still()  # or Space did not stop it
        # The way to the full page, on the same system, in a tab of its own.
        self.course.js("document.getElementById('controls').style.visibility = ''")
        self.assertEqual(self.course.full_page_link(), [address, "_blank"])
        self.assertTrue(self.course.full_screen_offered())
        self.course.click("#fullscreen")
        self.assertTrue(self.course.wait_for(self.course.full_screen),
                        "Full screen in the frame does not take the screen")
        # WebKitGTK's frame first fills the window as it was, and the window then takes the
        # screen: the frame is judged at that size.
        screen = self.course.screen_size()
        self.course.wait_for(
            lambda: (self.course.viewport(), self.course.frame_box()[2:]) == (screen, screen))
        self.assertEqual((self.course.viewport(), self.course.frame_box()[2:]), (screen, screen))
        self.course.leave_full_screen()

    @started_with(touch=True)
    def testEmbeddedATapRunsItAndALongPressStopsIt(self):
        """A student's finger on the picture in the course page, as on the page."""
        self.set_up_taken()
        course_sky = self.embedded_picture(' width="480" height="360"')
        self.course.touch(0.8)
        still = course_sky.judged(self.course.still(), self.fixture)  # or it still moves
        self.course.touch(0.05)
        self.assertTrue(self.course.wait_for(lambda: course_sky.judged(
            self.course.capture(), self.fixture).first > still.last), "a tap does not run it")

    def testEmbeddedItKeepsNoWorkerForTheCourseSite(self):
        """The full page keeps its folder once a system has run; in a frame it does not, though
        a worker could be registered there (the positive control, at the end)."""
        self.embedded_picture(' width="300" height="300" allow="fullscreen"')
        self.assertFalse(self.course.wait_for(lambda: self.course.worker_count() != 0, 3),
                         "the embedded page registered a worker")
        self.course.js("navigator.serviceWorker.register('sw.js')")
        self.assertEqual(self.course.wait_for(lambda: self.course.worker_count() == 1), True,
                         "a worker registered in the frame is not found: the case sees nothing")

    def testAFrameThatForbidsFullScreenIsNotOfferedIt(self):
        for allow, offered in (("", False), (' allow="fullscreen"', True)):
            with self.subTest(allow=allow):
                self.frame_of_fixture(' width="300" height="300"' + allow)
                self.assertTrue(self.course.wait_for(self.course.frame_box))
                self.assertEqual(self.course.full_screen_offered(), offered)
