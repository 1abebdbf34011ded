# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged install, before the Debian package is made
# from it: what a distribution's package holds beyond the install. The
# changelog and the copyright file go to usr/share/doc/rivo, the man pages
# are compressed, and every program and library loses the sections Debian's
# packages strip (.comment, .note) besides its symbols.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "DebianPackageFiles: no staged install in ${root}")
endif()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_RIVO_DEBIAN_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_RIVO_CHANGELOG}" "${doc}/changelog")

# gzip -9n, as dh_compress does: best compression, no name or time stored.
file(GLOB_RECURSE pages "${root}/share/man/*")
foreach(file IN LISTS pages ITEMS "${doc}/changelog")
  if(NOT file MATCHES "\\.gz$")
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "DebianPackageFiles: gzip ${file} failed")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    set(unneeded "")
    if(file MATCHES "\\.so(\\.[0-9.]+)?$")
      set(unneeded --strip-unneeded)
    endif()
    execute_process(COMMAND "${CPACK_RIVO_STRIP}" --remove-section=.comment --remove-section=.note ${unneeded} "${file}"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "DebianPackageFiles: strip ${file} failed")
    endif()
  endif()
endforeach()

