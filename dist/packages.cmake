# The packages, one for each kind of build: a .deb of the Linux programs
# with their man pages, the Windows programs' zip and TORVEX.ZIP, the
# FreeDOS package of the DOS programs.  `cmake --build DIR --target packages` makes
# the one that DIR's build gives; tests/run and dist/run both do.

set(TORVEX_CONTACT "" CACHE STRING
    "Who answers for the packages, as: Your Name <you@example.org>")
if(NOT TORVEX_CONTACT STREQUAL "" AND
   NOT TORVEX_CONTACT MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "TORVEX_CONTACT is \"${TORVEX_CONTACT}\"; give it as: Your Name <you@example.org>")
endif()

# The time that every package carries: the last commit's, so that two
# builds of one commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(torvex_source_date $ENV{SOURCE_DATE_EPOCH})
else()
  # An archive that git archive made holds the commit's time here.
  file(STRINGS ${PROJECT_SOURCE_DIR}/dist/source_date torvex_source_date)
  if(NOT torvex_source_date MATCHES "^[0-9]+$")
    execute_process(COMMAND git log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE torvex_source_date OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
  endif()
endif()
if(NOT torvex_source_date MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for the packages to carry: set SOURCE_DATE_EPOCH "
                      "(seconds since 1970) or build from a git clone.")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${torvex_source_date})  # string(TIMESTAMP) reads it

# Writes the text `source`, its @VARIABLES@ filled in, to `destination`,
# with CR LF line ends where `line_end` is CRLF.
function(torvex_text source destination line_end)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  file(CONFIGURE OUTPUT ${destination} CONTENT "${text}" @ONLY
       NEWLINE_STYLE ${line_end})
endfunction()

# Writes man page `source` to `destination` with the version in its footer,
# after the package's name: the source leaves it out, so that it reads well
# as it stands (man -l).
function(torvex_man_page source destination)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} page)
  string(REGEX REPLACE "^(\\.TH [^\n]* \"torvex)\"" "\\1 ${PROJECT_VERSION}\"" versioned "${page}")
  if(versioned STREQUAL page)
    message(FATAL_ERROR "${source}: its .TH line names no \"torvex\" for the version")
  endif()
  file(CONFIGURE OUTPUT ${destination} CONTENT "${versioned}" @ONLY NEWLINE_STYLE LF)
endfunction()

# The licence's permission and disclaimer, for the Debian copyright file.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" license_terms "${license}")
string(REGEX REPLACE "\n+$" "" license_terms "${license_terms}")
string(REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " license_terms " ${license_terms}")

# Adds the rule for zip `archive` of the build folder: the programs, copied
# into `folder` as `programs_in`NAME.EXE (their names in upper case), and the
# `texts` already there, in that order.  A program is its NAME.exe, which on
# DOS is the image copied out of the linker's ELF file, beside it.
function(torvex_zip archive folder programs_in)
  set(copies)
  set(entries)
  foreach(program ${torvex_programs})
    string(TOUPPER ${program} name)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy
         $<TARGET_FILE_DIR:${program}>/$<TARGET_FILE_BASE_NAME:${program}>.exe
         ${folder}/${programs_in}${name}.EXE)
    list(APPEND entries ${programs_in}${name}.EXE)
  endforeach()
  set(texts)
  foreach(text ${ARGN})
    list(APPEND texts ${folder}/${text})
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${archive}
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${torvex_source_date}
            ${PROJECT_SOURCE_DIR}/dist/zip_files ${CMAKE_BINARY_DIR}/${archive}
            ${folder} ${entries} ${ARGN}
    DEPENDS ${torvex_programs} ${texts} ${PROJECT_SOURCE_DIR}/dist/zip_files
    VERBATIM)
endfunction()

# A package that names its maintainer cannot be made without one.
function(torvex_packages_need_contact)
  if(TORVEX_CONTACT STREQUAL "")
    add_custom_target(packages
      COMMAND ${CMAKE_COMMAND} -E echo
              "The packages name who answers for them: configure with -DTORVEX_CONTACT=\"Your Name <you@example.org>\"."
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
    set(torvex_no_contact TRUE PARENT_SCOPE)
  endif()
endfunction()

if(WIN32)
  set(windows_package ${CMAKE_BINARY_DIR}/package)
  torvex_text(${PROJECT_SOURCE_DIR}/doc/torvex-win32.txt ${windows_package}/README.TXT CRLF)
  torvex_text(${PROJECT_SOURCE_DIR}/LICENSE ${windows_package}/LICENSE.TXT CRLF)
  set(windows_zip torvex-${PROJECT_VERSION}-win32.zip)
  torvex_zip(${windows_zip} ${windows_package} "" README.TXT LICENSE.TXT)
  add_custom_target(packages DEPENDS ${CMAKE_BINARY_DIR}/${windows_zip})
elseif(CMAKE_SYSTEM_NAME STREQUAL "DOS")
  torvex_packages_need_contact()
  if(torvex_no_contact)
    return()
  endif()
  # FreeDOS's layout: its record, the program and its texts, in 8.3
  # upper-case names, the texts with CR LF lines.
  string(TIMESTAMP torvex_entered_date "%Y-%m-%d" UTC)
  set(dos_package ${CMAKE_BINARY_DIR}/package)
  torvex_text(${PROJECT_SOURCE_DIR}/doc/torvex.lsm.in ${dos_package}/APPINFO/TORVEX.LSM CRLF)
  torvex_text(${PROJECT_SOURCE_DIR}/doc/torvex-dos.txt ${dos_package}/DOC/TORVEX/README.TXT CRLF)
  torvex_text(${PROJECT_SOURCE_DIR}/LICENSE ${dos_package}/DOC/TORVEX/LICENSE.TXT CRLF)
  torvex_zip(TORVEX.ZIP ${dos_package} BIN/ APPINFO/TORVEX.LSM
             DOC/TORVEX/README.TXT DOC/TORVEX/LICENSE.TXT)
  add_custom_target(packages DEPENDS ${CMAKE_BINARY_DIR}/TORVEX.ZIP)
else()
  # Debian's layout: the man page and the changelog compressed without a
  # time or a name of their own, the licence as a machine-readable
  # copyright file.
  include(GNUInstallDirs)
  set(debian_docs ${CMAKE_BINARY_DIR}/debian-docs)
  # Each program's man page, doc/NAME.1.
  set(man_pages)
  foreach(program ${torvex_programs})
    torvex_man_page(${PROJECT_SOURCE_DIR}/doc/${program}.1 ${debian_docs}/${program}.1)
    list(APPEND man_pages ${program}.1)
  endforeach()
  torvex_text(${PROJECT_SOURCE_DIR}/doc/changelog.in ${debian_docs}/changelog LF)
  torvex_text(${PROJECT_SOURCE_DIR}/dist/copyright.in ${debian_docs}/copyright LF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/dist/lintian-overrides-static)
  set(gzipped)
  foreach(text ${man_pages} changelog)
    add_custom_command(OUTPUT ${debian_docs}/${text}.gz
      COMMAND gzip -9nkf ${debian_docs}/${text}
      DEPENDS ${debian_docs}/${text}
      VERBATIM)
    list(APPEND gzipped ${debian_docs}/${text}.gz)
  endforeach()
  add_custom_target(debian_docs ALL DEPENDS ${gzipped})
  # The cross-built programs are static by choice (cmake/debian-cross.cmake),
  # which lintian would take for an oversight.
  string(REGEX MATCH "(^| )-static( |$)" static "${CMAKE_EXE_LINKER_FLAGS}")
  # install() gives the files their modes, but makes its folders with the
  # umask's (CMake 3.25 even so when told theirs): the folders that this
  # install makes are noted first and made 755 at its end, so that the
  # install is the same under any umask.
  set(folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
  if(static)
    list(APPEND folders ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
  endif()
  install(CODE "set(torvex_folders \"${folders}\")")
  install(CODE [[
    set(torvex_new_folders)
    foreach(folder IN LISTS torvex_folders)
      set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
      while(NOT EXISTS "${path}")
        list(APPEND torvex_new_folders "${path}")
        get_filename_component(path "${path}" DIRECTORY)
      endwhile()
    endforeach()
  ]])
  install(TARGETS ${torvex_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(TRANSFORM man_pages APPEND .gz)
  list(TRANSFORM man_pages PREPEND ${debian_docs}/)
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${debian_docs}/copyright ${debian_docs}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(static)
    # The reason, then a line for each program.
    file(READ ${PROJECT_SOURCE_DIR}/dist/lintian-overrides-static overrides)
    foreach(program ${torvex_programs})
      string(APPEND overrides "torvex: statically-linked-binary [usr/bin/${program}]\n")
    endforeach()
    file(WRITE ${debian_docs}/lintian-overrides "${overrides}")
    install(FILES ${debian_docs}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME torvex)
  endif()
  install(CODE [[
    if(torvex_new_folders)
      list(REMOVE_DUPLICATES torvex_new_folders)
      execute_process(COMMAND chmod 755 ${torvex_new_folders} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "Could not make the installed folders 755: ${failed}")
      endif()
    endif()
  ]])

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME torvex)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_VENDOR "The TORVEX developers")
  set(CPACK_PACKAGE_CONTACT "${TORVEX_CONTACT}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "FidoNet echolist converter from NA format to BCL and back")
  set(CPACK_PACKAGE_DESCRIPTION
      "TORVEX turns an echolist in NA format, a text file of echo area tags,\n\
into a BCL file, the binary area list that FidoNet tossers and area\n\
managers read, with a header naming the sysop's address and the time.\n\
Its companion bcl2na reads any BCL file back: it shows what the header\n\
holds, checks the file's structure and writes the areas as an echolist.\n\
mkbcl makes a BCL file of a real echolist, its tags and descriptions,\n\
and puts it in place of the old one only once it is whole.")
  # A cross-built platform's program serves the architectures that its
  # description names (32-bit ARM's two), a .deb each; the
  # host's, dpkg's own.
  if(platform_debs)
    list(GET platform_debs 0 CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION comm)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # cpack, run by hand or by the target below, stamps the package with it.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake
       CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${torvex_source_date})\n")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
  # Installed-Size counted from what the package holds, whatever the file system.
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/dist/deb_installed_size.cmake)
  include(CPack)

  torvex_packages_need_contact()
  if(NOT torvex_no_contact)
    # cpack makes its folders and the .deb's members with the modes that the
    # umask gives: it runs under 022, whatever the builder's.
    set(cpack sh -c "umask 022 && exec \"$@\"" cpack
        ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
    set(more_debs)
    set(more_architectures ${platform_debs})
    if(more_architectures)
      list(REMOVE_AT more_architectures 0)
    endif()
    foreach(architecture ${more_architectures})
      list(APPEND more_debs COMMAND ${cpack} -D CPACK_DEBIAN_PACKAGE_ARCHITECTURE=${architecture})
    endforeach()
    add_custom_target(packages
      COMMAND ${cpack} ${more_debs}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DEPENDS ${torvex_programs} debian_docs
      VERBATIM)
  endif()
endif()
