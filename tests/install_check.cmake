# Installs the build tree into a scratch prefix and checks that the program and the sample
# planets.txt land where the README says.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSAMPLE=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
# Windows: one folder, the program beside the sample. Elsewhere: bin and share/planets.
if(EXISTS ${PREFIX}/planets.exe)
  set(sample ${PREFIX}/planets.txt)
elseif(EXISTS ${PREFIX}/bin/planets)
  set(sample ${PREFIX}/share/planets/planets.txt)
else()
  message(FATAL_ERROR "no planets in ${PREFIX}/bin, nor planets.exe in ${PREFIX}")
endif()
file(READ ${sample} installed)
file(READ ${SAMPLE} bundled)
if(NOT installed STREQUAL bundled)
  message(FATAL_ERROR "${sample} is not the bundled sample")
endif()
file(REMOVE_RECURSE ${PREFIX})
