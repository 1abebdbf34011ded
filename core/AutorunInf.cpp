// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutorunInf.h"

#include "base/AsciiText.h"
#include "base/TextCodecs.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace rivo {

namespace {

// The file's text as UTF-8, from what its byte-order mark says.
std::string DecodedText(std::string_view bytes)
{
    // The marks differ in their first byte, so the order of the tests does not matter. The mark
    // itself is cut off before decoding, or it would end up in front of the first line and hide a
    // section name there.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Utf8WithReplacements(bytes.substr(3));
    // The flag passed on is the byte order: FF FE marks little-endian text (false), FE FF
    // big-endian (true).
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16ToUtf8(bytes.substr(2), true);
    return Windows1252ToUtf8(bytes);
}

// A value in quotes of one kind at both ends is taken without them.
std::string_view Unquoted(std::string_view value)
{
    // The length test keeps a lone quote from counting as both its own start and end. One pair at
    // most is removed, and mixed quotes stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Finds the verb's entry or appends an empty one, which keeps the file's order. The reference
// holds only until the next append, so callers use it at once.
AutorunVerb& VerbNamed(std::vector<AutorunVerb>& verbs, const std::string& verb)
{
    for (AutorunVerb& known : verbs)
        if (known.verb == verb)
            return known;
    verbs.push_back({verb, "", ""});
    return verbs.back();
}

// Empty stands for "not set yet". That works because ParseAutorunInf passes on no value that is
// empty without its quotes.
void SetOnce(std::string& member, std::string_view value)
{
    if (member.empty())
        member = value;
}

// A command keeps its quotes: they say where its program ends.
void TakeKey(AutorunInf& inf, const std::string& key, std::string_view quoted)
{
    const std::string_view value = Unquoted(quoted);
    if (key == "open")
        SetOnce(inf.open, quoted);
    else if (key == "shellexecute")
        SetOnce(inf.shellExecute, quoted);
    else if (key == "label")
        SetOnce(inf.label, value);
    else if (key == "icon")
        SetOnce(inf.icon, value);
    else if (key.starts_with("shell\\")) {
        // shell\VERB= is the verb's caption, shell\VERB\command= its command.
        const std::string rest = key.substr(6);
        // For shell\install\command the rest is "install\command" and the slash is at 7, giving
        // the verb "install". With no slash the rest is the verb whose caption this is. An empty
        // verb, or anything but "command" after the first slash, is ignored.
        const std::size_t slash = rest.find('\\');
        if (slash == std::string::npos && !rest.empty())
            SetOnce(VerbNamed(inf.verbs, rest).caption, value);
        else if (slash != std::string::npos && slash > 0 && rest.substr(slash + 1) == "command")
            SetOnce(VerbNamed(inf.verbs, rest.substr(0, slash)).command, quoted);
    }
}

} // namespace

AutorunInf ParseAutorunInf(std::string_view bytes)
{
    // The limit counts the file's bytes, before decoding. The views below point into this text, so
    // it must outlive the loop; the result holds copies.
    const std::string text = DecodedText(bytes.substr(0, std::min(bytes.size(), AutorunReadLimit)));
    AutorunInf inf;
    enum class Place { Before, Inside, After } place = Place::Before;
    std::size_t at = 0;
    while (at < text.size() && place != Place::After) {
        // CR and LF each end a line, so a CR LF pair yields one extra empty line, which is skipped
        // below.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view raw(text.data() + at, end - at);
        at = end + 1;
        if (raw.find('\0') != std::string_view::npos)
            continue;
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // In "[AutoRun]" the bracket closes at 8, so 7 characters are taken from 1 on. Without
            // a closing bracket the rest of the line is the name.
            const std::string name = LowerAscii(Trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            // Any header met inside the section ends the reading, even a second [autorun].
            if (place == Place::Inside)
                place = Place::After;
            else if (name == "autorun") {
                place = Place::Inside;
                inf.hasSection = true;
            }
            continue;
        }
        if (place != Place::Inside)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // A value such as "" is dropped here so that a later line with the same key can still set
        // it. The length is counted in UTF-8 bytes, quotes included.
        if (Unquoted(value).empty() || value.size() > AutorunValueLimit)
            continue;
        TakeKey(inf, LowerAscii(Trimmed(line.substr(0, equals))), value);
    }
    // This waits for the end of the section because a caption may come before its command.
    std::erase_if(inf.verbs, [](const AutorunVerb& verb) { return verb.command.empty(); });
    return inf;
}

AutorunCommand SplitAutorunCommand(std::string_view line)
{
    line = Trimmed(line);
    AutorunCommand command;
    std::size_t rest = 0;
    if (!line.empty() && line.front() == '"') {
        // For "my setup.exe" /s the closing quote is at 13: the program is the 12 characters
        // between the quotes and the rest starts at 14. With no closing quote the whole line is
        // the program and there are no arguments.
        const std::size_t close = line.find('"', 1);
        command.program = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
        rest = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t blank = line.find_first_of(" \t");
        command.program = line.substr(0, blank);
        rest = blank == std::string_view::npos ? line.size() : blank;
    }
    command.arguments = Trimmed(line.substr(rest));
    return command;
}

} // namespace rivo
