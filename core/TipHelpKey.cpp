// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TipHelpKey.h"

#include "base/AsciiText.h"
#include "base/Sentence.h"

#include <algorithm>
#include <string>

namespace rivo {

namespace {

bool IsHelpKey(std::string_view text)
{
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    // A lone "-" is refused here, as no digit follows it. Nine digits at most keep the value
    // within a 32-bit int.
    if (text.size() <= digits || text.size() - digits > 9)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TypedHelpKey ReadTypedHelpKey(std::string_view typed, int tipNumber, const TipKey& current)
{
    const std::string_view text = Trimmed(typed);
    if (text.empty())
        return {};
    if (!IsHelpKey(text))
        return {Result::failure("The help key must be a whole number, such as 12; \"" + std::string(text) +
                                "\" is not one. The help key stays " + Sentence(current.text)),
                std::nullopt};
    // The typed flag has the key written in quotes; its text stays as entered, so "007" is not
    // shortened to "7".
    const TipKey key{std::string(text), true};
    // Tip 1's key doubles as declaredCount(), and TipsStore takes a file whose count is below 1 as
    // holding no tips, so a 0 or -3 here would make the saved tips unusable.
    if (tipNumber == 1 && key.value() < 1)
        return {Result::failure("The help key of tip 1 is the number of tips, so it must be 1 or more. It stays " +
                                Sentence(current.text)),
                std::nullopt};
    return {Result::success(), key};
}

} // namespace rivo
