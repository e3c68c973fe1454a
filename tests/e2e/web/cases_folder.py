"""The page's folder as make web writes it, and as make serve-web sends it: what a visitor may copy
to a static host, and what one downloads."""

import gzip
import http.client
import os
import unittest

from servers import RealHost, compressed_sizes
from suite import Settings


class PageFolder(unittest.TestCase):
    """The page's folder, as make web writes it: no browser."""

    ENGINES = "none"

    def testThePageFolderHoldsThePageAlone(self):
        """What a visitor may copy to any static host: no build files, no builder's paths."""
        self.assertTrue(Settings.args.page_files, "no --page-files to hold the folder to")
        self.assertEqual(sorted(os.listdir(Settings.args.page)),
                         sorted(Settings.args.page_files.split(",")))

    def testMakeServeWebSendsThePageCompressed(self):
        """make serve-web's server, asked as browsers ask: every file of over a KB compressed,
        but the PNG icons, which are compressed already, each unpacked the file's own bytes."""
        host = RealHost(Settings.args.page, Settings.args.scratch, Settings.args.source)
        self.addCleanup(host.close)
        sent = whole = 0
        for name in sorted(os.listdir(Settings.args.page)):
            with self.subTest(name):
                with open(os.path.join(Settings.args.page, name), "rb") as f:
                    data = f.read()
                connection = http.client.HTTPConnection("127.0.0.1", host.port, timeout=10)
                connection.request("GET", "/" + name, headers={"Accept-Encoding": "gzip"})
                answer = connection.getresponse()
                body = answer.read()
                connection.close()
                self.assertEqual(answer.status, 200)
                sent, whole = sent + len(body), whole + len(data)
                coding = answer.getheader("Content-Encoding")
                if len(data) > 1024 and not name.endswith(".png"):
                    self.assertEqual(coding, "gzip", "sent uncompressed")
                self.assertEqual(gzip.decompress(body) if coding == "gzip" else body, data)
        print(f"make serve-web sends the page's folder in {sent} bytes, of {whole}")

    def testThePageFolderIsWithin100KBCompressed(self):
        """What a visitor downloads, each file compressed as a static host serves it."""
        sizes = compressed_sizes(Settings.args.page)
        print(f"the page's folder: {sum(sizes.values())} bytes, gzip -9: {sizes}")
        self.assertLess(sum(sizes.values()), 100 * 1024)
