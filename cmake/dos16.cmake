# Builds the DOS programs with the host's g++ as 16-bit real-mode code for
# a 386 or later (-m16), linked by GNU ld into an MZ executable
# (cmake/dos16.ld) against no C library but the program's own
# (src/*-dos.cc, src/include-dos/).
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
# The compiler checks link no program: a DOS program needs our start-up.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Real mode, 386 instructions and no 387's; one 64 KiB segment for the
# code, the data and the stack.  Arguments in registers: every function the
# programs call is their own.  No loop turned into a call of memcpy, which
# would call itself.
set(torvex_dos16_flags "-m16 -march=i386 -mtune=i386 -mno-80387 -msoft-float -mregparm=3 \
-mpreferred-stack-boundary=2 -ffreestanding -fno-pic -fno-stack-protector \
-fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables \
-fno-unwind-tables -fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections -nostdinc \
-isystem ${CMAKE_CURRENT_LIST_DIR}/../src/include-dos")
set(CMAKE_CXX_FLAGS_INIT "${torvex_dos16_flags}")
# The compiler's own -O3 would come after what an _INIT variable gives.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -static -Wl,--build-id=none,--gc-sections,--no-warn-rwx-segments,-T,${CMAKE_CURRENT_LIST_DIR}/dos16.ld")
set(CMAKE_BUILD_TYPE Release CACHE STRING "The build type")
