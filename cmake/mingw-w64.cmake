# Cross-builds for 64-bit Windows with mingw-w64, and runs what it builds under Wine:
# make test-windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The posix thread model: Debian's default win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# GoogleTest is built for this toolchain into the build tree, outside that root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The runtime linked in, so the tests need no DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 puts its loader outside PATH.
find_program(PLANETS_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(PLANETS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLANETS_WINE})
endif()
