// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SubstituteDrive.h"

#include "SharedState.h"
#include "base/AsciiText.h"

#include <algorithm>

namespace rivo {

std::string& SubstituteDrive(std::string& text, const SharedState& state)
{
    const std::string key(state.DiscTable.reaches(SettingsRecord) ? state.DiscTable.view(SettingsRecord).VolLabel.substr(0, 3) : std::string_view());
    // Drive letters are ASCII: the user's locale must not decide their case
    // (a Turkish locale leaves 'i' and 'I' apart).
    const std::string upper = UpperAscii(key);
    const std::string lower = LowerAscii(key);
    if (state.Disc.AudioId != 0)
        return text;
    const std::string& drivePath = state.Disc.DrivePath;
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length; ++i) {
        const std::string window = text.substr(i, 3);
        if (window != upper && window != lower)
            continue;
        const std::size_t count = std::min({std::size_t{3}, drivePath.size(), length - i});
        text.replace(i, count, drivePath, 0, count);
    }
    return text;
}

} // namespace rivo
