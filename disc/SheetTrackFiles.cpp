// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetTrackFiles.h"

#include "DiscTracks.h"

namespace rivo {

std::vector<std::string> CueTrackFiles(const std::string& sheetPath)
{
    // A cue sheet's table names its files in the order of its FILE lines.
    const DiscTableRead read = ReadDiscTable(sheetPath);
    if (!read.table)
        return {};
    const std::size_t slash = sheetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : sheetPath.substr(0, slash + 1);
    for (const std::string& file : read.table->files)
        if (!file.starts_with(folder) || file.find('/', folder.size()) != std::string::npos)
            return {};
    return read.table->files;
}

} // namespace rivo
