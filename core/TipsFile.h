// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LeadingNumber.h"

#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// The tip table and the text format of RIVO.TIP: one record a line,
// TipEnabled,"TipText",TipInfo ended by CR LF. Plain bytes, no window and no
// file access; TipsStore reads and writes the file through DataFiles.

inline constexpr const char* TipsReadName = "rivo.tip";
inline constexpr const char* TipsWriteName = "RIVO.TIP";

// A tip's TipEnabled, as the file stores it. A tip shows while its state is
// above Off, and the user may turn off every shown tip but an AlwaysOn one.
// Any other stored number is kept as read.
enum class TipState : int { Off = 0, On = 1, AlwaysOn = 2 };

[[nodiscard]] constexpr bool IsShown(TipState state)
{
    return static_cast<int>(state) > 0;
}

// A tip's help key (TipInfo). Read from the file it is a bare number; a key
// the author typed is kept as typed and written in double quotes. Either way
// it counts as a number wherever one is needed.
struct TipKey {
    std::string text = "0";
    bool typed = false;

    [[nodiscard]] int value() const;
    [[nodiscard]] static TipKey number(int n);
    bool operator==(const TipKey&) const = default;
};

// The tips, indexed by tip number from 1 (index 0 unused). The table holds at
// least AuthoringLimit tips and grows when a file holds more.
struct TipTable {
    static constexpr int AuthoringLimit = 29;

    std::vector<TipState> TipEnabled = std::vector<TipState>(AuthoringLimit + 1, TipState::Off);
    std::vector<std::string> TipText = std::vector<std::string>(AuthoringLimit + 1);
    std::vector<TipKey> TipInfo = std::vector<TipKey>(AuthoringLimit + 1);
    int TipCount = 0;

    // Highest tip number the table has room for.
    [[nodiscard]] int capacity() const { return static_cast<int>(TipEnabled.size()) - 1; }
    // A tip outside the table reads as turned off, without text or key.
    [[nodiscard]] TipState enabled(int n) const;
    [[nodiscard]] const std::string& text(int n) const;
    [[nodiscard]] const TipKey& info(int n) const;
    // TipInfo(1): the number of tips the file says it holds.
    [[nodiscard]] int declaredCount() const { return info(1).value(); }

    void setEnabled(int n, TipState value);
    void setText(int n, std::string value);
    void setInfo(int n, TipKey value);
    // Makes room for tip n (n >= 1).
    void grow(int n);

    bool operator==(const TipTable&) const = default;
};

// Reads records 1, 2, ... until the end of the bytes or past the count that
// record 1 declares; TipCount becomes the number of records read. Never
// fails: what cannot be read as a field reads as 0 or "". A quoted field ends
// at a double quote followed by a comma, a line end or the end of the bytes,
// so a text may hold line breaks and a stray quote; blank lines are skipped.
[[nodiscard]] TipTable ParseTips(std::string_view bytes);

// Records 1 to TipCount, each ended by CR LF. Reads back as the same table
// when every text is storable.
[[nodiscard]] std::string FormatTips(const TipTable& table);

// The format has no escape for a double quote, so a text holding one would
// read back cut short.
[[nodiscard]] bool TipTextStorable(std::string_view text);

} // namespace rivo
