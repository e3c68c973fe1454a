# The page's files, named once: the web build copies or shrinks them into the page's folder,
# index.html preloads its modules (cmake/preloads.cmake), the service worker keeps them all,
# the unit tests test each module (tests/web/NAME.test.mjs), and the folder test holds the
# page's folder to them.
# The modules of the page's logic, web/NAME.js, with no DOM.
set(PLANETS_PAGE_MODULES files layout lines link pixels runs)
# The page and its frame, and all that touches the page.
set(PLANETS_PAGE_DOCUMENTS index.html program.html page.js)
# What the build puts beside them: the program, the sample it opens on, the icon, the manifest and
# the service worker.
set(PLANETS_PAGE_BUILT planets.js planets.wasm planets.txt planets.svg manifest.webmanifest sw.js)
