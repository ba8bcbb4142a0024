# Builds the 16-bit DOS program, small memory model, with Open Watcom 1.9 or
# 2.0 (WATCOM set and its binaries on PATH, as its setvars script leaves them):
#   cmake -S . -B build-dos16 -G "Watcom WMake" -DCMAKE_TOOLCHAIN_FILE=cmake/open-watcom-dos16.cmake
#   cmake --build build-dos16
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR I86)
set(CMAKE_C_COMPILER wcl)
set(CMAKE_CXX_COMPILER wcl)

# Small model: 64 KiB of code and 64 KiB for all data and the stack; -zq quiet.
set(CMAKE_CXX_FLAGS_INIT "-ms -zq")
set(CMAKE_C_FLAGS_INIT "-ms -zq")
set(CMAKE_BUILD_TYPE_INIT Release)
