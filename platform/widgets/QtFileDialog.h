// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/FileDialog.h"

#include <functional>

namespace rivo {

// The modal open-file dialog; initial directories in drive-letter form are
// resolved with the given function. The dialog's own history (Qt keeps it
// as QtProject.conf) goes to Rivo's configuration folder,
// ${XDG_CONFIG_HOME:-~/.config}/rivo, not beside other programs' settings.
class QtFileDialog : public FileDialog {
public:
    // What every file dialog of Rivo's asks before it opens: its history in
    // Rivo's configuration folder.
    static void KeepSettingsInRivosFolder();

public:
    using Resolver = std::function<std::optional<std::string>(const std::string&)>;
    explicit QtFileDialog(Resolver resolve);
    std::optional<std::string> openFile(const std::string& title, const std::string& initialDir) override;

private:
    Resolver resolve_;
};

} // namespace rivo
