// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MergeCommand.h"

#include "LinuxDataFiles.h"
#include "LinuxDataFolder.h"

#include "core/ShownText.h"
#include "core/database/ConflictCopies.h"
#include "core/database/DatabaseFile.h"
#include "core/database/DiscDatabase.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace rivo {

namespace {

namespace fs = std::filesystem;

// Merges another copy of the database into the one in the data folder and prints what came of it.
// RunMergeCommand checks the folder, the other file and the merge in turn, and the first that
// fails goes through Refused to stderr with exit status 1. The report is gathered line by line and
// printed at the end, after a conflict copy has been set aside, so it can tell how that went.
int Refused(const std::string& problem)
{
    std::fprintf(stderr, "rivo: %s\n", ShownText(problem).c_str());
    return 1;
}

// A record that FormatRecord will not put into a line gets a placeholder, so a conflict is still
// reported with both its sides.
std::string LineOf(const DiscRecord& record)
{
    std::string line;
    if (!FormatRecord(record, 0, line).ok())
        return "(not storable)";
    return line.substr(0, line.size() - 2);
}

// Compares device and inode through stat, which follows symbolic links, so a link to the database
// counts as the database. A path that cannot be examined gives false.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

int RunMergeCommand(const std::string& other, bool takeTheirs)
{
    const DataFolder::Location folder = LinuxDataFolder().locate();
    if (!folder.ok())
        return Refused(folder.error);
    LinuxDataFiles files(folder.folder);
    const std::string database = files.pathOf(DatabaseWriteName);
    if (SameFile(other, database))
        return Refused(other + " is " + database + " itself: there is nothing to merge.");
    DataFiles::ReadResult read = LinuxDataFiles::readPath(other);
    if (!read.ok())
        return Refused(read.error);
    if (!read.found)
        return Refused(other + " does not exist: nothing was merged.");

    const CopyMerge merge = MergeCopyIntoDatabase(files, read.bytes.view(), takeTheirs);
    if (!merge.ok())
        return Refused(other + ": " + merge.error);

    std::vector<std::string> report {"Merged " + other + " into " + database + ": " + std::to_string(merge.added) + " added, " +
                                     std::to_string(merge.same) + " the same, " + std::to_string(merge.conflicts.size()) + " conflicting."};
    for (const CopyConflict& conflict : merge.conflicts) {
        report.push_back("Record " + std::to_string(conflict.record) +
                         (takeTheirs ? ", theirs taken:" : ", kept as it is here (--theirs takes theirs):"));
        report.push_back("  here:  " + LineOf(conflict.ours));
        report.push_back("  there: " + LineOf(conflict.theirs));
    }
    if (merge.fixedDiffering > 0)
        report.push_back(std::to_string(merge.fixedDiffering) +
                         " of the settings and class records differ there; they were kept as they are here.");

    // A sync tool's conflict copy beside RIVO.DAT, once merged, is kept under
    // a name that is no longer told of.
    const fs::path copy(other);
    // A bare file name has an empty parent path, which stat would refuse, so "." stands in for it:
    // a copy named without a folder is still recognised when the command runs inside the data
    // folder.
    if (IsConflictCopyName(copy.filename().string()) && SameFile(copy.parent_path().empty() ? "." : copy.parent_path().string(), folder.folder)) {
        const DataFiles::SetAside kept = files.setAside(copy.filename().string(), MergedName(copy.filename().string()));
        // The merge is already done here, so a failed rename changes only this line of the report,
        // not the exit status.
        report.push_back(kept.ok() ? "The copy is kept as " + (copy.parent_path() / kept.name).string() + "."
                                   : "The copy was merged, but " + kept.error);
    }
    for (const std::string& line : report) {
        const std::string shown = ShownText(line) + "\n";
        std::fwrite(shown.data(), 1, shown.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace rivo
