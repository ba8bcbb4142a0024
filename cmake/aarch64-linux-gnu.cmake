# Cross-builds for 64-bit ARM, Debian's arm64: a Raspberry Pi 3 (Cortex-A53)
# or later on a 64-bit system, and other arm64 boards.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(cross_triplet aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_qemu qemu-aarch64-static)
set(cross_oldest_cpu cortex-a53)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
