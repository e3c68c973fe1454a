# The page's files, named once: the web build bundles, copies or shrinks them into the page's
# folder, the service worker keeps that folder, the unit tests test each module of logic
# (tests/web/NAME.test.mjs), and the folder test holds the folder to them.
# The modules of the page's logic, web/NAME.js, with no DOM.
set(PLANETS_PAGE_MODULES contract embed_code files layout lines link pixel_ratio pixels runs)
# The modules that touch the page or its frame, web/NAME.js.
set(PLANETS_PAGE_VIEWS address box_fit embed file_input frame_input frame_load message_room offline
    output print question run sample share_link status text_box)
# Those of them with unit tests of their own, on what they touch of the page made up.
set(PLANETS_PAGE_VIEWS_TESTED address)
# The two that import the rest: the page's script, web/page.js, and the frame's, web/frame.js.
set(PLANETS_PAGE_ENTRIES page frame)
# The page and the frame.
set(PLANETS_PAGE_DOCUMENTS index.html program.html)
# What the build puts beside them: the program, the sample it opens on, the icons, the manifest
# and the service worker.
set(PLANETS_PAGE_BUILT planets.js planets.wasm planets.txt planets.svg planets-192.png
    planets-maskable.png apple-touch-icon.png manifest.webmanifest sw.js)
# The page's folder as make web makes it: page.js bundled with all it imports, and frame.js, so
# bundled, inside program.html.
set(PLANETS_PAGE_FOLDER ${PLANETS_PAGE_DOCUMENTS} page.js ${PLANETS_PAGE_BUILT})
