# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes rivo_<version>_<arch>.deb
# holding the install, with Depends computed from the libraries the program
# and its windows and watcher programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Rivo maintainers <maintainers@rivo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "start the program recorded for the disc in the drive, or play an audio CD")
set(CPACK_PACKAGE_DESCRIPTION [=[
Put a CD in the drive and Rivo identifies it: a data disc by its volume
label and the size of its files, an audio disc by its track table. It looks
the disc up in its own small database, shows the disc's title for a moment,
then starts the program recorded for the disc from the drive it is really
in, or plays the audio disc. An unknown disc opens an editor where it is
entered once.
.
Disc images work like discs; the desktop can hand Rivo each disc that goes
in, and a user service can watch the drives.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# fusermount3, which mounts a disc image's view for a user without root.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fuse3)
# Qt's own buttons and dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# What Debian's own packages hold beyond the install: the changelog and the
# copyright file, compressed man pages, binaries without .comment and .note
# (cmake/DebianPackageFiles.cmake, run on the staged files).
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
set(CPACK_RIVO_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(CPACK_RIVO_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog)
set(CPACK_RIVO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPackageFiles.cmake)
include(CPack)
