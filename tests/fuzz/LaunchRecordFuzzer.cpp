// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A launch record's reader on any bytes: what it accepts is written back to
// a text it reads the same.
#include "FuzzCheck.h"

#include "platform/linux/LaunchRecord.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::optional<LaunchRecord> record = ParseLaunchRecord(std::string(BytesOf(data, size)));
    if (!record)
        return 0;
    FUZZ_CHECK(record->letter >= 'A' && record->letter <= 'Z', "a record names a drive letter");
    const std::optional<LaunchRecord> again = ParseLaunchRecord(FormatLaunchRecord(*record));
    FUZZ_CHECK(again && again->session == record->session && again->started == record->started &&
                   again->medium == record->medium && again->mounted == record->mounted && again->told == record->told,
               "a record read back is the same");
    return 0;
}
