// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumTitle.h"

#include "MediumSource.h"
#include "TrackSheet.h"
#include "base/AsciiText.h"

#include <cdio/cdtext.h>
#include <cdio/disc.h>

#include <fstream>

namespace rivo {

namespace {

bool StartsWithKeyword(std::string_view line, std::string_view keyword)
{
    if (line.size() < keyword.size() || (line.size() > keyword.size() && line[keyword.size()] != ' ' && line[keyword.size()] != '\t'))
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        const char c = line[i] >= 'a' && line[i] <= 'z' ? static_cast<char>(line[i] - 'a' + 'A') : line[i];
        if (c != keyword[i])
            return false;
    }
    return true;
}

bool IsCueSheetName(const std::string& path)
{
    return path.size() > 4 && (path.ends_with(".cue") || path.ends_with(".CUE"));
}

} // namespace

std::string CueSheetTitle(std::string_view sheet)
{
    sheet = sheet.substr(0, std::min(sheet.size(), CueSheetReadLimit));
    std::size_t at = 0;
    while (at < sheet.size()) {
        std::size_t end = sheet.find('\n', at);
        if (end == std::string_view::npos)
            end = sheet.size();
        const std::string_view line = Trimmed(sheet.substr(at, end - at), " \t\r");
        at = end + 1;
        if (StartsWithKeyword(line, "TRACK"))
            return {};
        if (!StartsWithKeyword(line, "TITLE"))
            continue;
        std::string_view value = Trimmed(line.substr(5), " \t\r");
        if (value.starts_with('"')) {
            value.remove_prefix(1);
            value = value.substr(0, value.find('"'));
        }
        return std::string(value);
    }
    return {};
}

std::string AlbumTitleOf(const std::string& mediumSource)
{
    const MediumKind kind = ClassifyMedium(mediumSource);
    if (kind == MediumKind::OpticalDevice) {
        const CdioHandle disc = OpenDisc(mediumSource);
        cdtext_t* text = disc ? cdio_get_cdtext(disc.get()) : nullptr;
        const char* title = text ? cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0) : nullptr;
        return title ? std::string(title) : std::string();
    }
    if (kind != MediumKind::DiscImage || !IsCueSheetName(mediumSource) || !IsReadableCueSheet(mediumSource))
        return {};
    std::ifstream file(mediumSource, std::ios::binary);
    std::string bytes(CueSheetReadLimit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return CueSheetTitle(bytes);
}

} // namespace rivo
