// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseCopyMerge.h"
#include "DatabaseFile.h"
#include "DiscRecords.h"
#include "base/Result.h"

#include <string>
#include <string_view>

namespace rivo {

class DataFiles;

// Reading and writing RIVO.DAT and RIVO.SAV through the data files of the
// start directory. Writers either write the whole new file or leave the old
// one as it was, and say why in the result (a text the format cannot carry,
// or the data files' own error).

// Failed when RIVO.DAT exists but could not be read. The table is then the
// default database, which must not be written over the unread file: the
// caller tells the user and writes no RIVO.DAT in this run.
struct LoadResult : Result {
    DiscRecords table;
    bool fromFile = false;   // false: the file was missing and the default database was used
};

// Every record of the file (no limit on their number), padded to nine; an
// empty file gives nine empty records, a missing one the installed default.
[[nodiscard]] LoadResult LoadDiscTable(DataFiles& files, std::string_view installedDefaultBytes);
[[nodiscard]] Result RewriteDatabase(DataFiles& files, const DiscRecords& table);
// The same for a run that goes on with the table: once written, the table is
// read again from what was written, so a later save of this run starts from
// the file as it is then (and does not take its own write for another's).
[[nodiscard]] Result RewriteDatabaseAndReread(DataFiles& files, DiscRecords& table);
// recordToDelete must be a disc entry (10..RecCount); later records move down.
[[nodiscard]] Result RewriteDatabaseWithout(DataFiles& files, const DiscRecords& table, int recordToDelete);
// Adds one record after the file's existing bytes, which stay as they are.
// A file with fewer than nine records (or none) first gets its missing fixed
// records, taken from loadedTable, so the new record is a disc entry.
[[nodiscard]] Result AppendToDatabase(DataFiles& files, const DiscRecord& record, const DiscRecords& loadedTable);
// The same with empty fixed records for a short or missing file.
[[nodiscard]] Result AppendToDatabase(DataFiles& files, const DiscRecord& record);
// What the editor's "Update and Exit" writes. For a disc found in the table
// the shown record replaces record `current` (keeping that record's DiscId)
// and the whole file is rewritten; for a new disc it is appended to the file
// as it stands, the table left as it was. A found disc's record is in the
// table whether or not the write succeeds.
[[nodiscard]] Result SaveShownRecord(DataFiles& files, DiscRecords& table, bool discFound, int current, DiscRecord shown);
[[nodiscard]] Result WriteBackup(DataFiles& files, const DiscRecords& table);
// Another copy of the database (its bytes) merged into RIVO.DAT by
// MergeCopy's rules, read and written in one save; a file that would not
// change is not written. Without a RIVO.DAT there is nothing to merge into.
[[nodiscard]] CopyMerge MergeCopyIntoDatabase(DataFiles& files, std::string_view otherBytes, bool takeTheirs);
// A conflict copy beside RIVO.DAT (its name in the folder): what merging it
// would do, nothing written.
[[nodiscard]] CopyMerge PreviewConflictCopy(DataFiles& files, const std::string& name);
// The same merged (this file's side of each conflict kept), the copy then
// set aside as MergedName(name) (or the first free name numbered after it).
// A merge that fails leaves both files as they were.
[[nodiscard]] CopyMerge MergeConflictCopy(DataFiles& files, const std::string& name);

} // namespace rivo
