/*
 * Builds the text line for a disc's identity: the audio id bare, then the label and the size text
 * in double quotes, separated by commas. Both texts are checked first, because they are written
 * without any escaping.
 */
#include "IdentityLine.h"

#include <utility>

namespace {

// What in a text keeps RIVO.DAT from storing it, or nullptr.
const char* UnstorablePart(const std::string& text)
{
    if (text.find('"') != std::string::npos)
        return "a double quote (\")";
    if (text.find_first_of("\r\n") != std::string::npos)
        return "a line break";
    return nullptr;
}

} // namespace

IdentityLine FormatIdentityLine(const DiscIdentity& identity)
{
    const std::pair<const char*, const std::string*> texts[] = {
        {"volume label", &identity.DiscLabel},
        {"size text", &identity.DiscSizeText},
    };
    for (const auto& [name, text] : texts) {
        if (const char* problem = UnstorablePart(*text))
            return {Result::failure(std::string("The disc's ") + name + " holds " + problem + ", which RIVO.DAT cannot store."), ""};
    }
    // Id 0, label GAME and size text 650 give 0,"GAME","650".
    return {Result::success(), std::to_string(identity.AudioId) + ",\"" + identity.DiscLabel + "\",\"" + identity.DiscSizeText + "\""};
}
