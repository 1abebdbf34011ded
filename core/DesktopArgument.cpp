// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopArgument.h"

#include "base/AsciiText.h"

#include <cctype>

namespace rivo {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The scheme of "scheme://rest", lower-cased; "" when the text is no such URI.
std::string SchemeOf(const std::string& text)
{
    const std::size_t colon = text.find("://");
    if (colon == std::string::npos || colon < 2 || !IsAsciiLetter(text[0]))
        return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
    }
    return LowerAscii(text.substr(0, colon));
}

DesktopArgument Invalid(const std::string& problem)
{
    return {ArgumentForm::Invalid, "", problem};
}

DesktopArgument FromFileUri(const std::string& text, const std::string& rest)
{
    const std::size_t slash = rest.find('/');
    const std::string host = LowerAscii(rest.substr(0, slash));
    if (slash == std::string::npos || (!host.empty() && host != "localhost"))
        return Invalid("\"" + text + "\" names a file on another computer");
    std::string path;
    // Decoded only after the host is split off, so an escaped slash cannot move the border between
    // host and path.
    if (!PercentDecode(rest.substr(slash), path))
        return Invalid("\"" + text + "\" is not a well-formed URI");
    return {ArgumentForm::Path, path, ""};
}

// cdda://sr0 (the device's name, as desktops write it) or cdda:///dev/sr0
// and cdda:///path/album.cue (a path).
DesktopArgument FromCddaUri(const std::string& text, const std::string& rest)
{
    // Here the whole rest is decoded first, so "%2Fdev%2Fsr0" counts as a path just as "/dev/sr0"
    // does.
    std::string decoded;
    if (!PercentDecode(rest, decoded))
        return Invalid("\"" + text + "\" is not a well-formed URI");
    if (decoded.starts_with('/'))
        return {ArgumentForm::AudioPath, decoded, ""};
    // Text after the device's name is dropped: "sr0/Track 1.wav" gives "/dev/sr0". The dot names
    // are refused because they would lead to /dev itself or its parent.
    std::string device = decoded.substr(0, decoded.find('/'));
    if (device.empty() || device == "." || device == "..")
        return Invalid("\"" + text + "\" names no device");
    return {ArgumentForm::AudioPath, "/dev/" + device, ""};
}

} // namespace

// On failure the output holds what was decoded so far. The two arguments must be different
// strings, since the output is cleared before the input is read.
bool PercentDecode(const std::string& text, std::string& decoded)
{
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // A digit missing at the end of the text counts as -1, so "%4" fails like "%zz".
        const int high = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        decoded += static_cast<char>(high * 16 + low);
        // Skipping both digits keeps decoding to one pass: "%2541" becomes "%41", not "A".
        i += 2;
    }
    return true;
}

std::optional<char> DriveLetterNamed(const std::string& text)
{
    if (text.empty() || !IsAsciiLetter(text[0]))
        return std::nullopt;
    if (text.size() == 1 || text.substr(1) == ":" || text.substr(1) == ":\\")
        return text[0];
    return std::nullopt;
}

// The scheme is tested before the slash, because a URI holds slashes too and would otherwise pass
// as a path.
DesktopArgument ParseDesktopArgument(const std::string& text)
{
    const std::string scheme = SchemeOf(text);
    if (!scheme.empty()) {
        // The path ends where a query or a fragment begins (RFC 3986,
        // section 3); neither names anything in a file or a device.
        const std::string afterScheme = text.substr(scheme.size() + 3);
        const std::string rest = afterScheme.substr(0, afterScheme.find_first_of("?#"));
        if (scheme == "file")
            return FromFileUri(text, rest);
        if (scheme == "cdda")
            return FromCddaUri(text, rest);
        return Invalid("\"" + text + "\" is not a disc: Rivo takes file:// and cdda:// URIs");
    }
    if (text.find('/') != std::string::npos)
        return {ArgumentForm::Path, text, ""};
    // The path stays empty here; the caller still has the text to read as a drive argument.
    return {ArgumentForm::DriveLetter, "", ""};
}

} // namespace rivo
