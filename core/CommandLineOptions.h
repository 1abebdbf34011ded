// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <span>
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

// What a row of the table is.
enum class OptionKind {
    Start,    // what its program runs without a command: no name, the words are its arguments
    Command,  // the option that says what runs ("--identify"), before the words it takes
    Setting,  // an option of the commands whose arguments show it ("[--dats FOLDER]"), anywhere on the line
};

// Words after an option without a bound: the DISC, joined by blanks.
inline constexpr std::size_t AnyWords = std::numeric_limits<std::size_t>::max();

// One option of the command line. The help (CommandLineHelp) is made from
// these rows, the man page's SYNOPSIS and OPTIONS show them (the test holds
// them together), and each program dispatches on them to its handlers,
// which a static_assert beside each program's table of handlers keeps
// complete.
struct OptionRow {
    std::string_view name;       // "--insert"; "" for a Start
    std::string_view shortName;  // "-h", or ""
    OptionKind kind;
    std::string_view arguments;  // as the help and the man page write them: "DRIVE IMAGE",
                                 // "[--ids] [DISC]" (a "[--setting ...]" is a Setting it takes)
    std::size_t leastWords;      // words that must follow (a Setting: its values), Settings not counted
    std::size_t mostWords;       // words that may follow (AnyWords: the rest of the line)
    std::string_view wrongCount; // the usage error for another number of words: "needs a drive letter"
    OptionProgram program;       // the program that answers it
    std::string_view help;       // the help's paragraph for it (a Start: none, the help's own text tells it)
};

// Each row: the name, the short name, the kind, the arguments, the least
// and most words after it, how a wrong count is told, the program, then the
// help.
inline constexpr OptionRow CommandLineOptions[] = {
    {"",             "",   OptionKind::Start,   "[DISC] [--dats FOLDER]...", 0, AnyWords, "",
     OptionProgram::Windows, ""},
    {"--dats",       "",   OptionKind::Setting, "FOLDER",      1, 1,        "needs the FOLDER of dat files",
     OptionProgram::Windows,
     "also look for an unknown disc's title in the dat files (Logiqx XML) of FOLDER, after those of the dats "
     "folder beside RIVO.DAT"},
    {"--first-disc", "",   OptionKind::Command, "[DISC] [--dats FOLDER]...", 0, AnyWords, "",
     OptionProgram::Windows,
     "without DISC, run the first drive that holds a disc, as what it holds (a data disc as its letter, an "
     "audio disc in audio mode); with no disc anywhere, offer to open a disc image (the desktop's menu starts "
     "Rivo this way)"},
    {"--identify",   "",   OptionKind::Command, "[--ids] [DISC]", 0, AnyWords, "",
     OptionProgram::Rivo,
     "print the disc's identity line (audio number, volume label, size) as RIVO.DAT records it, and exit"},
    {"--ids",        "",   OptionKind::Setting, "",            0, 0,        "",
     OptionProgram::Rivo,
     "with --identify: also print an audio disc's MusicBrainz and FreeDB ids, computed from its track table, "
     "one a line: \"musicbrainz ID\", \"freedb ID\" (nothing is sent)"},
    {"--watch",      "",   OptionKind::Command, "",            0, 0,        "watches every drive and takes no DISC",
     OptionProgram::Watch,
     "stay running and start rivo for each disc that goes into an optical drive or is linked as a drive's "
     "medium in the dosdevices folder; a disc changed while the program started from its drive runs is told, "
     "not started again"},
    {"--insert",     "",   OptionKind::Command, "DRIVE IMAGE", 2, 2,        "needs a drive letter and a disc image",
     OptionProgram::Watch,
     "make the disc image the medium of DRIVE, also while a program started from it runs; IMAGE may be "
     "next, previous or a disc's number in the set the drive's disc belongs to"},
    {"--eject",      "",   OptionKind::Command, "DRIVE",       1, 1,        "needs a drive letter",
     OptionProgram::Watch,
     "take the disc out of DRIVE: eject an optical disc, or unmount an image and remove its x:: and x: "
     "entries"},
    {"--merge",      "",   OptionKind::Command, "OTHER.DAT [--theirs]", 1, 1,
     "takes the file to merge, and --theirs after it", OptionProgram::Rivo,
     "merge another copy of the database (another machine's, a sync tool's conflict copy) into RIVO.DAT: "
     "entries only there are added; one that differs there is told and kept as it is here"},
    {"--theirs",     "",   OptionKind::Setting, "",            0, 0,        "",
     OptionProgram::Rivo, "with --merge: take the entry from OTHER.DAT where the two differ"},
    // Words after these are passed over, as they always were.
    {"--help",       "-h", OptionKind::Command, "",            0, AnyWords, "",
     OptionProgram::Rivo, "show this help and exit"},
    {"--version",    "-V", OptionKind::Command, "",            0, AnyWords, "",
     OptionProgram::Rivo, "show the version and exit"},
};

// A table of options: CommandLineOptions, or one a test makes.
using OptionTable = std::span<const OptionRow>;

// Whether a row's arguments show the Setting named `name`: "[--name]" or
// "[--name VALUE]".
[[nodiscard]] constexpr bool TakesSetting(const OptionRow& row, std::string_view name)
{
    if (!name.starts_with("--"))
        return false;
    for (std::size_t at = row.arguments.find(name); at != std::string_view::npos; at = row.arguments.find(name, at + 1)) {
        const std::string_view after = row.arguments.substr(at + name.size());
        if (at > 0 && row.arguments[at - 1] == '[' && (after.starts_with("]") || after.starts_with(" ")))
            return true;
    }
    return false;
}

// The Start row of a program; nullptr when it has none.
[[nodiscard]] constexpr const OptionRow* StartOf(OptionProgram program, OptionTable table = CommandLineOptions)
{
    for (const OptionRow& row : table)
        if (row.kind == OptionKind::Start && row.program == program)
            return &row;
    return nullptr;
}

// The row named by a word (its name or its short name); nullptr for none.
[[nodiscard]] constexpr const OptionRow* FindOption(std::string_view word, OptionTable table = CommandLineOptions)
{
    if (word.empty())
        return nullptr;
    for (const OptionRow& row : table)
        if (row.name == word || row.shortName == word)
            return &row;
    return nullptr;
}

// Where a word's row (its name or its short name), or a program's Start,
// stands in the table; the table's size for none. The check below goes by
// place, not by pointer: a sanitizer build cannot compare pointers while
// compiling.
[[nodiscard]] constexpr std::size_t PlaceOfOption(std::string_view word, OptionTable table)
{
    for (std::size_t at = 0; !word.empty() && at < table.size(); ++at)
        if (table[at].name == word || table[at].shortName == word)
            return at;
    return table.size();
}
[[nodiscard]] constexpr std::size_t PlaceOfStart(OptionProgram program, OptionTable table)
{
    for (std::size_t at = 0; at < table.size(); ++at)
        if (table[at].kind == OptionKind::Start && table[at].program == program)
            return at;
    return table.size();
}

// Every name is "--" and a word, every short name "-" and a letter, none
// twice; a Start has no name and its program no other Start; a row whose
// words are counted (a Setting's values) says how a wrong count is told; a Setting takes a fixed
// number of values, is shown by a row of its program, and every "[--x" a row
// shows is a Setting of that program.
[[nodiscard]] consteval bool OptionRowsAreWellFormed(OptionTable table = CommandLineOptions)
{
    for (std::size_t place = 0; place < table.size(); ++place) {
        const OptionRow& row = table[place];
        if (row.kind == OptionKind::Start) {
            if (!row.name.empty() || !row.shortName.empty() || PlaceOfStart(row.program, table) != place)
                return false;
        } else if (row.name.size() < 3 || !row.name.starts_with("--") || row.name[2] == '-' ||
                   PlaceOfOption(row.name, table) != place) {
            return false;
        }
        if (!row.shortName.empty() &&
            (row.shortName.size() != 2 || row.shortName[0] != '-' || row.shortName[1] == '-' ||
             PlaceOfOption(row.shortName, table) != place))
            return false;
        if (row.leastWords > row.mostWords)
            return false;
        // A Setting without values cannot be given with a wrong count.
        const bool counted = row.leastWords > 0 || (row.mostWords != AnyWords && row.kind != OptionKind::Setting);
        if (counted && row.wrongCount.empty())
            return false;
        if (row.kind == OptionKind::Setting) {
            if (row.leastWords != row.mostWords)
                return false;
            bool shown = false;
            for (const OptionRow& taker : table)
                shown = shown || (taker.program == row.program && TakesSetting(taker, row.name));
            if (!shown)
                return false;
        }
        for (std::size_t at = row.arguments.find("[--"); at != std::string_view::npos;
             at = row.arguments.find("[--", at + 1)) {
            const std::string_view rest = row.arguments.substr(at + 1);
            const std::size_t setting = PlaceOfOption(rest.substr(0, rest.find_first_of(" ]")), table);
            if (setting == table.size() || table[setting].kind != OptionKind::Setting ||
                table[setting].program != row.program)
                return false;
        }
    }
    return true;
}
static_assert(OptionRowsAreWellFormed(), "an option's row is misspelt, named twice, lacks its wrongCount, "
                                         "or shows a setting that is no row of its program");

// How a program answers one command: the option's name and the handler,
// which each program calls with the CommandLine read.
template <typename Handler>
struct OptionHandler {
    std::string_view name;
    Handler run;
};

// True when the handlers answer every command of `program` once and no
// other option: each program's table of handlers is checked with it by a
// static_assert, so a command's row without its handler, or a handler
// without its row, does not build. (A Start is answered by the program
// itself, a Setting by the handlers of the commands that take it.)
template <typename Handler, std::size_t Count>
[[nodiscard]] consteval bool AnswersItsOptions(OptionProgram program, const OptionHandler<Handler> (&handlers)[Count])
{
    for (const OptionRow& row : CommandLineOptions) {
        if (row.program != program || row.kind != OptionKind::Command)
            continue;
        std::size_t answered = 0;
        for (const OptionHandler<Handler>& handler : handlers)
            answered += handler.name == row.name ? 1 : 0;
        if (answered != 1)
            return false;
    }
    for (const OptionHandler<Handler>& handler : handlers) {
        const std::size_t place = PlaceOfOption(handler.name, CommandLineOptions);
        if (place == std::size(CommandLineOptions))
            return false;
        const OptionRow& row = CommandLineOptions[place];
        if (row.name != handler.name || row.program != program || row.kind != OptionKind::Command)
            return false;
    }
    return true;
}

// The handler a table holds for a command; nullptr for none.
template <typename Handler, std::size_t Count>
[[nodiscard]] constexpr const Handler* HandlerOf(const OptionRow& row, const OptionHandler<Handler> (&handlers)[Count])
{
    for (const OptionHandler<Handler>& handler : handlers)
        if (handler.name == row.name)
            return &handler.run;
    return nullptr;
}

// A Setting as the command line gives it: its name and its values.
struct GivenSetting {
    std::string name;
    std::vector<std::string> values;

    bool operator==(const GivenSetting&) const = default;
};

// What a command line says: the command, the Settings and the other words
// (the command's arguments, or the Start's), or a usage error.
struct CommandLine {
    const OptionRow* option = nullptr;   // the command; nullptr for the program's Start
    std::vector<GivenSetting> settings;  // in their order, each as often as given
    std::vector<std::string> words;      // the other words
    std::string problem;                 // a usage error when not empty (exit status 2)

    [[nodiscard]] bool has(std::string_view setting) const
    {
        for (const GivenSetting& given : settings)
            if (given.name == setting)
                return true;
        return false;
    }
    // The values of every time the Setting was given, in their order.
    [[nodiscard]] std::vector<std::string> valuesOf(std::string_view setting) const
    {
        std::vector<std::string> values;
        for (const GivenSetting& given : settings)
            if (given.name == setting)
                values.insert(values.end(), given.values.begin(), given.values.end());
        return values;
    }
};

// Reads the program's arguments (without the program's name) for
// `program`. Settings are taken wherever they stand, each with its values;
// the first other word that is an option's name is the command, unless a
// word that is none came first; every other word is a word of the command
// (or of the Start, `rivo`'s being the windows program's). A "--" word before
// the first word that is none must be an option. The command must be one of
// `program`'s own (rivo takes all of them, and runs the others' program for
// theirs), each Setting one the command (or the Start) takes, and the words
// as many as its row allows. A single-dash word that is no short name is a
// word: the window toolkit's options are its own.
[[nodiscard]] CommandLine ReadCommandLine(OptionProgram program, const std::vector<std::string>& arguments,
                                          OptionTable table = CommandLineOptions);

// The one line a usage error is told in, with the way to the help:
// rivo: unknown option --frobnicate. Try "rivo --help".
[[nodiscard]] std::string UsageErrorLine(const std::string& problem);

// The exit status of a usage error.
inline constexpr int UsageErrorStatus = 2;

} // namespace rivo
