// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureTitle.h"

#include <cctype>

namespace rivo {

namespace {

constexpr std::size_t LongestOpening = 74;   // 80 with "Rivo: "

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Where what failed ends: the first ": " that is not a drive's ("E: "), or
// the first sentence's stop.
std::size_t OpeningEnd(const std::string& message)
{
    for (std::size_t at = 0; at + 1 < message.size(); ++at) {
        const char c = message[at];
        const char next = message[at + 1];
        if (c == ':' && next == ' ') {
            const bool drive = at >= 1 && IsLetter(message[at - 1]) && (at == 1 || message[at - 2] == ' ');
            if (!drive)
                return at;
        }
        if ((c == '.' || c == '?' || c == '!') && next == ' ')
            return at;
    }
    return message.size();
}

} // namespace

std::string FailureTitle(const std::string& message)
{
    std::string opening = message.substr(0, OpeningEnd(message));
    while (!opening.empty() && (opening.back() == '.' || opening.back() == ' '))
        opening.pop_back();
    if (opening.size() > LongestOpening) {
        std::size_t cut = LongestOpening;
        // Whole UTF-8 characters only.
        while (cut > 0 && (static_cast<unsigned char>(opening[cut]) & 0xC0) == 0x80)
            --cut;
        opening = opening.substr(0, cut) + "\u2026";
    }
    // "Could" becomes "could"; a name in capitals ("RIVO.DAT") stays.
    if (opening.size() >= 2 && std::isupper(static_cast<unsigned char>(opening[0]))
        && std::islower(static_cast<unsigned char>(opening[1])))
        opening[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(opening[0])));
    return opening.empty() ? "Rivo" : "Rivo: " + opening;
}

} // namespace rivo
