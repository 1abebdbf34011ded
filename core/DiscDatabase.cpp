/*
 * Loads the disc table from the data files and writes it back. Each writer builds the complete new
 * contents in a local string and hands it to replace as its last step, so a formatting failure
 * returns before the file is touched. Rewriting formats the table in memory, whereas appending
 * starts from the bytes the file holds at that moment.
 */
#include "DiscDatabase.h"

#include "platform/DataFiles.h"

#include <algorithm>

LoadResult LoadDiscTable(DataFiles& files, std::string_view installedDefaultBytes)
{
    const DataFiles::ReadResult read = files.read(DatabaseReadName);
    // Tested before `found`, so a failed read is reported and not taken for a missing file.
    if (!read.ok())
        return {Result::failure(read.error), DefaultDatabase(installedDefaultBytes), false};
    if (!read.found)
        return {Result::success(), DefaultDatabase(installedDefaultBytes), false};
    return {Result::success(), ParseDatabase(read.bytes), true};
}

Result RewriteDatabase(DataFiles& files, const DiscRecords& table)
{
    std::string bytes;
    if (Result result = FormatDatabase(table, bytes); !result.ok())
        return result;
    return files.replace(DatabaseWriteName, bytes);
}

Result RewriteDatabaseWithout(DataFiles& files, const DiscRecords& table, int recordToDelete)
{
    // The settings and class records stand below FirstDiscEntry and are found by number, so they
    // cannot be left out.
    if (recordToDelete < FirstDiscEntry || recordToDelete > table.RecCount())
        return Result::failure("Record " + std::to_string(recordToDelete) + " is not a disc entry and cannot be deleted.");
    std::string bytes;
    if (Result result = FormatDatabase(table, bytes, recordToDelete); !result.ok())
        return result;
    return files.replace(DatabaseWriteName, bytes);
}

Result AppendToDatabase(DataFiles& files, const DiscRecord& record, const DiscRecords& loadedTable)
{
    const DataFiles::ReadResult read = files.read(DatabaseWriteName);
    if (!read.ok())
        return Result::failure(read.error);
    std::string bytes = read.bytes;

    // Entries are looked up from record 10 on, so the new one must not land
    // among the fixed records of a short or missing file.
    const int held = CountRecords(bytes);
    // With 3 records held, 4 to 9 are filled in from the loaded table, or as empty records past
    // its end, and the new disc becomes 10. With 12 held the loop does nothing and it becomes 13.
    for (int n = held + 1; n <= LastClassRecord; ++n) {
        const DiscRecord fixed = n <= loadedTable.RecCount() ? loadedTable[n] : DiscRecord{};
        if (Result result = AppendRecordBytes(bytes, fixed, n, bytes); !result.ok())
            return result;
    }
    if (Result result = AppendRecordBytes(bytes, record, std::max(held, LastClassRecord) + 1, bytes); !result.ok())
        return result;
    return files.replace(DatabaseWriteName, bytes);
}

Result AppendToDatabase(DataFiles& files, const DiscRecord& record)
{
    return AppendToDatabase(files, record, DiscRecords{});
}

Result WriteBackup(DataFiles& files, const DiscRecords& table)
{
    std::string bytes;
    if (Result result = FormatBackup(table, bytes); !result.ok())
        return result;
    return files.replace(BackupName, bytes);
}
