#pragma once

#include "DatabaseFile.h"
#include "DiscRecords.h"
#include "WriteResult.h"

#include <string>
#include <string_view>

class DataFiles;

// Reading and writing RIVO.DAT and RIVO.SAV through the data files of the
// start directory. Writers either write the whole new file or leave the old
// one as it was, and say why in the result.

struct LoadResult {
    DiscRecords table;
    bool fromFile = false;   // false: the file was missing and the default database was used
    std::string error;       // the file exists but could not be read; table is the default then
};

[[nodiscard]] LoadResult LoadDiscTable(DataFiles& files, std::string_view installedDefaultBytes);
[[nodiscard]] WriteResult RewriteDatabase(DataFiles& files, const DiscRecords& table);
[[nodiscard]] WriteResult RewriteDatabaseWithout(DataFiles& files, const DiscRecords& table, int recordToDelete);
[[nodiscard]] WriteResult AppendToDatabase(DataFiles& files, const DiscRecord& record);
[[nodiscard]] WriteResult WriteBackup(DataFiles& files, const DiscRecords& table);
