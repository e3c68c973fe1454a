# planets.exe's icon as Windows finds it: the program's one icon group (the first, which Explorer
# shows) is named GLUT_ICON (which freeglut gives its windows), and holds every size drawn.
#   cmake -DEXE=... -DWRESTOOL=... -DICOTOOL=... -DSCRATCH=... -P icon_resource_check.cmake
execute_process(COMMAND ${WRESTOOL} --list --type=14 ${EXE} OUTPUT_VARIABLE groups
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT groups MATCHES "^--type=14 --name='GLUT_ICON' [^\n]*\n$")
  message(FATAL_ERROR "${EXE}: the icon groups are not GLUT_ICON alone:\n${groups}")
endif()
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${WRESTOOL} --extract --type=14 --name=GLUT_ICON
                        --output=${SCRATCH}/planets.ico ${EXE} RESULT_VARIABLE status)
execute_process(COMMAND ${ICOTOOL} --list ${SCRATCH}/planets.ico OUTPUT_VARIABLE pictures
                RESULT_VARIABLE listed)
if(NOT status EQUAL 0 OR NOT listed EQUAL 0)
  message(FATAL_ERROR "${EXE}: GLUT_ICON cannot be read back")
endif()
string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+" pictures "${pictures}")
string(REGEX REPLACE "--width=([0-9]+) --height=([0-9]+)" "\\1x\\2" sizes "${pictures}")
if(NOT sizes STREQUAL "16x16;32x32;48x48;64x64;256x256")
  message(FATAL_ERROR "${EXE}: GLUT_ICON holds ${sizes}, not 16, 32, 48, 64 and 256 square")
endif()
