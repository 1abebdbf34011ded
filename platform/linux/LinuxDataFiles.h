// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/DataFiles.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rivo {

// Data files in the start directory. A name is looked up without regard to
// case and the existing file used (the upper-case spelling when there are
// several); new files take the upper-case name. Only a regular file of at
// most MaxFileSize is a data file. Replacing writes a temporary file beside
// the old one and renames it over it, holding a lock on the folder (flock)
// that every copy of the program takes to save there; leftovers of a save
// that was killed are removed then.
class LinuxDataFiles : public DataFiles {
public:
    // The start directory, once the start-up has located it (useFolder);
    // until then a name is looked up in the current directory.
    LinuxDataFiles() = default;
    explicit LinuxDataFiles(std::string startDir);
    void useFolder(std::string startDir);
    ReadResult read(const std::string& name) override;
    SetAside setAside(const std::string& name, const std::string& asName) override;
    Result replace(const std::string& name, std::string_view bytes) override;
    Result update(const std::string& name, const Change& change, const std::optional<HeldFile>& held = std::nullopt) override;

    static constexpr std::int64_t MaxFileSize = 64 * 1024 * 1024;

private:
    Result save(const std::string& name, const Change* change, std::string_view bytes, const std::optional<HeldFile>& held);

    std::string startDir_;
};

} // namespace rivo
