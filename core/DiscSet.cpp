// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscSet.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>

namespace rivo {

namespace {

// Works out from names alone which disc images belong together. A playlist is checked line by line
// and refused as a whole at the first bad line; a folder's names are reduced to a number and a set
// name, and those that share the started disc's set name are gathered in number order. Both ways
// recognise an image by its type. TitleOfDisc is separate and works on titles, not file names.
std::string_view TypeOf(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder: "vol.1/saga" has no type.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return name.substr(dot + 1);
}

template <std::size_t N>
bool TypeIsOneOf(std::string_view name, const std::array<const char*, N>& types)
{
    // Only the name is lowered, so the types listed by callers must be lower case.
    const std::string type = LowerAscii(TypeOf(name));
    return std::any_of(types.begin(), types.end(), [&](const char* one) { return type == one; });
}

// Whether a relative path stays in its folder: not absolute, no "..".
bool StaysInFolder(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Runs with start equal to the size too, so a path ending in a slash has its empty last part
    // looked at. Whole parts are compared: "a/../b" is refused, "a..b" is not.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Where a disc number stands in a file name: "disc", "disk" or "cd" as a
// word of its own or after a separator, then the number, with "of N" after
// it kept out of the set's name. Checked against the names published dump
// sets and collections use (tests/core/DiscSetTest.cpp).
const std::regex& DiscNumberPattern()
{
    // Expects lowered text, as it has no icase flag. Group 3 is the number and group 4 the "of N"
    // part. The lookahead refuses a longer number: "disc 123" does not match as disc 12.
    static const std::regex pattern(R"((^|[^a-z0-9])(disc|disk|cd)[ _.-]?([0-9]{1,2})( ?of ?[0-9]{1,2})?(?=[^0-9]|$))",
                                    std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

} // namespace

bool IsDiscImageName(std::string_view name)
{
    return TypeIsOneOf(name, std::array {"iso", "cue", "toc", "nrg"});
}

bool IsMusicFileName(std::string_view name)
{
    return TypeIsOneOf(name, std::array {"mp3", "ogg", "oga", "opus", "flac", "wav", "m4a", "aac", "wma", "mpc"});
}

ResultOf<std::vector<std::string>> ParseDiscPlaylist(std::string_view text)
{
    using Discs = ResultOf<std::vector<std::string>>;
    if (text.size() > LargestPlaylist)
        return Discs::failure("it is larger than a playlist of discs can be (" + std::to_string(LargestPlaylist / 1024) +
                              " KiB)");
    std::vector<std::string> discs;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trimmed(text.substr(start, end - start), " \t\r");
        start = end + 1;
        // Blank and comment lines count too, so the number told is the line's place in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNumber);
        if (line.find("://") != std::string_view::npos)
            return Discs::failure(where + " is an address, not a file");
        if (!StaysInFolder(line))
            return Discs::failure(where + " names a file outside the playlist's folder");
        // The image test would refuse a sound file as well; this one only gives a clearer message.
        if (IsMusicFileName(line))
            return Discs::failure(where + " names a sound file: this is a playlist of music, not of discs");
        if (!IsDiscImageName(line))
            return Discs::failure(where + " names no disc image (.iso, .cue, .toc or .nrg)");
        // Tested before adding, so 99 discs pass and the 100th is refused.
        if (discs.size() == MostDiscsInASet)
            return Discs::failure("it lists more than " + std::to_string(MostDiscsInASet) + " discs");
        discs.emplace_back(line);
    }
    if (discs.empty())
        return Discs::failure("it lists no disc");
    return Discs::success(std::move(discs));
}

std::optional<NumberedDisc> NumberedDiscOf(std::string_view fileName)
{
    // std::regex may recurse with the length of its input, so the text it gets is bounded.
    if (fileName.size() > 1024)
        return std::nullopt;
    const std::string lowered = LowerAscii(fileName);
    std::optional<NumberedDisc> numbered;
    // The last disc number in the name is the disc's ("CD Games (Disc 2)").
    for (auto found = std::sregex_iterator(lowered.begin(), lowered.end(), DiscNumberPattern());
         found != std::sregex_iterator(); ++found) {
        const std::smatch& match = *found;
        NumberedDisc disc;
        disc.number = std::stoi(match[3].str());
        const auto numberEnd = match[4].matched ? match[4].second : match[3].second;
        // "saga (disc 2 of 4).cue" becomes "saga (disc #).cue", the same as for "saga (disc
        // 1).cue". The type stays in, so a .cue and an .iso are never of one set.
        disc.setName = std::string(lowered.cbegin(), match[3].first) + "#" + std::string(numberEnd, lowered.cend());
        numbered = disc;
    }
    // Tested after the loop, so a last number of 0 gives no disc even when an earlier number was
    // found.
    if (numbered && numbered->number == 0)
        return std::nullopt;
    return numbered;
}

std::vector<std::string> DiscSetAround(const std::string& started, const std::vector<std::string>& names)
{
    const std::optional<NumberedDisc> own = NumberedDiscOf(started);
    if (!own)
        return {started};
    std::map<int, std::string> byNumber;
    std::map<int, int> seen;
    for (const std::string& name : names) {
        if (!IsDiscImageName(name))
            continue;
        const std::optional<NumberedDisc> other = NumberedDiscOf(name);
        if (!other || other->setName != own->setName)
            continue;
        byNumber[other->number] = name;
        ++seen[other->number];
    }
    // Enters the started disc even if the folder list lacks it, without counting it in seen, where
    // its own listing would then count twice.
    byNumber[own->number] = started;
    // "saga disc 2.iso" and "saga disc 02.iso" share set name and number. One such pair anywhere
    // in the set leaves just the started disc.
    const bool numbersShared = std::any_of(seen.begin(), seen.end(), [](const auto& count) { return count.second > 1; });
    if (byNumber.size() < 2 || byNumber.size() > MostDiscsInASet || numbersShared)
        return {started};
    std::vector<std::string> set;
    // The map's order is numeric, so disc 10 follows disc 2; gaps in the numbers are allowed.
    for (const auto& [number, name] : byNumber)
        set.push_back(name);
    return set;
}

std::string TitleOfDisc(const std::string& firstTitle, int number)
{
    // Takes the separators before the word along: "Saga (Disc 1 of 4)" leaves "Saga". A number
    // that is not at the end stays.
    static const std::regex endingNumber(R"([ _.(\[-]*(disc|disk|cd) ?[0-9]{1,2}( ?of ?[0-9]{1,2})?[)\]]?$)",
                                         std::regex::ECMAScript | std::regex::icase);
    std::string title = firstTitle.size() <= 1024 ? std::regex_replace(firstTitle, endingNumber, "") : firstTitle;
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    // A title that was nothing but "Disc 1" is empty by now and gives "Disc 3" without a leading
    // blank.
    return (title.empty() ? std::string() : title + " ") + "Disc " + std::to_string(number);
}

} // namespace rivo
