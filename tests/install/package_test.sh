#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from this build folder (cpack -G DEB, into a
# temporary folder) and checks its control fields, its Depends as computed
# from the libraries, that it holds the install and Debian's own files, and
# that lintian finds nothing wrong with it.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/rivo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single rivo_*.deb made: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rivo ] || fail "Package: $(field Package)"
[[ "$(field Version)" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "Version: $(field Version)"
[[ "$(field Maintainer)" == *@* ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libsystemd0 libcdio libfuse3 fuse3 libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$tmp/contents"
for file in ./usr/bin/rivo ./usr/share/org.rivo.Rivo/RIVO.DAT ./usr/share/org.rivo.Rivo/RIVO.HLP \
  ./usr/share/applications/org.rivo.Rivo.desktop ./usr/share/metainfo/org.rivo.Rivo.metainfo.xml \
  ./usr/share/mime/packages/org.rivo.Rivo.xml \
  ./usr/share/icons/hicolor/scalable/apps/org.rivo.Rivo.svg ./usr/share/man/man1/rivo.1.gz \
  ./usr/lib/systemd/user/rivo-watch.service ./usr/share/doc/rivo/copyright ./usr/share/doc/rivo/changelog.gz \
  ./usr/libexec/rivo/rivo-windows ./usr/libexec/rivo/rivo-watch ./usr/libexec/rivo/rivo-view ./usr/libexec/rivo/rivo-keep; do
  grep -qxF "$file" "$tmp/contents" || fail "package lacks $file"
done
# Nothing of the package's lies where a user's data folder is named
# (share/rivo), and no maintainer script touches anything on install,
# upgrade or removal.
! grep -q '^\./usr/share/rivo/' "$tmp/contents" || fail "package holds files in share/rivo: $(grep '^\./usr/share/rivo/' "$tmp/contents")"
dpkg-deb -e "$deb" "$tmp/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$tmp/control/$script" ] || fail "the package has a $script: $(cat "$tmp/control/$script")"
done
# The licence and the changelog, as Debian's tools read them.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/rivo/copyright >"$tmp/copyright"
head -1 "$tmp/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "copyright: Format"
grep -qx 'License: GPL-3.0-or-later' "$tmp/copyright" || fail "copyright: License"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/rivo/changelog.gz | gunzip >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$(field Version)" ] || fail "changelog: its version is not the package's"
# The windows and watcher programs are in the library-executable folder, and
# nothing is in the library folder.
! grep -E '^\./usr/lib/.*\.so' "$tmp/contents" || fail "package holds a library"
# Paths inside the installed files are the package's, not the build's prefix.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/rivo-watch.service | grep -qx 'ExecStart=/usr/bin/rivo --watch' ||
  fail "unit: ExecStart is not /usr/bin/rivo --watch"
# Only the install goes in: no test program, no build folder path.
! grep -q -e tests/ -e recorder -e "$build" "$tmp/contents" || fail "package holds build files: $(grep -e tests/ -e recorder "$tmp/contents")"
# As a distribution would take it: no error and no warning from lintian.
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }
echo "package $(basename "$deb") ok"
