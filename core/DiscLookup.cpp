// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscLookup.h"

#include "core/database/DatabaseScan.h"
#include "core/database/DiscIdentity.h"
#include "core/database/DiscEntryRead.h"
#include "core/database/DiscRecords.h"

#include <algorithm>

namespace rivo {

bool IsEmptyDataKey(const DataDiscKey& key)
{
    return key.label.empty() && key.sizeText == " 0";
}

bool HasNoIdentity(const DiscIdentity& disc)
{
    return disc.AudioId == 0 && IsEmptyDataKey({disc.DiscLabel, disc.DiscSizeText});
}

DiscLookup LookUpDisc(const DiscRecords& table, const DiscIdentity& disc)
{
    if (HasNoIdentity(disc))
        return {false, 0, NoIdentityCaption};

    // The bytes are searched for the key, and only a line that holds it is
    // read, while every entry is still what its line says.
    if (table.entriesAsRead()) {
        if (const EntryScan scan = ScanForDiscEntry(table.source(), disc); scan.scanned) {
            if (!scan.entry)
                return {false, std::max(table.RecCount() + 1, FirstDiscEntry), std::nullopt};
            table.noteScannedLine(scan.entry->record, scan.entry->offset, scan.entry->length);
            return {true, scan.entry->record, std::string(table.view(scan.entry->record).Title)};
        }
    }
    // Read where the records stand, without copying a text of each.
    const auto matches = [&disc](const DiscRecordView& record) {
        if (disc.AudioId != 0)
            return record.DiscId == disc.AudioId;
        return record.VolLabel == disc.DiscLabel && record.SizeText == disc.DiscSizeText;
    };
    for (int record = FirstDiscEntry; record <= table.RecCount(); ++record)
        if (matches(table.view(record)))
            return {true, record, table[record].Title};
    return {false, std::max(table.RecCount() + 1, FirstDiscEntry), std::nullopt};
}

std::optional<KnownDisc> LookUpKnownDisc(DataFiles& files, const DiscIdentity& disc)
{
    if (HasNoIdentity(disc))
        return std::nullopt;
    std::optional<DiscEntryInPart> part = ReadDiscEntry(files, disc);
    if (!part || part->table.view(SettingsRecord).VolLabel.empty() || part->table.view(part->record).DiscClass >= FirstDiscEntry)
        return std::nullopt;
    std::string title(part->table.view(part->record).Title);
    return KnownDisc{std::move(part->table), {true, part->record, std::move(title)}};
}

} // namespace rivo
