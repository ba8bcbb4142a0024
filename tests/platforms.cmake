# The platforms whose programs the end-to-end suites run, as
# cmake/platforms.txt describes them: each call of torvex_platform below
# registers every program's suite against one platform's programs.  A test
# is named by its platform, after the program's name for every program but
# torvex: `arm64.EndToEnd...`, `bcl2na.arm64.Bcl2na...`.  Included by
# tests/CMakeLists.txt in a host build, with `any_script` (the flags for
# names in any script, and the terminal) and `wine_exec` set.

# The platforms tested from this build, besides its own: each one's build
# folder, build-NAME, made by the preset NAME, in TORVEX_BUILDS.  The
# preset `all` names the source folder, where every preset builds.
set(TORVEX_BUILDS "" CACHE PATH
    "The folder of the other platforms' build folders (build-NAME); empty, none tested")
set(TORVEX_TESTED_PLATFORMS "" CACHE STRING
    "The platforms of TORVEX_BUILDS to test (names of cmake/platforms.txt); empty, every one")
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

# Returns in `flags` the suite's flags for platform `name`: its rules and
# the flags of its description, with @any_script and @dos_rules_reference
# given; `prefix`, the emulator's, follows them where it is given.
function(platform_flags flags name prefix)
  set(result --rules=${platform_${name}_rules})
  foreach(flag IN LISTS platform_${name}_flags)
    if(flag STREQUAL "@any_script")
      list(APPEND result ${any_script})
    elseif(flag STREQUAL "@dos_rules_reference")
      # The DOS program must convert random lists as the DOS rules' host
      # build does, where that is built too.
      if(dos_rules_folder)
        list(APPEND result --dos-rules-reference=${dos_rules_folder}/torvex)
      endif()
    else()
      list(APPEND result ${flag})
    endif()
  endforeach()
  if(prefix)
    list(APPEND result "--prefix=${prefix}")
  endif()
  set(${flags} ${result} PARENT_SCOPE)
endfunction()

# This build's program, as its own platform.
platform_flags(own_flags ${TORVEX_PLATFORM} "")
torvex_platform(${TORVEX_PLATFORM} ${PROJECT_BINARY_DIR} FLAGS ${own_flags})

# Under valgrind, failing any run that errs or leaks.
if(TORVEX_VALGRIND)
  find_program(VALGRIND valgrind REQUIRED)
  platform_flags(valgrind_flags ${TORVEX_PLATFORM}
    "${VALGRIND} -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect")
  torvex_platform(valgrind.${TORVEX_PLATFORM} ${PROJECT_BINARY_DIR} FLAGS ${valgrind_flags})
endif()

# Windows under Wine, whose console ends lines in CR LF and whose paths are
# blind to case; a Russian Windows, whose ANSI and OEM code pages differ and
# hold Cyrillic but not CJK, and whose cmd runs the batch files of the texts
# and changes the console's code page.
function(windows_suites name folder)
  platform_flags(flags ${name} ${wine_exec})
  torvex_platform(${name} ${folder} SUFFIX .exe FLAGS ${flags}
    PROPERTIES ENVIRONMENT TORVEX_WINE_LOCALE=ru_RU.UTF-8 FIXTURES_REQUIRED wine_prefix)
  # Wine makes its prefix at its first run, which must end before the
  # others start, and which the Windows 98 and volume tests copy: the
  # program without arguments, which shows its usage (16).
  add_test(NAME ${name}.wine_prefix
           COMMAND sh -c "\"$1\" \"$2\" >/dev/null; [ $? = 16 ]" sh
                   ${wine_exec} ${folder}/torvex.exe)
  set_tests_properties(${name}.wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix
                       ENVIRONMENT TORVEX_WINE_LOCALE=ru_RU.UTF-8)
  foreach(program ${torvex_programs})
    # Windows 98, which has the Unicode file and console functions only to fail.
    add_test(NAME ${${program}_test_prefix}windows98.needs_windows_nt
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows98_test ${folder}/${program}.exe)
    set_tests_properties(${${program}_test_prefix}windows98.needs_windows_nt
                         PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endforeach()
  # Two drives of two volumes, whose files share a file index, and two of one.
  add_test(NAME windows_volumes.one_index_on_two_volumes
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_volumes_test ${folder}/torvex.exe)
  set_tests_properties(windows_volumes.one_index_on_two_volumes
                       PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()

# The DOS programs in DOSBox, started without its splash screen, as the
# platform's processor: it sees the test's folder as drive D:, on a disk of
# its own where the free room is set; its shell runs batch files; its
# clock, the DOS version and the memory left for the program can be set.
function(dosbox_suites name folder)
  add_library(dosbox_no_splash MODULE dosbox_no_splash.cc)
  target_link_libraries(dosbox_no_splash PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(end_to_end dosbox_no_splash)
  set(no_splash TORVEX_DOSBOX_PRELOAD=$<TARGET_FILE:dosbox_no_splash>)
  set(dosbox ${CMAKE_CURRENT_SOURCE_DIR}/dosbox_exec -cpu ${platform_${name}_cpus})
  list(JOIN dosbox " " dosbox_prefix)
  platform_flags(flags ${name} "${dosbox_prefix}")
  torvex_platform(${name} ${folder} SUFFIX .exe FLAGS ${flags}
    PROPERTIES ENVIRONMENT ${no_splash})
  # The cases that meet DOS's calls once more, with DOS reporting 3.30 in
  # place of DOSBox's own 5.00: the programs are for DOS 3.0 and later.
  torvex_platform(${name}330 ${folder} SUFFIX .exe FLAGS ${flags} --dos-version=3.30
    FILTER "Program.TheInputIsNeverTakenAsTheOutput:Program.AReadOnly*:Program.AFullDrive*:Program.AReadError*:EndToEnd.ABatchFile*:EndToEnd.DosReportsTheVersionAsked:Recipe.TheDosBatchFile*:Bcl2na.AReadError*"
    PROPERTIES ENVIRONMENT ${no_splash}
      ENVIRONMENT_MODIFICATION TORVEX_DOSBOX_VERSION=set:3.30)
  # The DOS layer's own test (tests/dos_layer_test.cc), its scratch file in
  # this folder: its status 0, no check failed, and some ran.
  add_test(NAME ${name}.dos_layer
           COMMAND ${dosbox} ${folder}/dos_layer_test.exe ONE TWO
                   ${CMAKE_CURRENT_BINARY_DIR}/LAYER.TMP)
  set_tests_properties(${name}.dos_layer PROPERTIES
    ENVIRONMENT "${no_splash};TZ=CET-1CEST,M3.5.0,M10.5.0/3"
    FAIL_REGULAR_EXPRESSION "FAILED|(^|[^0-9])0 passed")
endfunction()

# The platforms whose programs need an emulator here are tested from this
# build; the others test themselves in their own.
set(tested)
if(TORVEX_BUILDS)
  set(tested ${TORVEX_TESTED_PLATFORMS})
  if(NOT tested)
    set(tested ${torvex_platforms})
  endif()
  list(REMOVE_ITEM tested ${TORVEX_PLATFORM})
  foreach(name IN LISTS tested)
    if(NOT name IN_LIST torvex_platforms)
      message(FATAL_ERROR "TORVEX_TESTED_PLATFORMS names ${name}, which cmake/platforms.txt does not describe")
    endif()
  endforeach()
endif()
set(dos_rules_folder)
if("dos-rules" IN_LIST tested)
  set(dos_rules_folder ${TORVEX_BUILDS}/build-dos-rules)
endif()
foreach(name IN LISTS tested)
  set(folder ${TORVEX_BUILDS}/build-${name})
  set(emulator ${platform_${name}_emulator})
  if(emulator MATCHES "^qemu-")
    # The static Linux programs under QEMU's user-mode emulator, as each
    # of the oldest processors that their packages serve, each its own
    # prefix where there are several.
    find_program(QEMU_${name} ${emulator} REQUIRED)
    set(cpus ${platform_${name}_cpus})
    list(LENGTH cpus cpu_count)
    if(cpu_count EQUAL 0)
      platform_flags(flags ${name} "${QEMU_${name}}")
      torvex_platform(${name} ${folder} FLAGS ${flags})
    endif()
    foreach(cpu IN LISTS cpus)
      set(prefix ${name})
      if(cpu_count GREATER 1)
        set(prefix ${cpu})
      endif()
      platform_flags(flags ${name} "${QEMU_${name}} -cpu ${cpu}")
      torvex_platform(${prefix} ${folder} FLAGS ${flags})
    endforeach()
  elseif(emulator STREQUAL "wine")
    windows_suites(${name} ${folder})
  elseif(emulator STREQUAL "dosbox" AND TORVEX_DOSBOX)
    dosbox_suites(${name} ${folder})
  endif()
endforeach()
