# Installs the build tree into a scratch prefix and checks that everything lands where the README,
# the desktop and man look for it: the program and the sample planets.txt; elsewhere than Windows
# also the desktop entry, whose icon and class are the installed icon's and the window's, and
# whose working folder, under the prefix the build was configured for (INSTALL_PREFIX), is where
# the sample is; the AppStream file, the icon and the manual page.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSAMPLE=... [-DAPP_ID=... -DWM_CLASS=...
#         -DINSTALL_PREFIX=...] -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

function(expect_installed path)
  if(NOT EXISTS ${PREFIX}/${path} OR IS_DIRECTORY ${PREFIX}/${path})
    file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
    string(REPLACE ";" "\n  " installed "${installed}")
    message(FATAL_ERROR "nothing installed as ${path}; installed:\n  ${installed}")
  endif()
endfunction()

# Windows: one folder, the program beside the sample. Elsewhere: bin and share/planets.
if(EXISTS ${PREFIX}/planets.exe)
  set(sample ${PREFIX}/planets.txt)
else()
  expect_installed(bin/planets)
  set(sample ${PREFIX}/share/planets/planets.txt)
  # As the freedesktop specifications name them: the entry and the AppStream file after the
  # application's id, the icon after the name the entry gives.
  set(desktop share/applications/${APP_ID}.desktop)
  expect_installed(${desktop})
  expect_installed(share/metainfo/${APP_ID}.metainfo.xml)
  expect_installed(share/man/man1/planets.1.gz)
  file(STRINGS ${PREFIX}/${desktop} icon REGEX "^Icon=")
  string(REGEX REPLACE "^Icon=" "" icon "${icon}")
  expect_installed(share/icons/hicolor/scalable/apps/${icon}.svg)
  file(STRINGS ${PREFIX}/${desktop} wm_class REGEX "^StartupWMClass=")
  if(NOT wm_class STREQUAL "StartupWMClass=${WM_CLASS}")
    message(FATAL_ERROR "${desktop} says ${wm_class}; the window's class is ${WM_CLASS}")
  endif()
  # The menu starts the program in Path=, where it reads planets.txt.
  file(STRINGS ${PREFIX}/${desktop} path REGEX "^Path=")
  string(REGEX REPLACE "^Path=" "" path "${path}")
  string(FIND "${path}/" "${INSTALL_PREFIX}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${desktop}'s Path=${path} is outside the prefix ${INSTALL_PREFIX}")
  endif()
  string(LENGTH "${INSTALL_PREFIX}/" prefix_length)
  string(SUBSTRING "${path}/" ${prefix_length} -1 below)
  if(NOT EXISTS ${PREFIX}/${below}planets.txt)
    message(FATAL_ERROR "${desktop}'s Path=${path} holds no planets.txt once installed")
  endif()
endif()
file(READ ${sample} installed)
file(READ ${SAMPLE} bundled)
if(NOT installed STREQUAL bundled)
  message(FATAL_ERROR "${sample} is not the bundled sample")
endif()
file(REMOVE_RECURSE ${PREFIX})
