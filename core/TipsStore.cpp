// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TipsStore.h"

#include "base/Sentence.h"

#include <algorithm>
#include <utility>

namespace rivo {

// Holds the tips of one run and merges its changes into RIVO.TIP. load() takes the file's table if
// it declares at least one tip, else the shipped one, and keeps a copy in loaded_. save() sets an
// unusable file aside, then rewrites RIVO.TIP inside files.update(), where tableToSave() picks the
// table from the bytes found at that moment. It relies on what load() recorded about the file.
TipsStore::TipsStore(std::string shippedTipsBytes) : shippedTipsBytes_(std::move(shippedTipsBytes)) {}

void TipsStore::load(DataFiles& files)
{
    const DataFiles::ReadResult file = files.read(TipsReadName);
    unreadable_ = !file.ok();
    unreadableError_ = file.error;
    unusableBytes_.clear();
    fromFile_ = false;
    readBytes_.clear();
    if (file.found) {
        TipTable read = ParseTips(file.bytes);
        if (read.declaredCount() >= 1) {
            table_ = std::move(read);
            loaded_ = table_;
            fromFile_ = true;
            readBytes_ = file.bytes.str();
            return;
        }
        unusableBytes_ = file.bytes.str();
    }
    table_ = ParseTips(shippedTipsBytes_);
    loaded_ = table_;
}

TipTable TipsStore::tableToSave(const DataFiles::ReadResult& now) const
{
    // With no file there, or the very bytes this run last read or wrote, there is nothing to
    // merge.
    if (!now.found || (fromFile_ && now.bytes == readBytes_))
        return table_;
    TipTable there = ParseTips(now.bytes);
    if (there.declaredCount() < 1 || (!fromFile_ && now.bytes == unusableBytes_))
        return table_;
    // Another copy saved in between: its choices stay, except where this run
    // changed the same tip's field, and this run's changes are added.
    const int last = std::max(table_.TipCount, loaded_.TipCount);
    // Compares with loaded_ to find this run's changes. A tip loaded as On and now Off is set Off
    // in the other table; a field left alone keeps the value found there.
    for (int n = 1; n <= last; ++n) {
        if (table_.enabled(n) != loaded_.enabled(n))
            there.setEnabled(n, table_.enabled(n));
        if (table_.text(n) != loaded_.text(n))
            there.setText(n, table_.text(n));
        if (table_.info(n) != loaded_.info(n))
            there.setInfo(n, table_.info(n));
    }
    // The setters do not change TipCount, and FormatTips stops at it, so tips added in this run
    // would be dropped without this.
    there.TipCount = std::max(there.TipCount, table_.TipCount);
    return there;
}

TipsStore::SaveResult TipsStore::save(DataFiles& files)
{
    SaveResult saved;
    if (unreadable_) {
        // What could not be read would be lost under the shipped tips.
        saved.error = Sentence(unreadableError_) + " RIVO.TIP is left as it is: the tips settings of this run were not saved.";
        return saved;
    }
    if (!unusableBytes_.empty()) {
        // Whatever holds no tips there now (this run's file, or another
        // unusable one put there since) goes aside whole before the write.
        const DataFiles::ReadResult now = files.read(TipsReadName);
        if (now.found && ParseTips(now.bytes).declaredCount() < 1) {
            const DataFiles::SetAside aside = files.setAside(TipsReadName, RefusedFileName);
            if (!aside.ok()) {
                saved.error = "RIVO.TIP holds no tips that Rivo can read, and it could not be renamed to " +
                              std::string(RefusedFileName) + " (" + aside.error +
                              "), so it was left as it is. The tips settings of this run are not saved.";
                return saved;
            }
            saved.notice = Sentence("RIVO.TIP held no tips that Rivo can read, so the tips shipped with Rivo were used. The old file is kept as " +
                                    aside.name);
        }
    }
    TipTable toSave;
    std::string savedBytes;
    const Result written = files.update(TipsWriteName, [&](DataFiles::ReadResult& now, FileBytes& bytes) {
        toSave = tableToSave(now);
        savedBytes = FormatTips(toSave);
        bytes = savedBytes;
        return Result::success();
    });
    if (!written.ok()) {
        saved.error = "The tips could not be saved to RIVO.TIP. " + written.error +
                      " The tips turned off in this run will show again next time.";
        saved.notice.clear();
        return saved;
    }
    unreadable_ = false;
    unusableBytes_.clear();
    // A later save in this run starts from what is in the file now.
    table_ = std::move(toSave);
    loaded_ = table_;
    fromFile_ = true;
    readBytes_ = std::move(savedBytes);
    return saved;
}

} // namespace rivo
