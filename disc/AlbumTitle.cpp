// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumTitle.h"

#include "MediumSource.h"
#include "DiscTracks.h"

#include <cdio/cdtext.h>
#include <cdio/disc.h>

#include <cstring>

namespace rivo {

// A CD-TEXT field is at most a few hundred bytes on a real disc.
constexpr std::size_t MaxTitleBytes = 1024;

std::string AlbumTitleOf(const std::string& mediumSource)
{
    const MediumKind kind = ClassifyMedium(mediumSource);
    if (kind == MediumKind::OpticalDevice) {
        const CdioHandle disc = OpenDisc(mediumSource);
        cdtext_t* text = disc ? cdio_get_cdtext(disc.get()) : nullptr;
        const char* title = text ? cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0) : nullptr;
        return title ? std::string(title, strnlen(title, MaxTitleBytes)) : std::string();
    }
    if (kind != MediumKind::DiscImage || !IsDiscTableImage(mediumSource))
        return {};
    const DiscTableRead read = ReadDiscTable(mediumSource);
    return read.table ? read.table->title : std::string();
}

} // namespace rivo
