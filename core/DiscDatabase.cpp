#include "DiscDatabase.h"

LoadResult LoadDiscTable(DataFiles&, std::string_view bytes) { return {DefaultDatabase(bytes), false, {}}; }
WriteResult RewriteDatabase(DataFiles&, const DiscRecords&) { return WriteResult::failure("not available"); }
WriteResult RewriteDatabaseWithout(DataFiles&, const DiscRecords&, int) { return WriteResult::failure("not available"); }
WriteResult AppendToDatabase(DataFiles&, const DiscRecord&) { return WriteResult::failure("not available"); }
WriteResult WriteBackup(DataFiles&, const DiscRecords&) { return WriteResult::failure("not available"); }
