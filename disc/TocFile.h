// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscTracks.h"

#include <string>
#include <string_view>

namespace rivo {

// A cdrdao table's disc: each TRACK (AUDIO, MODE1, MODE1_RAW, MODE2,
// MODE2_FORM1, MODE2_FORM2, MODE2_FORM_MIX, MODE2_RAW, with RW or RW_RAW
// sub-channels) made of FILE/AUDIOFILE (start and length as mm:ss:ff or
// samples, after an optional #byte-offset), DATAFILE (an optional
// #byte-offset, else on from the file's last DATAFILE; length as mm:ss:ff or
// bytes; else to the file's end), SILENCE and ZERO, in that order on the
// disc; PREGAP and START mark the pregap, CATALOG, ISRC and the first
// language's CD_TEXT TITLE and PERFORMER are kept. Names are read from
// `folder`. A word that is none of these, or a table that makes no disc,
// is the problem "line N (KEYWORD)" with what is wrong.
[[nodiscard]] DiscTableRead ReadTocFile(std::string_view table, const std::string& folder);

} // namespace rivo
