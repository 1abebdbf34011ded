// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// A disc's autorun.inf, read as Windows reads it: only its [autorun]
// section (the first one, its name and keys without regard to case), ";"
// comments, lines ending in CR LF or LF, 8-bit text as Windows-1252 unless a
// UTF-8 or UTF-16 byte-order mark says otherwise, a label, icon or caption
// enclosed in quotes taken without them (a command keeps its quotes, which
// say where its program ends), the first value of a key counting. Only the first
// AutorunReadLimit bytes are read; a line holding a NUL character and a
// value longer than AutorunValueLimit are left out. Every text is UTF-8.
inline constexpr std::size_t AutorunReadLimit = 64 * 1024;
inline constexpr std::size_t AutorunValueLimit = 1024;

// One further verb of the disc's menu: shell\VERB\command= and its caption,
// shell\VERB=.
struct AutorunVerb {
    std::string verb;      // lower case
    std::string caption;   // "" when none
    std::string command;

    bool operator==(const AutorunVerb&) const = default;
};

struct AutorunInf {
    bool hasSection = false;   // an [autorun] section was there
    std::string open;          // open=
    std::string shellExecute;  // shellexecute=
    std::string label;         // label=
    std::string icon;          // icon=
    std::vector<AutorunVerb> verbs;   // in the file's order, each verb once, with a command

    bool operator==(const AutorunInf&) const = default;
};

[[nodiscard]] AutorunInf ParseAutorunInf(std::string_view bytes);

// A command line of autorun.inf split as Windows starts it: the program (in
// quotes, up to the closing one; else up to the first blank), then the rest.
struct AutorunCommand {
    std::string program;
    std::string arguments;   // "" when none; leading and trailing blanks removed

    bool operator==(const AutorunCommand&) const = default;
};

[[nodiscard]] AutorunCommand SplitAutorunCommand(std::string_view line);

} // namespace rivo
