// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace rivo {

// The set of discs a drive's disc image belongs to, found from the files
// (core/DiscSet.h): the discs in its folder numbered as it is, or a playlist
// beside it that lists it.
class DiscSets {
public:
    struct FirstDisc {
        int discNumber = 0;       // the drive's disc's place in the set, from 1
        int discCount = 0;        // how many discs the set holds
        std::string file;         // disc 1's image, its file name
        std::string label;        // disc 1's identity as RIVO.DAT records it:
        std::string sizeText;     // its volume label and the size of its root files
    };

    virtual ~DiscSets() = default;
    // Disc 1 of the set the drive's disc image belongs to, when the drive
    // holds a later disc of one and disc 1 identifies; nullopt otherwise.
    [[nodiscard]] virtual std::optional<FirstDisc> firstDiscOf(char letter) = 0;
};

} // namespace rivo
