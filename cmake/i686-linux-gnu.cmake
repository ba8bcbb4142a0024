# Cross-builds the 32-bit x86 program, Debian's i386: i686 and later, such
# as an Atom netbook.  ctest runs the tests under QEMU's user-mode emulator
# as a Pentium III, which has no SSE2: the program must find that out and
# take the portable scans.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(cross_triplet i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_qemu qemu-i386-static)
set(cross_oldest_cpu pentium3)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
