// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/CdAudioDevice.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// A disc's title as a collectors' dump list (a dat file) names it.
struct ListedTitle {
    std::string title;   // "Demo Game (USA) (Disc 2)"
    std::string list;    // how the note names the list: "redump.org's list \"IBM - Personal Computer\""

    bool operator==(const ListedTitle&) const = default;
};

// A search in progress, shared with the thread that runs it: the bytes to
// hash and hashed so far, and the request to stop.
struct ListedSearch {
    std::atomic<bool> stop {false};
    std::atomic<std::uint64_t> toHash {0};
    std::atomic<std::uint64_t> hashed {0};
};

struct ListedAnswer {
    std::optional<ListedTitle> found;
    // Dat files that were left out, each with why ("dats/x.dat: it is not
    // well-formed XML (...)"), for the user.
    std::vector<std::string> problems;
    bool stopped = false;   // the search was stopped before it ended
};

// The dat files of the user's folders and what they say of a disc. The
// files (*.dat and *.xml) are read once per run; a disc's files are hashed
// only where a list holds a file of their size. Only files are read: nothing
// is run, nothing sent. Each call may take long and is meant for a thread of
// its own; it ends soon after search.stop is set.
class ListedDiscs {
public:
    virtual ~ListedDiscs() = default;
    // Whether any of the folders holds a dat file: a quick look, no file read.
    [[nodiscard]] virtual bool holdsLists(const std::vector<std::string>& folders) = 0;
    // The data disc of a drive: a cue/bin image by its track files, an ISO
    // image or a disc in a drive by its raw form (each sector as a drive
    // writes it).
    [[nodiscard]] virtual ListedAnswer findDataDisc(const std::vector<std::string>& folders, char letter,
                                                    ListedSearch& search) = 0;
    // An audio disc by its table of contents.
    [[nodiscard]] virtual ListedAnswer findAudioDisc(const std::vector<std::string>& folders, const TrackTable& table,
                                                     ListedSearch& search) = 0;
};

} // namespace rivo
