# Cross-builds a platform of cmake/platforms.txt with Debian's cross
# compiler for its triplet; QEMU's user-mode emulator runs its programs.
# The programs are static, so that the emulator needs no C library of the
# target to load them, and so that a package runs whatever the version of
# its system's C library.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${platform_triplet})
set(CMAKE_C_COMPILER ${platform_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${platform_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${platform_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest runs the unit tests as the platform's first processor;
# -DTORVEX_QEMU_CPU=NAME runs them as another.
set(CMAKE_CROSSCOMPILING_EMULATOR ${platform_emulator})
if(platform_cpus)
  list(GET platform_cpus 0 oldest_cpu)
  set(TORVEX_QEMU_CPU ${oldest_cpu} CACHE STRING "The processor that QEMU runs the tests as")
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${TORVEX_QEMU_CPU})
endif()
