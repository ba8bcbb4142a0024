# Builds the 16-bit DOS program, small memory model, with Open Watcom 2.0
# (WATCOM set and its binaries on PATH, as its setvars script leaves them):
#   cmake -S . -B build-dos16 -G "Watcom WMake" -DCMAKE_TOOLCHAIN_FILE=cmake/open-watcom-dos16.cmake
#   cmake --build build-dos16
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR I86)
set(CMAKE_C_COMPILER wcl)
set(CMAKE_CXX_COMPILER wcl)

# Small model: 64 KiB of code and 64 KiB for all data and the stack; 8086
# instructions only, so that it runs on an 8088.
set(CMAKE_CXX_FLAGS_INIT "-ms -0 -zq")
set(CMAKE_C_FLAGS_INIT "-ms -0 -zq")
# The program that ships: optimised, no debug information, no stack checks.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-ox -s -d0 -dNDEBUG")
set(CMAKE_C_FLAGS_RELEASE_INIT "-ox -s -d0 -dNDEBUG")
# The platform files would otherwise choose a Debug build.
set(CMAKE_BUILD_TYPE Release CACHE STRING "The build type")
