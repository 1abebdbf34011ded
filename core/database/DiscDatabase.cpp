// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscDatabase.h"

#include "ConflictCopies.h"
#include "DatabaseFileMerge.h"
#include "core/services/DataFiles.h"

#include <algorithm>

namespace rivo {

LoadResult LoadDiscTable(DataFiles& files, std::string_view installedDefaultBytes)
{
    DataFiles::ReadResult read = files.read(DatabaseReadName);
    if (!read.ok())
        return {Result::failure(read.error), DefaultDatabase(installedDefaultBytes), false};
    if (!read.found)
        return {Result::success(), DefaultDatabase(installedDefaultBytes), false};
    LoadResult loaded {Result::success(), ParseDatabase(std::move(read.bytes)), true};
    loaded.table.setSourceStamp(read.stamp);
    return loaded;
}

namespace {

// What the table holds of RIVO.DAT, for a save that finds the file unchanged.
std::optional<DataFiles::HeldFile> HeldBy(const DiscRecords& table)
{
    if (!table.sourceStamp())
        return std::nullopt;
    return DataFiles::HeldFile {table.fileAsRead(), *table.sourceStamp()};
}

// The table's changes, carried over to the file as it is now (another copy
// may have saved since the table was read). `written` receives the bytes
// written, when asked for.
Result MergeInto(DataFiles& files, const DiscRecords& table, std::optional<int> leaveOut, std::string* written = nullptr)
{
    return files.update(DatabaseWriteName, [&](DataFiles::ReadResult& now, FileBytes& bytes) {
        if (!now.ok())
            return Result::failure(now.error);
        // A file gone since it was read holds no one else's change to keep.
        std::string merged;
        Result result = now.found ? MergeDatabase(table, now.current(), merged, leaveOut) : FormatDatabase(table, merged, leaveOut);
        if (result.ok() && written)
            *written = merged;
        bytes = std::move(merged);
        return result;
    }, HeldBy(table));
}

} // namespace

Result RewriteDatabase(DataFiles& files, const DiscRecords& table)
{
    return MergeInto(files, table, std::nullopt);
}

Result RewriteDatabaseAndReread(DataFiles& files, DiscRecords& table)
{
    std::string written;
    Result result = MergeInto(files, table, std::nullopt, &written);
    if (result.ok())
        table = ParseDatabase(std::move(written));
    return result;
}

Result RewriteDatabaseWithout(DataFiles& files, const DiscRecords& table, int recordToDelete)
{
    if (recordToDelete < FirstDiscEntry || recordToDelete > table.RecCount())
        return Result::failure("Record " + std::to_string(recordToDelete) + " is not a disc entry and cannot be deleted.");
    return MergeInto(files, table, recordToDelete);
}

Result AppendToDatabase(DataFiles& files, const DiscRecord& record, const DiscRecords& loadedTable)
{
    return files.update(DatabaseWriteName, [&](DataFiles::ReadResult& now, FileBytes& out) {
        if (!now.ok())
            return Result::failure(now.error);
        // The file's bytes stay as they are; only the new lines are written
        // out of memory of their own.
        const std::string_view existing = now.current();

        // Entries are looked up from record 10 on, so the new one must not
        // land among the fixed records of a short or missing file.
        const int held = CountRecordsUpTo(existing, LastClassRecord);
        std::string fixedLines;
        for (int n = held + 1; n <= LastClassRecord; ++n) {
            const DiscRecord fixed = n <= loadedTable.RecCount() ? loadedTable[n] : DiscRecord{};
            std::string line;
            if (Result result = FormatRecord(fixed, n, line); !result.ok())
                return result;
            fixedLines += line;
        }
        // The new record's number only names it in a refusal, so the lines
        // of a long file are counted only for that.
        std::string line;
        if (!FormatRecord(record, LastClassRecord + 1, line).ok())
            return FormatRecord(record, std::max(CountRecords(existing), LastClassRecord) + 1, line);
        const AppendPlace place = PlaceToAppend(existing);
        now.kept = place.kept;
        out = std::string(place.lineEnd) + fixedLines + line;
        return Result::success();
    }, HeldBy(loadedTable));
}

Result AppendToDatabase(DataFiles& files, const DiscRecord& record)
{
    return AppendToDatabase(files, record, DiscRecords{});
}

Result SaveShownRecord(DataFiles& files, DiscRecords& table, bool discFound, int current, DiscRecord shown)
{
    if (!discFound)
        return AppendToDatabase(files, shown, table);
    shown.DiscId = table[current].DiscId;
    table[current] = std::move(shown);
    return RewriteDatabase(files, table);
}

Result WriteBackup(DataFiles& files, const DiscRecords& table)
{
    std::string bytes;
    if (Result result = FormatBackup(table, bytes); !result.ok())
        return result;
    // The backup is written whole whatever it held; the data files hold
    // their lock for it like for every save.
    return files.replace(BackupName, bytes);
}

CopyMerge MergeCopyIntoDatabase(DataFiles& files, std::string_view otherBytes, bool takeTheirs)
{
    CopyMerge merge;
    const Result saved = files.update(DatabaseWriteName, [&](DataFiles::ReadResult& now, FileBytes& bytes) {
        if (!now.ok())
            return Result::failure(now.error);
        if (!now.found)
            return Result::failure(std::string("There is no ") + DatabaseWriteName + " yet to merge into; nothing was written.");
        merge = MergeCopy(now.current(), otherBytes, takeTheirs);
        if (!merge.ok())
            return Result::failure(merge.error);
        bytes = FileBytes(merge.bytes);
        return Result::success();
    });
    static_cast<Result&>(merge) = saved;
    return merge;
}

namespace {

CopyMerge Failed(const std::string& message)
{
    CopyMerge failed;
    static_cast<Result&>(failed) = Result::failure(message);
    return failed;
}

} // namespace

CopyMerge PreviewConflictCopy(DataFiles& files, const std::string& name)
{
    const DataFiles::ReadResult copy = files.read(name);
    if (!copy.ok() || !copy.found)
        return Failed(copy.ok() ? name + " is no longer there." : copy.error);
    const DataFiles::ReadResult here = files.read(DatabaseReadName);
    if (!here.ok() || !here.found)
        return Failed(here.ok() ? std::string("There is no ") + DatabaseWriteName + " yet to merge into." : here.error);
    CopyMerge merge = MergeCopy(here.bytes.view(), copy.bytes.view(), false);
    if (!merge.ok())
        return Failed(name + ": " + merge.error);
    return merge;
}

CopyMerge MergeConflictCopy(DataFiles& files, const std::string& name)
{
    const DataFiles::ReadResult copy = files.read(name);
    if (!copy.ok() || !copy.found)
        return Failed(copy.ok() ? name + " is no longer there." : copy.error);
    CopyMerge merge = MergeCopyIntoDatabase(files, copy.bytes.view(), false);
    if (!merge.ok())
        return Failed(name + ": " + merge.error);
    if (const DataFiles::SetAside kept = files.setAside(name, MergedName(name)); !kept.ok())
        static_cast<Result&>(merge) = Result::failure("The copy was merged, but " + kept.error);
    return merge;
}

} // namespace rivo
