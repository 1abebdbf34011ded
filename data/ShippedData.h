// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// The files shipped with the program: the default database, the default
// tips, the help document and the pictures, by name ("RIVO.DAT"). They are
// read from the installed data folder (share/org.rivo.Rivo, found from the
// folder of the running executable, the windows program's libexec/rivo, so
// a moved installation works), or, for a program or test run from the build
// folder, from the sources' data folder. That folder is never the user's
// data folder (share/rivo).

// The file's bytes; "" when no such file is shipped.
[[nodiscard]] std::string ShippedFile(const std::string& name);

// The path of a shipped file, for classes that load by path; "" when the
// shipped files cannot be found.
[[nodiscard]] std::string ShippedFilePath(const std::string& name);

// The folder the shipped files are read from; "" when none holds them.
[[nodiscard]] std::string ShippedDataFolder();

} // namespace rivo
