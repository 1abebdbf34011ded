// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// Whether a drive-letter path, given as its letter and its components below
// the drive's root ('E', {"Setup Files", "Setup.exe"}), names an existing
// file on that drive's disc or folder.
using NamesFileOnDrive = std::function<bool(char letter, const std::vector<std::string>& components)>;

// Look-ups one command costs at most: one per blank tried, two where ".exe"
// is added.
inline constexpr std::size_t ProgramPathCandidateLimit = 32;

// A command text whose program is a drive-letter path with blanks, not in
// quotes ("E:\Setup Files\Setup.exe /lang en"), with the program found as
// Windows finds it: the shortest prefix ending at a blank (or at the end)
// that names an existing file is the program, the rest its options. A prefix
// whose last component has no extension is tried with ".exe" added first,
// then as it stands. The program found is written in quotes where it holds a
// blank, so that it is one word ("\"E:\Setup Files\Setup.exe\" /lang en"),
// and with the ".exe" it was found with. A text whose program is quoted, is
// no drive-letter path, is found as its first word alone, or names nothing
// comes back as it stands.
[[nodiscard]] std::string WithProgramFound(const std::string& commandText, const NamesFileOnDrive& namesFile);

// The same look-up for one program path alone: the path with ".exe" added
// where that names the file, the path itself where it names one, else "".
[[nodiscard]] std::string ProgramFileNamed(std::string_view path, const NamesFileOnDrive& namesFile);

} // namespace rivo
