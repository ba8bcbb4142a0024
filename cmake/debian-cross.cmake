# The common part of the cross-builds with Debian's cross compilers, for the
# target `cross_triplet`, whose programs QEMU's `cross_qemu` runs, as the
# processor `cross_oldest_cpu` where a package names one (a toolchain file
# sets them and includes this one).
# The programs are static, so that QEMU's user-mode emulator, through which
# ctest runs the tests, needs no C library of the target to load them, and
# so that a package runs whatever the version of its system's C library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest runs the tests as the oldest processor that the package serves;
# -DTORVEX_QEMU_CPU=NAME runs them as another.
set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu})
if(DEFINED cross_oldest_cpu)
  set(TORVEX_QEMU_CPU ${cross_oldest_cpu} CACHE STRING "The processor that QEMU runs the tests as")
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${TORVEX_QEMU_CPU})
endif()
