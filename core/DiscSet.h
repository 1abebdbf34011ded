// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// A set of discs that belong together (the four discs of one game), found
// from the files alone: from an .m3u playlist of its images, or from images
// in one folder whose names differ only in a disc number. Nothing of a set is
// kept in RIVO.DAT.

// The most discs a set holds, and the largest playlist read.
inline constexpr std::size_t MostDiscsInASet = 99;
inline constexpr std::size_t LargestPlaylist = 64 * 1024;

// A playlist's lines as file names relative to its folder: one image a line,
// blank lines and lines starting with '#' passed over, a CR before the line
// end dropped. Refused, saying the line, when a line is a URL, names a path
// that leaves the playlist's folder, names no disc image by its type (a
// playlist of music is no disc set), or when there are no discs or more than
// MostDiscsInASet.
[[nodiscard]] ResultOf<std::vector<std::string>> ParseDiscPlaylist(std::string_view text);

// Whether a file name's type is that of a disc image Rivo reads (.iso, .cue,
// .toc, .nrg), without regard to case.
[[nodiscard]] bool IsDiscImageName(std::string_view name);
// Whether it is that of a sound file a music playlist holds.
[[nodiscard]] bool IsMusicFileName(std::string_view name);

// The disc number a file name carries ("Saga (Disc 2).cue", "SAGA_CD2.iso",
// "disc2.iso", "Saga (Disc 2 of 4).cue"), and the name with the number taken
// out, which all discs of one set share; nullopt for a name with no disc
// number.
struct NumberedDisc {
    std::string setName;   // lower case, the number's place marked
    int number = 0;
};
[[nodiscard]] std::optional<NumberedDisc> NumberedDiscOf(std::string_view fileName);

// Of the names of a folder's files, those that are discs of the same set as
// `started` (itself among them), ordered by their numbers; just `started`
// when it carries no number or no other disc has one of its set. A number
// that two files share is no set.
[[nodiscard]] std::vector<std::string> DiscSetAround(const std::string& started, const std::vector<std::string>& names);

// The title of a set's later disc from its first disc's title: "Saga" and 3
// give "Saga Disc 3"; a title that already ends in a disc number has it
// replaced ("Saga Disc 1" gives "Saga Disc 3").
[[nodiscard]] std::string TitleOfDisc(const std::string& firstTitle, int number);

} // namespace rivo
