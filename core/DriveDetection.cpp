// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DriveDetection.h"

#include <cctype>

#include "core/database/DiscDatabase.h"
#include "core/database/DiscRecords.h"

#include "core/services/Dialogs.h"
#include "core/services/DiskSpace.h"

namespace rivo {

namespace {

// Finds a CD-ROM drive by the disk-space figures it reports, and turns a letter into a root such
// as "E:\" for the settings record. AskDefaultDrive runs the whole path: suggestion to letter,
// letter to prompt, answer to root, root to table and file. RecordDefaultDrive is its last step
// and also serves a caller that already has a root.
constexpr int FirstScannedDrive = 4;   // D
constexpr int LastDrive = 26;          // Z

} // namespace

std::string FindCdromDrive(DiskSpace& diskSpace)
{
    for (int drive = FirstScannedDrive; drive <= LastDrive; ++drive) {
        const auto free = diskSpace.freeSpace(drive);
        const auto total = diskSpace.totalSpace(drive);
        // A drive that fails to give either figure is passed over. Drive 4 gives 'A' + 3, "D:\".
        if (free && total && *free == 0 && *total == CdromTotalSpace)
            return std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
    }
    return {};
}

std::string ProposedDefaultDrive(const std::string& argument, bool driveExists, DiskSpace& diskSpace)
{
    // The cast matters: isalpha is undefined for a negative char.
    const bool letter = argument.size() == 1 && std::isalpha(static_cast<unsigned char>(argument[0]));
    if (letter && driveExists)
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(argument[0])))) + ":\\";
    return FindCdromDrive(diskSpace);
}

std::string DefaultDriveRoot(const std::string& answer)
{
    if (answer.empty())
        return {};
    // Typed text is UTF-8: a character beyond ASCII is kept whole rather
    // than cut into a byte that is no character at all.
    std::size_t length = 1;
    // Bytes of the form 10xxxxxx continue a character: for C3 A9 61 the length becomes 2.
    while (length < answer.size() && (static_cast<unsigned char>(answer[length]) & 0xC0) == 0x80)
        ++length;
    return answer.substr(0, length) + ":\\";
}

std::string AskDefaultDriveRoot(const std::string& suggestion, Dialogs& dialogs)
{
    return DefaultDriveRoot(dialogs.inputBox(DefaultDrivePrompt, "", suggestion));
}

Result AskDefaultDrive(const std::string& suggestion, DiscRecords& table, Dialogs& dialogs, DataFiles& files)
{
    // An empty suggestion stays empty here and the prompt opens without a default answer.
    return RecordDefaultDrive(AskDefaultDriveRoot(DefaultDriveRoot(suggestion).substr(0, 1), dialogs), table, files);
}

Result RecordDefaultDrive(const std::string& root, DiscRecords& table, DataFiles& files)
{
    // The table must hold record 1 when a root is given, or operator[] throws.
    if (!root.empty())
        table[SettingsRecord].VolLabel = root;
    return RewriteDatabaseAndReread(files, table);
}

} // namespace rivo
