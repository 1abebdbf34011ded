// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace rivo {

// The folder of the running executable (links resolved); empty when the
// system does not say. Files installed with the program are found from it,
// so a moved installation still finds them.
[[nodiscard]] std::filesystem::path ExecutableFolder();

} // namespace rivo
