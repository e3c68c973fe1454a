# Cross-builds for 64-bit Windows with mingw-w64, and runs what it builds under Wine:
# make test-windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The posix thread model: Debian's default win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers and libraries for Windows only: mingw-w64's, and those built for this target into the
# prefixes of CMAKE_PREFIX_PATH (GoogleTest, freeglut, fast_float). None of the host's Linux packages, nor
# their pkg-config files, which would name the host's freeglut.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(TRANSFORM CMAKE_PREFIX_PATH APPEND /lib/pkgconfig OUTPUT_VARIABLE pkg_config_dirs)
string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")

# The runtime linked in, so the programs need no DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine, whose loader scripts/test-windows.sh finds and names:
# -DPLANETS_WINE=LOADER.
if(PLANETS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLANETS_WINE})
endif()
