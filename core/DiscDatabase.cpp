#include "DiscDatabase.h"

#include "platform/DataFiles.h"

#include <algorithm>

namespace {

[[nodiscard]] std::string ReadFailure(const DataFiles::ReadResult& read, const char* fileName)
{
    if (!read.error.empty())
        return read.error;
    return std::string(fileName) + " could not be read.";
}

} // namespace

LoadResult LoadDiscTable(DataFiles& files, std::string_view installedDefaultBytes)
{
    const DataFiles::ReadResult read = files.read(DatabaseReadName);
    switch (read.status) {
    case DataFiles::ReadResult::Status::Ok:
        return {ParseDatabase(read.bytes), true, {}};
    case DataFiles::ReadResult::Status::Missing:
        return {DefaultDatabase(installedDefaultBytes), false, {}};
    case DataFiles::ReadResult::Status::Failed:
        break;
    }
    return {DefaultDatabase(installedDefaultBytes), false, ReadFailure(read, DatabaseWriteName)};
}

WriteResult RewriteDatabase(DataFiles& files, const DiscRecords& table)
{
    std::string bytes;
    if (WriteResult result = FormatDatabase(table, bytes); !result.ok())
        return result;
    return files.replace(DatabaseWriteName, bytes);
}

WriteResult RewriteDatabaseWithout(DataFiles& files, const DiscRecords& table, int recordToDelete)
{
    if (recordToDelete < FirstDiscEntry || recordToDelete > table.RecCount())
        return WriteResult::failure("Record " + std::to_string(recordToDelete) + " is not a disc entry and cannot be deleted.");
    std::string bytes;
    if (WriteResult result = FormatDatabase(table, bytes, recordToDelete); !result.ok())
        return result;
    return files.replace(DatabaseWriteName, bytes);
}

WriteResult AppendToDatabase(DataFiles& files, const DiscRecord& record, const DiscRecords& loadedTable)
{
    const DataFiles::ReadResult read = files.read(DatabaseWriteName);
    if (read.status == DataFiles::ReadResult::Status::Failed)
        return WriteResult::failure(ReadFailure(read, DatabaseWriteName));
    std::string bytes = read.ok() ? read.bytes : std::string();

    // Entries are looked up from record 10 on, so the new one must not land
    // among the fixed records of a short or missing file.
    const int held = CountRecords(bytes);
    for (int n = held + 1; n <= LastClassRecord; ++n) {
        const DiscRecord fixed = n <= loadedTable.RecCount() ? loadedTable[n] : DiscRecord{};
        if (WriteResult result = AppendRecordBytes(bytes, fixed, n, bytes); !result.ok())
            return result;
    }
    if (WriteResult result = AppendRecordBytes(bytes, record, std::max(held, LastClassRecord) + 1, bytes); !result.ok())
        return result;
    return files.replace(DatabaseWriteName, bytes);
}

WriteResult AppendToDatabase(DataFiles& files, const DiscRecord& record)
{
    return AppendToDatabase(files, record, DiscRecords{});
}

WriteResult WriteBackup(DataFiles& files, const DiscRecords& table)
{
    std::string bytes;
    if (WriteResult result = FormatBackup(table, bytes); !result.ok())
        return result;
    return files.replace(BackupName, bytes);
}
