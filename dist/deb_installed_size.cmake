# Run by cpack once it has made the .debs (CPACK_PACKAGE_FILES): cpack
# counts into Installed-Size each folder's own size, which is the file
# system's (4 KiB on ext4, some bytes on tmpfs), so one tree gave other
# bytes on another disk.  Each .deb is made again by dpkg-deb, its files
# and folders unchanged, with Installed-Size counted as dpkg-gencontrol
# counts it: each file's size in KiB rounded up, and 1 for each folder,
# the top one (./) too.

# Runs the command given, and stops cpack with its output if it fails.
function(torvex_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${failed}\n${output}")
  endif()
endfunction()

# Sets `kib` to the KiB that the files and folders under `tree` take,
# its control folder DEBIAN left out, as the package installs them.
function(torvex_installed_size tree kib)
  file(GLOB_RECURSE members LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  set(sum 1)  # the top folder
  foreach(member IN LISTS members)
    if(member MATCHES "^DEBIAN(/|$)")
    elseif(IS_DIRECTORY ${tree}/${member})
      math(EXPR sum "${sum} + 1")
    else()
      file(SIZE ${tree}/${member} bytes)
      math(EXPR sum "${sum} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  set(${kib} ${sum} PARENT_SCOPE)
endfunction()

set(tree ${CPACK_TOPLEVEL_DIRECTORY}/installed-size)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  # Moved aside and put back once made again: should a step fail, cpack
  # has no .deb to copy out, rather than cpack's or half of dpkg-deb's.
  file(REMOVE_RECURSE ${tree})
  file(RENAME ${deb} ${tree}.deb)
  torvex_run(dpkg-deb --raw-extract ${tree}.deb ${tree})
  torvex_installed_size(${tree} kib)
  file(READ ${tree}/DEBIAN/control control)
  if(NOT control MATCHES "\nInstalled-Size: [0-9]+\n")
    message(FATAL_ERROR "${deb}: its control file has no Installed-Size")
  endif()
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n"
         control "${control}")
  # Written over in place, the control file keeps the mode it has.
  file(WRITE ${tree}/DEBIAN/control "${control}")
  # gzip, as cpack compresses; dpkg-deb stamps the time SOURCE_DATE_EPOCH
  # gives, which cpack's project config file sets, and sorts the names.
  torvex_run(dpkg-deb --root-owner-group -Zgzip --build ${tree} ${tree}.new.deb)
  file(RENAME ${tree}.new.deb ${deb})
endforeach()
file(REMOVE_RECURSE ${tree} ${tree}.deb)
