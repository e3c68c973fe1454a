# The program built with emscripten for a web page (make web). GL is the program's own layer over
# WebGL (src/platform/web/webgl.cpp), GLUT emscripten's GLUT over the page's canvas, and
# src/platform/web/glut.js supplies what that GLUT lacks. emscripten's own FindOpenGL and FindGLUT
# are not used: the first breaks the compile and defines no OpenGL::GL, the second finds no
# library.
add_library(planets_gl STATIC ${gl_layer_sources} ${PROJECT_SOURCE_DIR}/src/platform/web/webgl.cpp)
target_link_libraries(planets_gl PUBLIC planets_logic
                      PRIVATE planets_fixed_function planets_build_options)

# What runs once a system, not once a frame (the reading, the belt, the start): built for size,
# not speed, as every visitor downloads it.
set_source_files_properties(src/scene/planet_file.cpp src/scene/quoted_token.cpp
                            src/scene/belt.cpp src/scene/scene.cpp src/app/main.cpp
                            PROPERTIES COMPILE_OPTIONS -Oz)

set(web_glut ${PROJECT_SOURCE_DIR}/src/platform/web/glut.js)
add_executable(planets src/app/main.cpp ${window_system_sources})
target_link_libraries(planets PRIVATE planets_gl planets_build_options)
target_link_options(planets PRIVATE
  -lGL
  -lglut
  "SHELL:--js-library ${web_glut}"
  -sENVIRONMENT=web
  # The visitor's planets.txt may be large: its bodies live in a growing std::vector.
  -sALLOW_MEMORY_GROWTH=1
  # exit(1) ends the program as on the desktop, and the page is told its status.
  -sEXIT_RUNTIME=1
  # The page writes the visitor's planets.txt into the program's file system before main, by
  # the one name of the file system's that the closure compiler keeps.
  -sEXPORTED_RUNTIME_METHODS=FS_createDataFile
  # What the page does not use, left out: it is downloaded by every visitor.
  -Oz
  -sMALLOC=emmalloc
  -sTEXTDECODER=2
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
  -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0
  -sGL_TRACK_ERRORS=0
  "-sINCOMING_MODULE_JS_API=[canvas,arguments,instantiateWasm,preRun,postRun,print,printErr,onExit,onAbort]"
)

# make web installs the tools that shrink the page (scripts/web-tools): the closure compiler,
# which takes out of planets.js what the page never runs, in the version that Debian 12's
# emscripten (3.1.6) was made with and Debian 13's (3.1.69) takes too; and the minifiers of the
# page's own files. Without them the page is the same, only larger.
set(PLANETS_WEB_TOOLS "" CACHE PATH "node_modules of scripts/web-tools, to shrink the page with")
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
if(PLANETS_WEB_TOOLS AND CMAKE_VERSION VERSION_LESS 3.21)
  message(WARNING "CMake ${CMAKE_VERSION} has no linker launcher (3.21): planets.js is built "
                  "without the closure compiler")
elseif(PLANETS_WEB_TOOLS)
  target_link_options(planets PRIVATE --closure 1)
  # emscripten takes the closure compiler's path from its configuration, or from this variable.
  set_target_properties(planets PROPERTIES CXX_LINKER_LAUNCHER
    "${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${PLANETS_WEB_TOOLS}/.bin/google-closure-compiler")
else()
  message(WARNING "PLANETS_WEB_TOOLS is not set: the page is built unshrunk (make web sets it)")
endif()

# The page in a folder of its own, page/, which holds the page and nothing else, to be served or
# copied to any static host as it is: the program, the page around it, and the sample it opens
# on.
set(PLANETS_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
set_target_properties(planets PROPERTIES LINK_DEPENDS ${web_glut}
                      RUNTIME_OUTPUT_DIRECTORY ${PLANETS_PAGE_DIR})
include(cmake/page_files.cmake)
set(page_scripts)
foreach(module IN LISTS PLANETS_PAGE_MODULES PLANETS_PAGE_VIEWS PLANETS_PAGE_ENTRIES)
  list(APPEND page_scripts ${module}.js)
endforeach()
list(TRANSFORM page_scripts PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE page_script_paths)
set(page_source ${PROJECT_BINARY_DIR}/page-source)
set(page_files)
# Each of the folder's files from its source, shrunk (or copied when there are no tools).
function(planets_page_file file source)
  set(out ${PLANETS_PAGE_DIR}/${file})
  if(NOT PLANETS_WEB_TOOLS)
    set(shrink ${CMAKE_COMMAND} -E copy ${source} ${out})
  elseif(file MATCHES "\\.html$")
    # Comments and the indentation out, and the scripts and styles inside minified; a run of
    # white space keeps one space, so the text reads the same.
    set(shrink ${NODE_EXECUTABLE} ${PLANETS_WEB_TOOLS}/html-minifier-terser/cli.js
        --collapse-whitespace --conservative-collapse --remove-comments --minify-css true
        --minify-js true -o ${out} ${source})
  else()
    set(shrink ${NODE_EXECUTABLE} ${PLANETS_WEB_TOOLS}/terser/bin/terser
        ${source} --module --compress --mangle -o ${out})
  endif()
  add_custom_command(OUTPUT ${out} COMMAND ${shrink} DEPENDS ${source} VERBATIM)
  set(page_files ${page_files} ${out} PARENT_SCOPE)
endfunction()
if(PLANETS_WEB_TOOLS)
  # The page's modules bundled with rollup: page.js with all that it imports, as one module, and
  # frame.js likewise, as a plain script inside program.html. A visitor's browser then asks for
  # two scripts, not twenty, and each run's frame for no script of the page's.
  set(rollup ${NODE_EXECUTABLE} ${PLANETS_WEB_TOOLS}/rollup/dist/bin/rollup)
  add_custom_command(OUTPUT ${page_source}/page.js
    COMMAND ${rollup} ${PROJECT_SOURCE_DIR}/web/page.js --format es --file ${page_source}/page.js
            --silent
    DEPENDS ${page_script_paths} VERBATIM)
  add_custom_command(OUTPUT ${page_source}/frame.js
    COMMAND ${rollup} ${PROJECT_SOURCE_DIR}/web/frame.js --format iife
            --file ${page_source}/frame.js --silent
    DEPENDS ${page_script_paths} VERBATIM)
  add_custom_command(OUTPUT ${page_source}/program.html
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/program.html
            -DSCRIPT=${page_source}/frame.js -DNAME=frame.js -DOUT=${page_source}/program.html
            -P ${PROJECT_SOURCE_DIR}/cmake/inline_script.cmake
    DEPENDS web/program.html ${page_source}/frame.js cmake/inline_script.cmake VERBATIM)
  set(preloaded "")
  set(page_sources ${PLANETS_PAGE_FOLDER})
  list(REMOVE_ITEM page_sources ${PLANETS_PAGE_BUILT})
  planets_page_file(page.js ${page_source}/page.js)
  planets_page_file(program.html ${page_source}/program.html)
else()
  # Without rollup, the modules as they are: the page works the same, from more files.
  set(preloaded ${PLANETS_PAGE_MODULES} ${PLANETS_PAGE_VIEWS})
  list(JOIN preloaded "," preloaded)
  set(page_sources ${PLANETS_PAGE_DOCUMENTS} ${page_scripts})
  foreach(file IN LISTS page_scripts ITEMS program.html)
    planets_page_file(${file} ${PROJECT_SOURCE_DIR}/web/${file})
  endforeach()
endif()
# index.html with a preload for each module that is a file of its own, written before it is
# shrunk.
add_custom_command(OUTPUT ${page_source}/index.html
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/index.html
          -DOUT=${page_source}/index.html "-DMODULES=${preloaded}"
          -P ${PROJECT_SOURCE_DIR}/cmake/preloads.cmake
  DEPENDS web/index.html cmake/preloads.cmake cmake/page_files.cmake VERBATIM)
planets_page_file(index.html ${page_source}/index.html)
configure_file(planets.txt ${PLANETS_PAGE_DIR}/planets.txt COPYONLY)
# The desktop icon, as the page's, and as the installed page's in the manifest.
configure_file(packaging/planets.svg ${PLANETS_PAGE_DIR}/planets.svg COPYONLY)
# And drawn as PNGs, for the launchers and home screens that take no SVG: the icon at 192 px,
# the maskable one at 512 px, and the maskable one at 180 px as a phone's home screen takes it
# (apple-touch-icon), its colours counted down to 256.
find_program(RSVG_CONVERT rsvg-convert REQUIRED) # Debian: librsvg2-bin
find_program(PNGQUANT pngquant REQUIRED)
set(maskable_svg ${page_source}/planets-maskable.svg)
add_custom_command(OUTPUT ${maskable_svg}
  COMMAND ${CMAKE_COMMAND} -DSVG=${PROJECT_SOURCE_DIR}/packaging/planets.svg -DOUT=${maskable_svg}
          -P ${PROJECT_SOURCE_DIR}/cmake/maskable_icon.cmake
  DEPENDS packaging/planets.svg cmake/maskable_icon.cmake VERBATIM)
foreach(icon "planets-192.png|192|${PROJECT_SOURCE_DIR}/packaging/planets.svg"
             "planets-maskable.png|512|${maskable_svg}" "apple-touch-icon.png|180|${maskable_svg}")
  string(REPLACE "|" ";" icon "${icon}")
  list(GET icon 0 name)
  list(GET icon 1 size)
  list(GET icon 2 svg)
  add_custom_command(OUTPUT ${PLANETS_PAGE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_source} ${PLANETS_PAGE_DIR}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${page_source}/${name} ${svg}
    COMMAND ${PNGQUANT} --force --speed 1 --strip --output ${PLANETS_PAGE_DIR}/${name} 256
            ${page_source}/${name}
    DEPENDS ${svg} VERBATIM)
  list(APPEND page_files ${PLANETS_PAGE_DIR}/${name})
endforeach()
configure_file(web/manifest.webmanifest ${PLANETS_PAGE_DIR}/manifest.webmanifest COPYONLY)
# The service worker keeps every other file of the folder, and is new whenever one of them is.
set(kept ${page_sources} ${PLANETS_PAGE_BUILT})
list(REMOVE_ITEM kept sw.js)
list(JOIN kept "," kept_names)
list(TRANSFORM kept PREPEND ${PLANETS_PAGE_DIR}/)
set(service_worker ${PLANETS_PAGE_DIR}/sw.js)
add_custom_command(OUTPUT ${service_worker}
  COMMAND ${CMAKE_COMMAND} -DDIR=${PLANETS_PAGE_DIR} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
          -DOUT=${service_worker} -DFILES=${kept_names}
          -P ${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake
  DEPENDS ${kept} planets web/sw.js cmake/service_worker.cmake VERBATIM)
add_custom_target(page ALL DEPENDS ${page_files} ${service_worker})
