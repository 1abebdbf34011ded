// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files a disc image's sheet names, as its readers find and check them:
// opened without blocking, taken only when they are regular files.

#include <cstdint>
#include <optional>
#include <string>

namespace rivo {

// The folder a sheet's relative names are read from: the sheet's own.
[[nodiscard]] std::string FolderOf(const std::string& sheet);

// The file a sheet names: the name relative to `folder` (absolute as it
// stands); where that is missing, the one entry of its folder spelled so
// without regard to ASCII case, and the name with backslashes read as
// slashes. nullopt when none is there.
[[nodiscard]] std::optional<std::string> FindNamedFile(const std::string& folder, const std::string& name);

// The byte length of a regular file; nullopt for anything else (a FIFO, a
// device, a folder, nothing), looked at without opening it for reading.
[[nodiscard]] std::optional<std::int64_t> RegularFileBytes(const std::string& path);

// At most `maxBytes` of a regular file's first bytes (nullopt for anything
// else, or a file longer than that when `whole` is asked).
[[nodiscard]] std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes, bool whole);

// `bytes` bytes from `offset` of an open descriptor, reading on after short
// reads and interruptions; how many were read (fewer at the file's end), or
// -1 for an error.
[[nodiscard]] std::int64_t ReadAt(int fd, char* into, std::int64_t bytes, std::int64_t offset);

// A name for the sheet's messages: the name as the sheet spells it, quoted.
[[nodiscard]] std::string Quoted(const std::string& name);

} // namespace rivo
