# The program built with emscripten for a web page (make web). GL is the program's own layer over
# WebGL (src/render/web_gl.cpp), GLUT emscripten's GLUT over the page's canvas, and
# src/app/web_glut.js supplies what that GLUT lacks. emscripten's own FindOpenGL and FindGLUT are
# not used: the first breaks the compile and defines no OpenGL::GL, the second finds no library.
add_library(planets_gl STATIC ${gl_layer_sources} ${PROJECT_SOURCE_DIR}/src/render/web_gl.cpp)
target_link_libraries(planets_gl PUBLIC planets_logic PRIVATE planets_build_options)

set(web_glut ${PROJECT_SOURCE_DIR}/src/app/web_glut.js)
add_executable(planets src/app/main.cpp src/app/window_names.cpp)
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
  # The page writes the visitor's planets.txt into the program's file system before main.
  -sEXPORTED_RUNTIME_METHODS=FS
)
# The page in a folder of its own, page/, which holds the page and nothing else, to be served or
# copied to any static host as it is: the program, the page around it, and the sample it opens
# on.
set(PLANETS_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
set_target_properties(planets PROPERTIES LINK_DEPENDS ${web_glut}
                      RUNTIME_OUTPUT_DIRECTORY ${PLANETS_PAGE_DIR})
foreach(file index.html program.html page.js files.js lines.js link.js pixels.js runs.js)
  configure_file(web/${file} ${PLANETS_PAGE_DIR}/${file} COPYONLY)
endforeach()
configure_file(planets.txt ${PLANETS_PAGE_DIR}/planets.txt COPYONLY)
# The desktop icon, as the page's.
configure_file(packaging/planets.svg ${PLANETS_PAGE_DIR}/planets.svg COPYONLY)
