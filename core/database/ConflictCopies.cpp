// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConflictCopies.h"

#include <algorithm>

namespace rivo {

namespace {

// Decides from a file name alone whether a sync tool made it as a conflict copy of RIVO.DAT, and
// gives the name such a copy gets once merged. IsConflictCopyName checks the fixed start and end,
// lowers the case of what lies between, and hands that mark to the two pattern checks. Those
// checks compare with lower-case words only, so they depend on that lowering.
bool SameLetters(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool Digits(std::string_view text, std::size_t count)
{
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "sync-conflict-YYYYMMDD-HHMMSS-DEVICE"
bool IsSyncthingMark(std::string_view mark)
{
    constexpr std::string_view Start = "sync-conflict-";
    if (!mark.starts_with(Start))
        return false;
    mark.remove_prefix(Start.size());
    // In "20270104-101500-abcdef7" the hyphens stand at 8 and 15 and the device starts at 16; 17
    // characters therefore demand at least one for the device.
    if (mark.size() < 17 || !Digits(mark.substr(0, 8), 8) || mark[8] != '-' || !Digits(mark.substr(9, 6), 6) || mark[15] != '-')
        return false;
    const std::string_view device = mark.substr(16);
    return std::all_of(device.begin(), device.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// " (... conflicted copy ...)", maybe followed by " (N)"
bool IsConflictedCopyMark(std::string_view mark)
{
    // A closing number such as " (1)" is cut off first, but only right after another ")"; left in
    // place, its parentheses would fail the test of the inside below.
    if (mark.size() > 4 && mark.back() == ')') {
        const std::size_t open = mark.rfind(" (");
        if (open != std::string_view::npos && open > 0 && mark[open - 1] == ')' && Digits(mark.substr(open + 2, mark.size() - open - 3), mark.size() - open - 3))
            mark = mark.substr(0, open);
    }
    if (!mark.starts_with(" (") || !mark.ends_with(")"))
        return false;
    const std::string_view inside = mark.substr(2, mark.size() - 3);
    return inside.find("conflicted copy") != std::string_view::npos && inside.find_first_of("()/") == std::string_view::npos;
}

} // namespace

bool IsConflictCopyName(std::string_view name)
{
    constexpr std::string_view Stem = "RIVO";
    constexpr std::string_view Extension = ".DAT";
    // The name must be longer than the 8 characters of "RIVO.DAT", so the database itself is no
    // copy and the lengths subtracted below cannot wrap.
    if (name.size() <= Stem.size() + Extension.size() || !SameLetters(name.substr(0, Stem.size()), Stem) ||
        !SameLetters(name.substr(name.size() - Extension.size()), Extension))
        return false;
    // The tools' own words are matched without regard to case too.
    std::string mark(name.substr(Stem.size(), name.size() - Stem.size() - Extension.size()));
    for (char& c : mark)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return (mark.starts_with(".") && IsSyncthingMark(std::string_view(mark).substr(1))) || IsConflictedCopyMark(mark);
}

std::string MergedName(std::string_view name)
{
    // The name no longer ends in ".DAT", so IsConflictCopyName turns it down from then on.
    return std::string(name) + ".merged";
}

} // namespace rivo
