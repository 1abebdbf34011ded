#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Rivo as a package would (DESTDIR, prefix /usr) into a temporary
# folder outside the build folder, checks that the desktop's files are there
# and valid, then runs the installed program from there: a moved
# installation finds its windows and watcher programs and its shipped files,
# and never writes them.
set -euo pipefail
build=$1 recorder=$2 xorriso=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }
usr="$tmp/root/usr"
id=org.rivo.Rivo
for file in bin/rivo \
  share/org.rivo.Rivo/RIVO.DAT share/org.rivo.Rivo/RIVO.TIP share/org.rivo.Rivo/RIVO.HLP share/org.rivo.Rivo/rivo.bmp share/org.rivo.Rivo/rivo.png \
  share/applications/$id.desktop share/solid/actions/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
  share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/32x32/apps/$id.png \
  share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
  share/man/man1/rivo.1 lib/systemd/user/rivo-watch.service; do
  [ -f "$usr/$file" ] || fail "not installed: /usr/$file"
done

# The windows, the watcher, the image view and the drive keeper are
# programs of their own in the library-executable folder; nothing goes into
# the library folder.
for program in rivo-windows rivo-watch rivo-view rivo-keep; do
  [ -f "$usr/libexec/rivo/$program" ] && [ -x "$usr/libexec/rivo/$program" ] ||
    fail "not installed: /usr/libexec/rivo/$program"
done
[ -z "$(find "$usr/lib" -path "$usr/lib/systemd" -prune -o -type f -print)" ] ||
  fail "installed into the library folder: $(find "$usr/lib" -path "$usr/lib/systemd" -prune -o -type f -print)"

# The desktop entry hands discs of the three content types and the disc
# image files of the shared MIME database to rivo; from the menu it runs the
# first drive with a disc.
entry="$usr/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'Exec=rivo --first-disc %u' "$entry" || fail "desktop entry: Exec"
grep -qx 'MimeType=x-content/audio-cdda;x-content/win32-software;x-content/unix-software;application/x-cd-image;application/x-cue;application/x-cdrdao-toc;application/x-nrg;' "$entry" ||
  fail "desktop entry: MimeType"
grep -qx 'Icon=org.rivo.Rivo' "$entry" || fail "desktop entry: Icon"
grep -qx 'Exec=rivo %d' "$usr/share/solid/actions/$id.desktop" || fail "solid action: Exec"
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo does not validate"
grep -qx '  <project_license>GPL-3.0-or-later</project_license>' "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo: project_license"
! grep -q 'example\.' "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo: a placeholder URL"
grep -qx 'ExecStart=/usr/bin/rivo --watch' "$usr/lib/systemd/user/rivo-watch.service" || fail "unit: ExecStart"
# The German texts merged in from data/po.
grep -qx 'GenericName\[de\]=Disc-Starter' "$usr/share/applications/$id.desktop" || fail "desktop entry: German GenericName"
grep -qx 'Name\[de\]=Mit Rivo starten' "$usr/share/solid/actions/$id.desktop" || fail "solid action: German Name"
grep -q '<summary xml:lang="de">' "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo: German summary"

# The man page renders without a warning, in 80 columns, and covers what the
# program takes.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/rivo.1" 2>&1 >"$tmp/man.txt")
[ -z "$warnings" ] || fail "man page warnings: $warnings"
warnings=$(groff -ww -man -Tutf8 "$usr/share/man/man1/rivo.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff -ww warnings: $warnings"
grep -qF 'shell\VERB\command=' "$tmp/man.txt" || fail "man page: shell\VERB\command= as written"
! awk 'length($0) > 80 { print; found = 1 } END { exit !found }' "$tmp/man.txt" || fail "man page lines past 80 columns"
for text in SYNOPSIS --first-disc --identify --watch --help --version cdda:// FILES RIVO_HOME XDG_DATA_HOME WINEPREFIX \
  "EXIT STATUS" EXAMPLES /usr/share/org.rivo.Rivo /usr/lib/systemd/user/rivo-watch.service; do
  grep -qF -- "$text" "$tmp/man.txt" || fail "man page lacks $text"
done

# Icons at the size their folder names; the scalable one a 32 x 32 drawing.
python3 - "$usr/share/icons/hicolor" <<'PY' || fail "icons"
import struct, sys, xml.etree.ElementTree as tree
folder = sys.argv[1]
for size in (16, 32, 48):
    data = open("%s/%dx%d/apps/org.rivo.Rivo.png" % (folder, size, size), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", size
    assert struct.unpack(">II", data[16:24]) == (size, size), (size, struct.unpack(">II", data[16:24]))
svg = tree.parse(folder + "/scalable/apps/org.rivo.Rivo.svg").getroot()
assert svg.tag == "{http://www.w3.org/2000/svg}svg" and svg.get("viewBox") == "0 0 32 32", svg.attrib
PY

# The installed program, moved away from the build folder.
"$usr/bin/rivo" --version | grep -qx 'rivo [0-9.]*' || fail "--version"
mkdir -p "$tmp/disc" "$tmp/wine/dosdevices" "$tmp/home" "$tmp/start"
printf '1234567890' >"$tmp/disc/RUN.TXT"
"$xorriso" -as mkisofs -quiet -V INSTALLED -o "$tmp/disc.iso" "$tmp/disc" 2>/dev/null
ln -s "$tmp/disc.iso" "$tmp/wine/dosdevices/e::"
ln -s "$tmp/disc" "$tmp/wine/dosdevices/e:"
export WINEPREFIX="$tmp/wine" HOME="$tmp/home" XDG_DATA_HOME="" RIVO_HOME="" QT_QPA_PLATFORM=offscreen
identity=$(cd "$tmp/start" && "$usr/bin/rivo" --identify E)
[ "$identity" = '0,"INSTALLED"," 10"' ] || fail "--identify printed $identity"

# With no data files of the user's, the run starts from the installed
# database: here one that knows the disc and starts the recorder.
{
  printf '0,0,"Audio CD","","","","D:\\",""\r\n'
  for _ in 2 3 4 5 6 7 8 9; do printf '0,0,"","","","","",""\r\n'; done
  printf '0,0,"Installed","%s --installed","","",%s\r\n' "$recorder" "${identity#*,}"
} >"$usr/share/org.rivo.Rivo/RIVO.DAT"
before=$(cd "$usr/share/org.rivo.Rivo" && ls -l --time-style=+%s.%N && sha1sum ./*)
(cd "$tmp/start" && RIVO_RECORD="$tmp/recorded.txt" timeout 60 "$usr/bin/rivo" E) >"$tmp/run.log" 2>&1 ||
  { cat "$tmp/run.log"; fail "installed rivo E"; }
for _ in $(seq 100); do [ -s "$tmp/recorded.txt" ] && break; sleep 0.05; done
grep -q -- '|--installed$' "$tmp/recorded.txt" 2>/dev/null || { cat "$tmp/run.log"; fail "the installed database was not used"; }
[ -z "$(ls -A "$tmp/start")" ] || fail "the run wrote into the folder it started in"

# The installed watcher starts the installed rivo for a disc image linked
# as a drive after it started.
(cd "$tmp/start" && RIVO_RECORD="$tmp/watched.txt" DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/bus \
  DBUS_SESSION_BUS_ADDRESS="" exec "$usr/bin/rivo" --watch) >"$tmp/watch.log" 2>&1 &
watcher=$!
for _ in $(seq 100); do grep -q '^rivo --watch: watching ' "$tmp/watch.log" && break; sleep 0.05; done
ln -s "$tmp/disc.iso" "$tmp/wine/dosdevices/f::"
for _ in $(seq 200); do [ -s "$tmp/watched.txt" ] && break; sleep 0.05; done
kill "$watcher"
wait "$watcher" || true
grep -q -- '|--installed$' "$tmp/watched.txt" 2>/dev/null || { cat "$tmp/watch.log"; fail "the installed watcher started no start-up"; }
[ -z "$(ls -A "$tmp/start")" ] || fail "the watcher's start-up wrote into the folder it started in"
[ "$before" = "$(cd "$usr/share/org.rivo.Rivo" && ls -l --time-style=+%s.%N && sha1sum ./*)" ] || fail "the installed files were written"

# The file manager's way: gio finds the installed entry for each disc image
# type, and opening an image with it (once Rivo is the image's default) runs
# it as a drive. Its own folder for the desktop's choices.
if command -v gio >/dev/null; then
  mkdir -p "$tmp/config"
  # TryExec=rivo: the entry counts only where rivo is on PATH.
  export PATH="$usr/bin:$PATH" XDG_DATA_DIRS="$usr/share:/usr/share" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/home/.local/share"
  # The MIME caches that the package's install triggers make.
  update-desktop-database "$usr/share/applications"
  update-mime-database "$usr/share/mime"
  for type in application/x-cd-image application/x-cue application/x-cdrdao-toc application/x-nrg; do
    handlers=$(gio mime "$type" 2>&1)
    grep -q "^	$id.desktop\$" <<<"$handlers" || { echo "$handlers"; fail "gio has no $id.desktop for $type"; }
  done
  # A Nero image is a type of Rivo's own.
  head -c 4096 /dev/zero >"$tmp/game.nrg"
  info=$(gio info -a standard::content-type "$tmp/game.nrg")
  grep -q 'application/x-nrg' <<<"$info" || fail "game.nrg is no application/x-nrg: $info"
  cp "$tmp/disc.iso" "$tmp/game.iso"
  rm -f "$tmp/wine/dosdevices/e::" "$tmp/wine/dosdevices/e:"
  info=$(gio info -a standard::content-type "$tmp/game.iso")
  grep -q 'application/x-cd-image' <<<"$info" || fail "game.iso is no application/x-cd-image: $info"
  gio mime application/x-cd-image "$id.desktop" >/dev/null
  rm -f "$tmp/recorded.txt"
  (cd "$tmp/start" && RIVO_RECORD="$tmp/recorded.txt" timeout 60 gio open "$tmp/game.iso") \
    >"$tmp/open.log" 2>&1 || { cat "$tmp/open.log"; fail "gio open game.iso"; }
  for _ in $(seq 200); do [ -s "$tmp/recorded.txt" ] && break; sleep 0.05; done
  grep -q -- '|--installed$' "$tmp/recorded.txt" 2>/dev/null || { cat "$tmp/open.log"; fail "gio open did not run the image"; }
else
  echo "gio is missing (libglib2.0-bin): the desktop's handling of images is not checked"
fi
echo "installed layout ok"
