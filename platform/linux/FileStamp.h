// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FileStamp.h"

#include <sys/stat.h>

#include <optional>
#include <string>

namespace rivo {

// nullopt for a path that names no regular file.
[[nodiscard]] std::optional<FileStamp> StampOfFile(const std::string& path);

// The stamp of a file as stat or fstat gave it.
[[nodiscard]] FileStamp StampOf(const struct stat& status);

} // namespace rivo
