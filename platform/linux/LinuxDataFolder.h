// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/DataFolder.h"

#include <functional>
#include <optional>
#include <string>

namespace rivo {

// The start directory on Linux, in order: $RIVO_HOME when set; the current
// folder when it holds a RIVO.DAT in any case (a portable set-up, the files
// beside the user's other things); else the user's data folder
// ${XDG_DATA_HOME:-~/.local/share}/rivo, made on the first write.
// A RIVO_HOME that cannot be used, a RIVO.DAT in the current folder that is
// there but cannot be read (a dangling link, a folder, a file Rivo may not
// read), or a home folder that does not exist, is an error: the files go
// nowhere else instead. So is the folder of the files installed with Rivo
// (a portable set-up started there, a RIVO_HOME naming it): an install
// replaces those files, so no data of the user's is kept there.
class LinuxDataFolder : public DataFolder {
public:
    // The value of an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // The process's environment and current folder, read when located.
    LinuxDataFolder();
    explicit LinuxDataFolder(std::string shippedFolder);
    LinuxDataFolder(Environment environment, std::string currentFolder, std::string shippedFolder = {});

    Location locate() override;

private:
    Environment environment_;
    std::string currentFolder_;
    std::string shippedFolder_;

    Location locateByTheRules();
};

} // namespace rivo
