#include "SubstituteDrive.h"

#include "SharedState.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string& SubstituteDrive(std::string& text, const SharedState& state)
{
    const std::string key = state.RecCount() >= SettingsRecord ? state.DiscTable[SettingsRecord].VolLabel.substr(0, 3) : "";
    const std::string upper = Upper(key);
    const std::string lower = Lower(key);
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
