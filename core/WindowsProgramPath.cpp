// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsProgramPath.h"

#include "base/AsciiText.h"

#include <optional>

namespace rivo {

namespace {

// Finds where the program ends in a command text whose drive-letter path holds blanks but no
// quotes. WithProgramFound grows a prefix from blank to blank and passes it to ProgramFileNamed,
// which has the path split by DrivePathParts and asks the caller's namesFile whether that file
// exists. No disc is read here; the callback alone decides. The first prefix that names a file
// ends the search, and the text is rebuilt around it.
constexpr std::string_view Blanks = " \t";

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "E:\Setup Files\Setup.exe" as 'E' and its components; nullopt for a text
// that is no path from a drive's root, or names only the root.
std::optional<std::pair<char, std::vector<std::string>>> DrivePathParts(std::string_view path)
{
    // Four characters are the least that name something below the root, as in "C:\a"; the size
    // test also guards the three index reads after it.
    if (path.size() < 4 || !IsAsciiLetter(path[0]) || path[1] != ':' || (path[2] != '\\' && path[2] != '/'))
        return std::nullopt;
    std::vector<std::string> components;
    std::size_t at = 3;
    while (at <= path.size()) {
        std::size_t end = path.find_first_of("\\/", at);
        if (end == std::string_view::npos)
            end = path.size();
        // Doubled or trailing slashes give no empty component: "E:\a\\b\" yields "a" and "b".
        if (end > at)
            components.emplace_back(path.substr(at, end - at));
        at = end + 1;
    }
    if (components.empty())
        return std::nullopt;
    return std::pair{UpperAscii(path[0]), std::move(components)};
}

bool HasExtension(std::string_view path)
{
    // The search is kept to the last component, so the dot in "E:\v1.2\Setup" makes no extension;
    // nor does a closing dot, as in "Setup.".
    const std::size_t slash = path.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size();
}

bool Names(std::string_view path, const NamesFileOnDrive& namesFile)
{
    const auto parts = DrivePathParts(path);
    return parts && namesFile(parts->first, parts->second);
}

} // namespace

std::string ProgramFileNamed(std::string_view path, const NamesFileOnDrive& namesFile)
{
    if (!HasExtension(path)) {
        const std::string withExe = std::string(path) + ".exe";
        if (Names(withExe, namesFile))
            return withExe;
    }
    return Names(path, namesFile) ? std::string(path) : std::string();
}

std::string WithProgramFound(const std::string& commandText, const NamesFileOnDrive& namesFile)
{
    const std::size_t start = commandText.find_first_not_of(Blanks);
    if (start == std::string::npos || !namesFile || !DrivePathParts(std::string_view(commandText).substr(start)))
        return commandText;
    const std::size_t firstBlank = commandText.find_first_of(Blanks, start);
    std::size_t lookUps = 0;
    for (std::size_t end = firstBlank;; end = commandText.find_first_of(Blanks, end + 1)) {
        if (end == std::string::npos)
            end = commandText.size();
        // A prefix ending in a blank is no file name: a run of blanks is tried once.
        if (Blanks.find(commandText[end - 1]) == std::string_view::npos) {
            // Counted before asking, so the limit holds: for "E:\Setup Files\Setup.exe /lang",
            // "E:\Setup" costs two and "E:\Setup Files\Setup.exe" one.
            lookUps += HasExtension(std::string_view(commandText).substr(start, end - start)) ? 1 : 2;
            if (lookUps > ProgramPathCandidateLimit)
                return commandText;
            const std::string program =
                ProgramFileNamed(std::string_view(commandText).substr(start, end - start), namesFile);
            if (!program.empty()) {
                // Equal length means no ".exe" was added, so the first word already works as
                // written and the text keeps its exact blanks.
                if (end == firstBlank && program.size() == end - start)
                    return commandText;
                const std::size_t rest = commandText.find_first_not_of(Blanks, end);
                const bool blank = program.find_first_of(Blanks) != std::string::npos;
                // Leading blanks stay, but the blanks between program and options shrink to one
                // space.
                std::string found = commandText.substr(0, start) + (blank ? "\"" + program + "\"" : program);
                if (rest != std::string::npos)
                    found += " " + commandText.substr(rest);
                return found;
            }
        }
        if (end == commandText.size())
            return commandText;
    }
}

} // namespace rivo
