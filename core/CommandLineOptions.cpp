// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineOptions.h"

#include "ShownText.h"

namespace rivo {

namespace {

// A refusal is a fresh result holding only the problem, so no words or settings read before it
// reach the caller.
CommandLine Refused(std::string problem)
{
    CommandLine line;
    line.problem = std::move(problem);
    return line;
}

// "rivo --insert DRIVE IMAGE", as the help's usage writes it.
std::string UsageOf(const OptionRow& row)
{
    std::string usage = "rivo";
    if (!row.name.empty())
        usage += " " + std::string(row.name);
    if (!row.arguments.empty())
        usage += " " + std::string(row.arguments);
    return usage;
}

// "--identify", or "--merge and --identify": the rows that take a Setting.
std::string TakersOf(const OptionRow& setting, OptionTable table)
{
    std::string takers;
    for (const OptionRow& row : table) {
        // Rows of another program are passed over, so the message names only takers in the
        // setting's own program. A Start row has no name and is written as "a DISC".
        if (row.program != setting.program || !TakesSetting(row, setting.name))
            continue;
        if (!takers.empty())
            takers += " or ";
        takers += row.name.empty() ? "a DISC" : std::string(row.name);
    }
    return takers;
}

} // namespace

// Works in two passes: the loop sorts the arguments into settings, one option and plain words,
// then the checks compare them with the row that will run. The checks must wait, because a setting
// may stand before the option it belongs to.
CommandLine ReadCommandLine(OptionProgram program, const std::vector<std::string>& arguments, OptionTable table)
{
    CommandLine line;
    std::string commandWord;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& word = arguments[at];
        const OptionRow* row = FindOption(word, table);
        if (row && row->kind == OptionKind::Setting) {
            // Counts the words left after this one: with 3 arguments and at = 1 there is 1, so a
            // setting that needs 2 is refused. The test also keeps the copy below within the list.
            if (arguments.size() - at - 1 < row->leastWords)
                return Refused(word + " " + std::string(row->wrongCount) + ": " + word + " " +
                               std::string(row->arguments));
            GivenSetting given {std::string(row->name), {}};
            given.values.assign(arguments.begin() + at + 1, arguments.begin() + at + 1 + row->leastWords);
            line.settings.push_back(std::move(given));
            // The values are skipped unread, even if they look like options; the loop's own step
            // then passes the last of them.
            at += row->leastWords;
            continue;
        }
        // After the first plain word, nothing but a setting is recognised: other options are kept
        // as words.
        if (line.words.empty()) {
            if (row && !line.option) {
                line.option = row;
                // Kept as typed, which may be the short name, so that a later refusal quotes what
                // the user wrote.
                commandWord = word;
                continue;
            }
            // Tested before the general "--" case, which would match it too and call it an unknown
            // option.
            if (word == "--")
                return Refused("name the DISC without -- before it");
            // No drive letter or path of a disc starts with "--"; a single
            // dash may be the toolkit's, which the windows program takes first.
            if (word.starts_with("--"))
                return Refused("unknown option " + word);
        }
        line.words.push_back(word);
    }

    // rivo's Start is the windows program's, which it runs for it.
    const OptionRow* run =
        line.option ? line.option : StartOf(program == OptionProgram::Rivo ? OptionProgram::Windows : program, table);
    // rivo itself accepts the options of every program in the table; another program refuses those
    // that are not its own.
    if (program != OptionProgram::Rivo && line.option && line.option->program != program)
        return Refused("unknown option " + commandWord);
    for (const GivenSetting& given : line.settings) {
        // The name was copied from a row of this same table, so the lookup is used without a null
        // test.
        const OptionRow& setting = *FindOption(given.name, table);
        if (!run || !TakesSetting(*run, given.name))
            return Refused(given.name + " goes only with " + TakersOf(setting, table));
    }
    // With no option and no Start row there are no limits to check, so the words go back
    // uncounted.
    if (!run)
        return line;
    // Both limits are inclusive: with least and most at 2, one word or three are refused. Settings
    // and their values are not in this count.
    if (line.words.size() < run->leastWords || line.words.size() > run->mostWords)
        return Refused((run->name.empty() ? std::string("a start") : std::string(run->name)) + " " +
                       std::string(run->wrongCount) + (run->arguments.empty() ? "" : ": " + UsageOf(*run)));
    return line;
}

std::string UsageErrorLine(const std::string& problem)
{
    // A problem can quote the user's own words, so it passes through ShownText before it is put in
    // the line.
    std::string line = "rivo: " + ShownText(problem);
    if (!line.ends_with('.'))
        line += '.';
    return line + " Try \"rivo --help\".\n";
}

} // namespace rivo
