# Cross-builds a 32-bit x86 program for processors without SSE2, on which
# ctest runs the tests under QEMU's user-mode emulator as a Pentium III,
# which has none: the program must find that out and take the portable scans.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(cross_triplet i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static -cpu pentium3)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
