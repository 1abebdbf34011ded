// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// Whether a file's name is that of a playlist (.m3u, .m3u8).
[[nodiscard]] bool IsPlaylistName(std::string_view name);

// A playlist's text, when it is a regular file no larger than a playlist
// of discs can be (LargestPlaylist); nullopt otherwise.
[[nodiscard]] std::optional<std::string> DiscPlaylistText(const std::string& path);

// The disc images a playlist lists, as paths in its folder, each an existing
// regular file; refused with a sentence saying why (not a playlist of discs,
// the line, the missing image).
[[nodiscard]] ResultOf<std::vector<std::string>> DiscPlaylistImages(const std::string& path);

// The files of the set the disc image `current` belongs to, in order: a
// playlist in its folder that lists it, else the images numbered as it is;
// just `current` when it belongs to none.
[[nodiscard]] std::vector<std::string> DiscSetOfImage(const std::string& current);

// Another disc of the set `current` belongs to: "next", "previous", or a
// disc's number from 1; refused saying why.
[[nodiscard]] ResultOf<std::string> OtherDiscOfSet(const std::string& current, std::string_view which);

} // namespace rivo
