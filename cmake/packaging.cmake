# What a person installs beside the program, and the packages made of it (make package): one
# set of install rules for cmake --install, the Debian package and the Windows zip.
set(PLANETS_APP_ID io.github.planets.Planets) # the desktop entry's, the icon's and AppStream's
set(PLANETS_SAMPLE_DIR ${CMAKE_INSTALL_FULL_DATADIR}/planets)

# The figures that the packages' texts quote, read from the code that sets them, so that the two
# cannot drift apart: configuring stops if the code no longer reads so.
function(planets_code_figure var file regex)
  set(path ${PROJECT_SOURCE_DIR}/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(STRINGS ${path} lines REGEX "${regex}")
  if(NOT lines MATCHES "${regex}")
    message(FATAL_ERROR "${file} has no line matching '${regex}', the figure ${var}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
planets_code_figure(PLANETS_WINDOW_WIDTH src/app/startup.cpp "glutInitWindowSize\\(([0-9]+), ")
planets_code_figure(PLANETS_WINDOW_HEIGHT src/app/startup.cpp "glutInitWindowSize\\([0-9]+, ([0-9]+)\\)")
planets_code_figure(PLANETS_BELT_SIZE src/scene/belt.h "beltSize = ([0-9]+)")
planets_code_figure(PLANETS_BELT_INNER src/scene/belt.cpp "innerRadius = ([0-9]+)")
planets_code_figure(belt_width src/scene/belt.cpp " width = ([0-9]+)")
math(EXPR PLANETS_BELT_OUTER "${PLANETS_BELT_INNER} + ${belt_width}")
planets_code_figure(PLANETS_VIEW_HALF_SIZE src/render/projection.h "viewHalfSize = ([0-9]+)\\.0f")

# The one paragraph that says what the program is: the Debian package's description, AppStream's,
# the manual page's and the zip's README take it as it stands.
set(description_file ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description_file})
file(READ ${description_file} PLANETS_DESCRIPTION)
string(CONFIGURE "${PLANETS_DESCRIPTION}" PLANETS_DESCRIPTION @ONLY)
string(STRIP "${PLANETS_DESCRIPTION}" PLANETS_DESCRIPTION)

if(WIN32)
  # A folder to unpack and run from: planets.exe beside the sample it reads, as Explorer starts
  # a program in its own folder.
  install(TARGETS planets RUNTIME DESTINATION .)
  install(FILES planets.txt DESTINATION .)
  # The README of those who run it, not of those who build it, with Windows's line ends
  # throughout: configure_file would leave the paragraphs it puts in with their LF.
  set(readme_template ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme_template})
  file(READ ${readme_template} readme)
  string(CONFIGURE "${readme}" readme @ONLY)
  file(CONFIGURE OUTPUT README.txt CONTENT "${readme}" NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  # The licences of what the static build links or compiles in (freeglut, the mingw-w64 runtime
  # and winpthreads, GCC's runtime, fast_float), as NAME=FILE pairs: scripts/package.sh names
  # them.
  set(PLANETS_LINKED_LICENCES "" CACHE STRING "Licence texts of the libraries linked in, NAME=FILE;...")
  foreach(pair IN LISTS PLANETS_LINKED_LICENCES)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${pair}")
    if(NOT matched)
      message(FATAL_ERROR "PLANETS_LINKED_LICENCES: '${pair}' is not NAME=FILE")
    endif()
    install(FILES ${CMAKE_MATCH_2} DESTINATION licences RENAME ${CMAKE_MATCH_1}.txt)
  endforeach()
else()
  install(TARGETS planets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES planets.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/planets)

  # The desktop's own: a menu entry that starts the program beside the sample, its icon, what
  # software centres show, and the manual page.
  set(packaging ${PROJECT_SOURCE_DIR}/packaging)
  set(generated ${PROJECT_BINARY_DIR}/packaging)
  configure_file(${packaging}/planets.desktop.in ${generated}/${PLANETS_APP_ID}.desktop @ONLY)
  configure_file(${packaging}/planets.metainfo.xml.in ${generated}/${PLANETS_APP_ID}.metainfo.xml
                 @ONLY)
  configure_file(${packaging}/planets.1 ${generated}/planets.1 @ONLY)
  configure_file(${packaging}/changelog ${generated}/changelog COPYONLY)
  # Compressed as Debian's policy asks: best, and with no name or time in the header, so the
  # same sources give the same bytes.
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT ${generated}/planets.1.gz ${generated}/changelog.gz
                     COMMAND ${GZIP} -9nkf planets.1 changelog
                     DEPENDS ${generated}/planets.1 ${generated}/changelog
                     WORKING_DIRECTORY ${generated} VERBATIM)
  add_custom_target(compressed_docs ALL DEPENDS ${generated}/planets.1.gz ${generated}/changelog.gz)

  install(FILES ${generated}/${PLANETS_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${generated}/${PLANETS_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${packaging}/planets.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${PLANETS_APP_ID}.svg)
  install(FILES ${generated}/planets.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${packaging}/copyright ${generated}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME planets)
set(CPACK_PACKAGE_VENDOR "The planets authors")
set(CPACK_PACKAGE_CONTACT "The planets authors <maintainers@users.noreply.c-seed-04c39766.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flat planetary system on Kepler orbits")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME planets-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  # Where the install rules put things is where the package puts them, so that the paths
  # written into the installed files (the desktop entry's Path) hold.
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PLANETS_DESCRIPTION}\n\n"
      "A sample system comes with it, and the menu entry starts the program on it.")
endif()
include(CPack)
