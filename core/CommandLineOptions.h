// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// The programs that answer the command line. `rivo` is the one a person
// runs: it answers its own options and runs the program that answers the
// others in its own place, with the same words.
enum class OptionProgram {
    Rivo,     // rivo itself, no window
    Windows,  // rivo-windows: the start-up and its windows
    Watch,    // rivo-watch: the watcher, and the commands that need D-Bus
};

// Words after an option without a bound: the DISC, joined by blanks.
inline constexpr std::size_t AnyWords = std::numeric_limits<std::size_t>::max();

// One option of the command line. The help (CommandLineHelp) is made from
// these rows, the man page's OPTIONS list them (the test holds the two
// together), and each program dispatches on them to its handlers, which a
// static_assert beside each program's table of handlers keeps complete.
struct OptionRow {
    std::string_view name;       // "--insert"
    std::string_view shortName;  // "-h", or ""
    std::string_view arguments;  // as the help and the man page write them: "DRIVE IMAGE", "[--ids] [DISC]";
                                 // a "[--flag]" among them is a flag the option takes
    std::size_t leastWords;      // words that must follow, its flags not counted
    std::size_t mostWords;       // words that may follow (AnyWords: the rest of the line)
    std::string_view wrongCount; // the usage error for another number of words: "needs a drive letter"
    OptionProgram program;       // the program that answers it
    std::string_view help;       // the help's paragraph for it
};

// Each row: the name, the short name, the arguments, the least and most
// words after it, how a wrong count is told, the program, then the help.
inline constexpr OptionRow CommandLineOptions[] = {
    {"--first-disc", "",   "[DISC]",      0, AnyWords, "",                                      OptionProgram::Windows,
     "without DISC, run the first drive that holds a disc, as what it holds (a data disc as its letter, an "
     "audio disc in audio mode); with no disc anywhere, offer to open a disc image (the desktop's menu starts "
     "Rivo this way)"},
    {"--identify",   "",   "[DISC]",      0, AnyWords, "",                                      OptionProgram::Rivo,
     "print the disc's identity line (audio number, volume label, size) as RIVO.DAT records it, and exit"},
    {"--watch",      "",   "",            0, 0,        "watches every drive and takes no DISC", OptionProgram::Watch,
     "stay running and start rivo for each disc that goes into an optical drive or is linked as a drive's "
     "medium in the dosdevices folder; a disc changed while the program started from its drive runs is told, "
     "not started again"},
    {"--insert",     "",   "DRIVE IMAGE", 2, 2,        "needs a drive letter and a disc image", OptionProgram::Watch,
     "make the disc image the medium of DRIVE, also while a program started from it runs (mounted as a "
     "start-up mounts it; x:: and x: replaced)"},
    {"--eject",      "",   "DRIVE",       1, 1,        "needs a drive letter",                  OptionProgram::Watch,
     "take the disc out of DRIVE: eject an optical disc, or unmount an image and remove its x:: and x: "
     "entries"},
    // Words after these are passed over, as they always were.
    {"--help",       "-h", "",            0, AnyWords, "",                                      OptionProgram::Rivo,
     "show this help and exit"},
    {"--version",    "-V", "",            0, AnyWords, "",                                      OptionProgram::Rivo,
     "show the version and exit"},
};

// Every name is "--" and a word, every short name "-" and a letter, none
// twice; a row whose words are counted says how a wrong count is told.
[[nodiscard]] consteval bool OptionRowsAreWellFormed()
{
    for (const OptionRow& row : CommandLineOptions) {
        if (row.name.size() < 3 || !row.name.starts_with("--") || row.name[2] == '-')
            return false;
        if (!row.shortName.empty() && (row.shortName.size() != 2 || row.shortName[0] != '-' || row.shortName[1] == '-'))
            return false;
        if (row.leastWords > row.mostWords)
            return false;
        if ((row.leastWords > 0 || row.mostWords != AnyWords) && row.wrongCount.empty())
            return false;
        for (const OptionRow& other : CommandLineOptions)
            if (&other != &row && (other.name == row.name || (!row.shortName.empty() && other.shortName == row.shortName)))
                return false;
    }
    return true;
}
static_assert(OptionRowsAreWellFormed(), "an option's row is misspelt, named twice or lacks its wrongCount");

// The row named by a word (its name or its short name); nullptr for none.
[[nodiscard]] constexpr const OptionRow* FindOption(std::string_view word)
{
    if (word.empty())
        return nullptr;
    for (const OptionRow& row : CommandLineOptions)
        if (row.name == word || row.shortName == word)
            return &row;
    return nullptr;
}

// How a program answers one option: the option's name and the handler,
// which each program calls with the CommandLine read.
template <typename Handler>
struct OptionHandler {
    std::string_view name;
    Handler run;
};

// True when the handlers answer every option of `program` once and no
// other option: each program's table of handlers is checked with it by a
// static_assert, so a row without its handler, or a handler without its
// row, does not build.
template <typename Handler, std::size_t Count>
[[nodiscard]] consteval bool AnswersItsOptions(OptionProgram program, const OptionHandler<Handler> (&handlers)[Count])
{
    for (const OptionRow& row : CommandLineOptions) {
        if (row.program != program)
            continue;
        std::size_t answered = 0;
        for (const OptionHandler<Handler>& handler : handlers)
            answered += handler.name == row.name ? 1 : 0;
        if (answered != 1)
            return false;
    }
    for (const OptionHandler<Handler>& handler : handlers) {
        const OptionRow* row = FindOption(handler.name);
        if (!row || row->name != handler.name || row->program != program)
            return false;
    }
    return true;
}

// The handler a table holds for an option; nullptr for none.
template <typename Handler, std::size_t Count>
[[nodiscard]] constexpr const Handler* HandlerOf(const OptionRow& row, const OptionHandler<Handler> (&handlers)[Count])
{
    for (const OptionHandler<Handler>& handler : handlers)
        if (handler.name == row.name)
            return &handler.run;
    return nullptr;
}

// Whether a word is one of the "[--flag]"s of a row's arguments.
[[nodiscard]] constexpr bool IsFlagOf(const OptionRow& row, std::string_view word)
{
    if (!word.starts_with("--"))
        return false;
    for (std::size_t at = row.arguments.find(word); at != std::string_view::npos; at = row.arguments.find(word, at + 1))
        if (at > 0 && row.arguments[at - 1] == '[' && row.arguments.substr(at + word.size()).starts_with("]"))
            return true;
    return false;
}

// What a command line says: the option it opens with, its flags and the
// words after it, or no option (the words are a DISC), or a usage error.
struct CommandLine {
    const OptionRow* option = nullptr;
    std::vector<std::string> flags;  // the option's flags that were given, in their order
    std::vector<std::string> words;  // the other words after the option; all of them without one
    std::string problem;             // a usage error when not empty (exit status 2)

    [[nodiscard]] bool has(std::string_view flag) const
    {
        for (const std::string& given : flags)
            if (given == flag)
                return true;
        return false;
    }
};

// Reads the program's arguments (without the program's name) for
// `program`. A first word that starts with "--" is an option of the table,
// one of `program`'s own (rivo takes all of them, and runs the others'
// program for theirs); the words after it are its flags, wherever they
// stand, and as many other words as its row allows. A single-dash first
// word that is no short name is left as a word: the window toolkit's
// options are its own.
[[nodiscard]] CommandLine ReadCommandLine(OptionProgram program, const std::vector<std::string>& arguments);

// The one line a usage error is told in, with the way to the help:
// rivo: unknown option --frobnicate. Try "rivo --help".
[[nodiscard]] std::string UsageErrorLine(const std::string& problem);

// The exit status of a usage error.
inline constexpr int UsageErrorStatus = 2;

} // namespace rivo
