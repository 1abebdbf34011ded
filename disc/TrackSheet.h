// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// libcdio's readers of cue sheets, cdrdao tables and Nero images trust
// their input: a sheet of more than 99 tracks overruns its track table, a
// track without a mode divides by zero. These checks let through only what
// those readers handle, so a broken image is a drive without a readable
// medium, never a crash. Each takes the image's path; file names inside a
// sheet are looked up where libcdio looks for them.

// A cue sheet, read as libcdio reads it (lines end at LF only): its
// keywords only, 1 to 99 tracks from number 1, each after a FILE naming a
// regular file beside the sheet, one FILE per track, each track with an
// INDEX 01, indexes as mm:ss:ff in order and inside their file; and the .bin
// of the sheet's name (the file libcdio reads) a regular file.
[[nodiscard]] bool IsReadableCueSheet(const std::string& path);
// Why a cue sheet is not: the line where it stops being one ("line 7
// (TRACK)"), or what is missing; "" for a readable sheet. The same for the
// other two formats.
[[nodiscard]] std::string CueSheetProblem(const std::string& path);

// A cdrdao table: 1 to 99 tracks, each with a known mode and one FILE,
// AUDIOFILE or DATAFILE naming a regular file (relative names from the
// current folder, as libcdio opens them), times as mm:ss:ff or sample counts,
// every part of a file inside it and every position inside its track.
[[nodiscard]] bool IsReadableTocFile(const std::string& path);
[[nodiscard]] std::string TocFileProblem(const std::string& path);

// A Nero image: its footer names a chunk table that lies inside the file,
// of at most 4096 bytes, whose chunks hold whole entries: one track list of
// 1 to 99 tracks, a DAO list with an entry per track, SINF and MTYP of 4
// bytes; no CD-TEXT chunk (libcdio frees it twice).
[[nodiscard]] bool IsReadableNrgImage(const std::string& path);
[[nodiscard]] std::string NrgImageProblem(const std::string& path);

} // namespace rivo
