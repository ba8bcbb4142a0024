# The platforms whose programs the end-to-end suites run: each call of
# torvex_platform below registers every program's suite against one
# platform's programs.  A test is named by its platform, after the program's
# name for every program but torvex: `arm64.EndToEnd...`,
# `bcl2na.arm64.Bcl2na...`.  Included by tests/CMakeLists.txt in a host
# build, with `any_script` (the flags for names in any script, and the
# terminal), `wine_exec` and the folders below set.

# The build folder of each platform that is tested from this build, made
# by the preset of the same name; empty, not tested.  The preset `all`
# names every one.
set(TORVEX_DOS_RULES_BUILD "" CACHE PATH
    "A host build with the DOS rules (preset dos), whose torvex the DOS program must convert random lists as")
set(TORVEX_DOS16_BUILD "" CACHE PATH
    "The DOS programs' build folder (preset dos16), to test in DOSBox")
set(TORVEX_ARM64_BUILD "" CACHE PATH
    "The arm64 programs' build folder (preset arm64), to test under QEMU")
set(TORVEX_ARM_BUILD "" CACHE PATH
    "The 32-bit ARM programs' build folder (preset arm), to test under QEMU")
set(TORVEX_I686_BUILD "" CACHE PATH
    "The 32-bit x86 programs' build folder (preset i686), to test under QEMU")
set(TORVEX_S390X_HOST_BUILD "" CACHE PATH
    "The big-endian programs' build folder (preset s390x-host), to test under QEMU")
set(TORVEX_S390X_DOS_BUILD "" CACHE PATH
    "The big-endian programs with the DOS rules (preset s390x-dos), to test under QEMU")
option(TORVEX_DOSBOX "Test the DOS programs in DOSBox" ON)
option(TORVEX_VALGRIND "Also run the end-to-end suites under valgrind" OFF)

# The cases that read files past 2 GiB and 4 GiB, which take up to a
# minute each under an emulator or Wine: ctest starts them first, so that
# none is left to run alone at the end, and the fast test preset leaves
# them out by their label.  Each case has its own folder (and disk images),
# so that only Wine's first run, which makes its prefix, must run alone.
set(large_cases "LargeFiles.*:PastFourGiB.*")

# Registers the suite of each program against the programs in `folder`
# (named `program` and SUFFIX; the suite is also given the others, as
# --NAME=PATH) under the test prefix `platform.`, run with
# FLAGS, the suite's flags that say what the platform is like. PROPERTIES
# are the tests' properties; FILTER, the one set of cases to run, as
# GoogleTest's --gtest_filter names them.
function(torvex_platform platform folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SUFFIX;FILTER" "FLAGS;PROPERTIES")
  if(folder STREQUAL "")
    return()
  endif()
  if(NOT folder STREQUAL PROJECT_BINARY_DIR AND NOT EXISTS ${folder}/CMakeCache.txt)
    message(FATAL_ERROR "The ${platform} programs are to be tested from ${folder}, "
                        "which is no build folder: configure it with its preset.")
  endif()
  foreach(program ${torvex_programs})
    # The platform's other programs too, for the cases that run them.
    set(args --program=${folder}/${program}${arg_SUFFIX})
    foreach(other ${torvex_programs})
      if(NOT other STREQUAL program)
        list(APPEND args --${other}=${folder}/${other}${arg_SUFFIX})
      endif()
    endforeach()
    if(arg_FILTER)
      set(parts "${arg_FILTER}")
    else()
      set(parts "-${large_cases}" "${large_cases}")
    endif()
    foreach(filter IN LISTS parts)
      set(properties ${arg_PROPERTIES})
      if(filter STREQUAL large_cases)
        list(APPEND properties COST 1000 LABELS large_files)
      endif()
      gtest_discover_tests(${${program}_suite}
        EXTRA_ARGS ${args} ${arg_FLAGS}
        TEST_FILTER "${filter}"
        PROPERTIES ${properties}
        TEST_PREFIX ${${program}_test_prefix}${platform}.)
    endforeach()
  endforeach()
endfunction()

# The program of this build, and its rules: `host.` or `dos.`.
torvex_platform(${torvex_rules} ${PROJECT_BINARY_DIR}
  FLAGS --rules=${torvex_rules} ${rules_text} ${any_script} --large-files)

# Under valgrind, failing any run that errs or leaks.
if(TORVEX_VALGRIND)
  find_program(VALGRIND valgrind REQUIRED)
  torvex_platform(valgrind.${torvex_rules} ${PROJECT_BINARY_DIR}
    FLAGS --rules=${torvex_rules} ${rules_text} ${any_script}
      "--prefix=${VALGRIND} -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect")
endif()

# Windows under Wine, whose console ends lines in CR LF and whose paths are
# blind to case; a Russian Windows, whose ANSI and OEM code pages differ and
# hold Cyrillic but not CJK, and whose cmd runs the batch files of the texts
# and changes the console's code page.
torvex_platform(windows "${TORVEX_WINDOWS_BUILD}" SUFFIX .exe
  FLAGS --rules=host --console-crlf --text-crlf --windows-paths --large-files
    --prefix=${wine_exec} ${any_script} --ansi=CP1251 --oem=CP866 --windows-shell
  PROPERTIES ENVIRONMENT TORVEX_WINE_LOCALE=ru_RU.UTF-8 FIXTURES_REQUIRED wine_prefix)
if(TORVEX_WINDOWS_BUILD)
  # Wine makes its prefix at its first run, which must end before the
  # others start, and which the Windows 98 and volume tests copy: the
  # program without arguments, which shows its usage (16).
  add_test(NAME windows.wine_prefix
           COMMAND sh -c "\"$1\" \"$2\" >/dev/null; [ $? = 16 ]" sh
                   ${wine_exec} ${TORVEX_WINDOWS_BUILD}/torvex.exe)
  set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix
                       ENVIRONMENT TORVEX_WINE_LOCALE=ru_RU.UTF-8)
  foreach(program ${torvex_programs})
    # Windows 98, which has the Unicode file and console functions only to fail.
    add_test(NAME ${${program}_test_prefix}windows98.needs_windows_nt
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows98_test
                     ${TORVEX_WINDOWS_BUILD}/${program}.exe)
    set_tests_properties(${${program}_test_prefix}windows98.needs_windows_nt
                         PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endforeach()
  # Two drives of two volumes, whose files share a file index, and two of one.
  add_test(NAME windows_volumes.one_index_on_two_volumes
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_volumes_test
                   ${TORVEX_WINDOWS_BUILD}/torvex.exe)
  set_tests_properties(windows_volumes.one_index_on_two_volumes
                       PROPERTIES FIXTURES_REQUIRED wine_prefix)
endif()

# The DOS programs: random lists converted by them and by a host build with
# the DOS rules.
if(TORVEX_DOS16_BUILD AND TORVEX_DOS_RULES_BUILD)
  set(dos_reference --dos-rules-reference=${TORVEX_DOS_RULES_BUILD}/torvex)
endif()
set(dos_flags --rules=dos --console-crlf --text-crlf --dos-drive ${dos_reference})
# In DOSBox, started without its splash screen, as a 386: it sees the
# test's folder as drive D:, on a disk of its own where the free room is
# set; its shell runs batch files; its clock, the DOS version and the memory
# left for the program can be set.
if(TORVEX_DOSBOX)
  add_library(dosbox_no_splash MODULE dosbox_no_splash.cc)
  target_link_libraries(dosbox_no_splash PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(end_to_end dosbox_no_splash)
  set(dosbox_flags ${dos_flags} --free-room-env=TORVEX_DOSBOX_FREE --batch-files
      --version-env=TORVEX_DOSBOX_VERSION --memory-env=TORVEX_DOSBOX_MEMORY --dos-386
      --clock-env=TORVEX_DOSBOX_CLOCK --prefix=${CMAKE_CURRENT_SOURCE_DIR}/dosbox_exec)
  set(no_splash TORVEX_DOSBOX_PRELOAD=$<TARGET_FILE:dosbox_no_splash>)
  torvex_platform(dos16 "${TORVEX_DOS16_BUILD}" SUFFIX .exe
    FLAGS ${dosbox_flags}
    PROPERTIES ENVIRONMENT ${no_splash})
  # The cases that meet DOS's calls once more, with DOS reporting 3.30 in
  # place of DOSBox's own 5.00: the programs are for DOS 3.0 and later.
  torvex_platform(dos330 "${TORVEX_DOS16_BUILD}" SUFFIX .exe
    FLAGS ${dosbox_flags} --dos-version=3.30
    FILTER "EndToEnd.TheInputIsNeverTakenAsTheOutput:EndToEnd.AReadOnly*:EndToEnd.AFullDrive*:EndToEnd.AReadError*:EndToEnd.ABatchFile*:EndToEnd.DosReportsTheVersionAsked:Recipe.TheDosBatchFile*:Bcl2na.TheInputIsNeverTakenAsTheOutput:Bcl2na.AReadOnly*:Bcl2na.AFullDrive*:Bcl2na.AReadError*"
    PROPERTIES ENVIRONMENT ${no_splash}
      ENVIRONMENT_MODIFICATION TORVEX_DOSBOX_VERSION=set:3.30)
  # The DOS layer's own test (tests/dos_layer_test.cc), its scratch file in
  # this folder: its status 0, no check failed, and some ran.
  if(TORVEX_DOS16_BUILD)
    add_test(NAME dos16.dos_layer
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dosbox_exec
                     ${TORVEX_DOS16_BUILD}/dos_layer_test.exe ONE TWO
                     ${CMAKE_CURRENT_BINARY_DIR}/LAYER.TMP)
    set_tests_properties(dos16.dos_layer PROPERTIES
      ENVIRONMENT "${no_splash};TZ=CET-1CEST,M3.5.0,M10.5.0/3"
      FAIL_REGULAR_EXPRESSION "FAILED|(^|[^0-9])0 passed")
  endif()
endif()

# The static Linux programs under QEMU's user-mode emulator, each as the
# oldest processor that its package serves: a Raspberry Pi 3's Cortex-A53
# for arm64; for the one 32-bit ARM program, in the armel and the armhf
# .deb, the ARM926 (ARMv5TE) of the armel boards and the ARM1176 (ARMv6) of
# a Raspberry Pi Zero or 1; a Pentium III, without SSE2, for i386.  And a
# big-endian machine, IBM Z, which takes the other half of the portable
# scan, with each rule set.
foreach(qemu aarch64 arm i386 s390x)
  find_program(QEMU_${qemu} qemu-${qemu}-static)
endforeach()
torvex_platform(arm64 "${TORVEX_ARM64_BUILD}"
  FLAGS --rules=host --large-files "--prefix=${QEMU_aarch64} -cpu cortex-a53")
torvex_platform(arm926 "${TORVEX_ARM_BUILD}"
  FLAGS --rules=host --large-files "--prefix=${QEMU_arm} -cpu arm926")
torvex_platform(arm1176 "${TORVEX_ARM_BUILD}"
  FLAGS --rules=host --large-files "--prefix=${QEMU_arm} -cpu arm1176")
torvex_platform(i686 "${TORVEX_I686_BUILD}"
  FLAGS --rules=host "--prefix=${QEMU_i386} -cpu pentium3")
torvex_platform(s390x-host "${TORVEX_S390X_HOST_BUILD}"
  FLAGS --rules=host ${any_script} --prefix=${QEMU_s390x})
torvex_platform(s390x-dos "${TORVEX_S390X_DOS_BUILD}"
  FLAGS --rules=dos --text-crlf ${any_script} --prefix=${QEMU_s390x})
