// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetTrackFiles.h"

#include "TrackSheet.h"

#include <fstream>
#include <iterator>

namespace rivo {

namespace {

// A sheet larger than this is no cue sheet of a CD.
constexpr std::size_t SheetByteLimit = 1 << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsFileKeyword(std::string_view word)
{
    const char* keyword = "FILE";
    for (std::size_t i = 0; i < 4; ++i)
        if ((word[i] & ~0x20) != keyword[i])
            return false;
    return true;
}

} // namespace

std::vector<std::string> CueTrackFiles(const std::string& sheetPath)
{
    if (!IsReadableCueSheet(sheetPath))
        return {};
    std::ifstream in(sheetPath, std::ios::binary);
    std::string text(SheetByteLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t slash = sheetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : sheetPath.substr(0, slash == 0 ? 1 : slash);

    std::vector<std::string> files;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.size() < 5 || !IsFileKeyword(line.substr(0, 4)) || !IsBlank(line[4]))
            continue;
        line.remove_prefix(5);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        std::string_view name;
        if (!line.empty() && line.front() == '"') {
            const std::size_t close = line.find('"', 1);
            if (close == std::string_view::npos)
                return {};
            name = line.substr(1, close - 1);
        } else {
            std::size_t stop = 0;
            while (stop < line.size() && !IsBlank(line[stop]))
                ++stop;
            name = line.substr(0, stop);
        }
        if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
            return {};
        files.push_back(folder + "/" + std::string(name));
    }
    return files;
}

} // namespace rivo
