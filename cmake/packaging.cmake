# What a person installs beside the program, and the packages made of it (make package): one
# set of install rules for cmake --install, the Debian package and the Windows zip.
set(PLANETS_APP_ID io.github.planets.Planets) # the desktop entry's, the icon's and AppStream's
set(PLANETS_SAMPLE_DIR ${CMAKE_INSTALL_FULL_DATADIR}/planets)

if(WIN32)
  # A folder to unpack and run from: planets.exe beside the sample it reads, as Explorer starts
  # a program in its own folder.
  install(TARGETS planets RUNTIME DESTINATION .)
  install(FILES planets.txt DESTINATION .)
  install(FILES README.md DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  # The licences of what the static build links in (freeglut, the mingw-w64 runtime and
  # winpthreads, GCC's runtime), as NAME=FILE pairs: scripts/package.sh names them.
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
  configure_file(${packaging}/changelog ${generated}/changelog @ONLY)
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
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Planets animates a flat planetary system in an OpenGL window. The bodies\n"
      "listed in a planets.txt file, and a belt of 200 small grey bodies, move on\n"
      "circles around the centre, each at a speed that falls with its orbit radius\n"
      "as Kepler's third law says. The left mouse button sets them moving, the\n"
      "middle or right button stops them.\n"
      "\n"
      "A sample system comes with it, and the menu entry starts the program on it.")
endif()
include(CPack)
