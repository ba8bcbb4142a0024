# Cross-builds the 32-bit Windows console program with Debian's MinGW-w64
# for the platform's triplet (cmake/platforms.txt).  The program takes the
# Windows-threads flavour, whose runtime asks KERNEL32 for nothing that XP
# lacks.  GoogleTest takes std::mutex, which only the POSIX-threads flavour
# has, so the Windows unit tests are built apart (preset windows-tests,
# -DTORVEX_MINGW_THREADS=posix).
set(TORVEX_MINGW_THREADS win32 CACHE STRING
    "MinGW-w64's threads flavour: win32 (the program) or posix (the tests)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORVEX_MINGW_THREADS)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER ${platform_triplet}-gcc-${TORVEX_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${platform_triplet}-g++-${TORVEX_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${platform_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${platform_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL beyond Windows' own: the C++ and GCC runtimes are linked in.
# No build time in the program: two builds of one source give one EXE.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
# The program's code for the Pentium (MinGW-w64's default is the Pentium
# Pro), tuned for today's processors.  The runtime comes built for the
# Pentium Pro: the programs take in only those of its parts that hold no
# Pentium Pro instruction, as tests/check_windows_processor checks.
set(CMAKE_C_FLAGS_INIT "-march=pentium -mtune=generic")
set(CMAKE_CXX_FLAGS_INIT "-march=pentium -mtune=generic")

# ctest runs the cross-built test programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine_exec)
