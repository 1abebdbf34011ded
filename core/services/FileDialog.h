// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace rivo {

// The modal open-file dialog. A choice makes the chosen file's folder the
// process's current directory.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    // The chosen file's full path, or nullopt after a cancel. initialDir may
    // be a drive-letter path.
    [[nodiscard]] virtual std::optional<std::string> openFile(const std::string& title, const std::string& initialDir) = 0;
};

} // namespace rivo
