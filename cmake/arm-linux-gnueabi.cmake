# Cross-builds for every 32-bit ARM board with Debian's armel compiler: an
# ARMv5TE program (no floating point, static, so no ABI of its system to
# meet), packaged both for armel (ARMv5TE plug computers and NAS boxes) and
# for armhf (a Raspberry Pi Zero or 1, whose ARMv6 armhf's own compiler
# leaves behind, and the ARMv7 and later boards).
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
set(cross_triplet arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(cross_qemu qemu-arm-static)
set(cross_oldest_cpu arm926)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armel)
set(torvex_also_architectures armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
