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
// the old one and renames it over it, holding the folder's SaveLock (flock
// and the lock file RIVO.LCK) that every copy of the program, on any
// machine, takes to save there; leftovers of a save that was killed are
// removed then. Under the lock the file is read again unless its file
// system's stamps say for certain that it is unchanged.
class LinuxDataFiles : public DataFiles {
public:
    // The start directory, once the start-up has located it (useFolder);
    // until then a name is looked up in the current directory.
    LinuxDataFiles() = default;
    explicit LinuxDataFiles(std::string startDir);
    void useFolder(std::string startDir);
    ReadResult read(const std::string& name) override;
    FileInPieces readInPieces(const std::string& name) override;
    SetAside setAside(const std::string& name, const std::string& asName) override;
    Result replace(const std::string& name, std::string_view bytes) override;
    Result update(const std::string& name, const Change& change, const std::optional<HeldFile>& held = std::nullopt) override;
    // Told copies are noted in $XDG_RUNTIME_DIR/rivo/told-conflict-copies
    // (without it every start-up tells them).
    std::vector<std::string> conflictCopies() override;
    std::vector<std::string> conflictCopiesToTell() override;

    // Where a data file of that name is (or would be made).
    [[nodiscard]] std::string pathOf(const std::string& name) const;
    // Any file read as a data file is, bounded the same way (another copy
    // of the database to merge).
    [[nodiscard]] static ReadResult readPath(const std::string& path);

    static constexpr std::int64_t MaxFileSize = 64 * 1024 * 1024;

private:
    Result save(const std::string& name, const Change* change, std::string_view bytes, const std::optional<HeldFile>& held);

    std::string startDir_;
};

} // namespace rivo
