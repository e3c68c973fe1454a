# Cross-builds for 64-bit ARM Linux (Raspberry Pi OS, Apple silicon's CPU) with Debian's
# cross compiler, and runs what it builds under QEMU's user-mode emulator: make test-arm64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers and libraries for that target only: the cross compiler's, and those built or staged
# for it into the prefixes of CMAKE_PREFIX_PATH (GoogleTest, fast_float).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked static, so QEMU needs no ARM system libraries to run the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(PLANETS_QEMU qemu-aarch64)
if(PLANETS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLANETS_QEMU})
endif()
