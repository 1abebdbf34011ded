// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The merge of another copy of the database on any two files (the input cut
// at its first 0xFF byte, or in half): a refusal only for a copy that is no
// database; else this file's records stay where they were, what is added
// follows them, and merging the result again changes nothing.
#include "FuzzCheck.h"

#include "core/database/DatabaseCopyMerge.h"
#include "core/database/DatabaseFile.h"

#include <algorithm>

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = std::min(input.find('\xff'), size / 2);
    const std::string_view here = input.substr(0, cut);
    const std::string_view other = input.substr(std::min(cut + 1, size));

    for (const bool theirs : {false, true}) {
        const CopyMerge merge = MergeCopy(here, other, theirs);
        FUZZ_CHECK(merge.ok() == NotADatabase(other).empty(), "refused exactly when the copy is no database");
        if (!merge.ok())
            continue;
        const DiscRecords before = ParseRecords(FileBytes(here));
        const DiscRecords after = ParseRecords(FileBytes(merge.bytes));
        FUZZ_CHECK(after.RecCount() == std::max(before.RecCount(), LastClassRecord) + merge.added || merge.added == 0,
                   "the added entries follow this file's records and the fixed ones");
        if (!theirs)
            for (int n = 1; n <= before.RecCount(); ++n)
                FUZZ_CHECK(after[n] == before[n], "every record of this file stays as it was");
        const CopyMerge again = MergeCopy(merge.bytes, other, theirs);
        FUZZ_CHECK(again.ok() && again.bytes == merge.bytes, "a second merge changes nothing");
    }
    return 0;
}
