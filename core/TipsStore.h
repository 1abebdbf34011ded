// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TipsFile.h"

#include "base/Result.h"
#include "core/services/DataFiles.h"

#include <string>

namespace rivo {

// The tip table as RIVO.TIP in the start directory keeps it, and what to do
// when that file cannot be used. Without a usable file (missing, refused by
// the read, or holding no tip count) the table is the tips shipped with the
// program, so the start-up's questions are still asked. Saving writes it out
// where there was no file, so the choices made in this run are kept; a file
// that was read but holds nothing Rivo can use is first renamed to
// RIVO.TIP.refused (RIVO.TIP.refused.2 ... when that is taken), and one the
// read refused (too large, unreadable) is never written over: it is the
// user's, and nothing of it is lost.
class TipsStore {
public:
    static constexpr const char* RefusedFileName = "RIVO.TIP.refused";

    // What a save did. Failed: the file was left as it was, and the tips
    // turned off in this run show again next time. notice: set when the save
    // put an unusable file aside; the user is told so.
    struct SaveResult : Result {
        std::string notice;
    };

    explicit TipsStore(std::string shippedTipsBytes);

    // Reads RIVO.TIP into the table, or falls back to the shipped tips.
    void load(DataFiles& files);
    // Writes the table to RIVO.TIP, first renaming an unusable file; a file
    // the read refused is left as it is and nothing is saved.
    // When another copy of the program saved RIVO.TIP since it was read,
    // what this run changed (a tip turned on or off, a text or help key
    // written) is carried over to the file as that copy left it.
    [[nodiscard]] SaveResult save(DataFiles& files);

    [[nodiscard]] TipTable& table() { return table_; }
    [[nodiscard]] const TipTable& table() const { return table_; }

private:
    [[nodiscard]] TipTable tableToSave(const DataFiles::ReadResult& now) const;

    std::string shippedTipsBytes_;
    TipTable table_;
    // The table as loaded, and the file's bytes when it was read from one.
    TipTable loaded_;
    bool fromFile_ = false;
    std::string readBytes_;
    // How RIVO.TIP looked when it could not be used, until a save replaces it.
    bool unreadable_ = false;
    std::string unreadableError_;
    std::string unusableBytes_;
};

} // namespace rivo
