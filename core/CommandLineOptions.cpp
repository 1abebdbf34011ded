// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineOptions.h"

#include "ShownText.h"

namespace rivo {

namespace {

CommandLine Refused(std::string problem)
{
    CommandLine line;
    line.problem = std::move(problem);
    return line;
}

// "rivo --insert DRIVE IMAGE", as the help's usage writes it.
std::string UsageOf(const OptionRow& row)
{
    std::string usage = "rivo " + std::string(row.name);
    if (!row.arguments.empty())
        usage += " " + std::string(row.arguments);
    return usage;
}

} // namespace

CommandLine ReadCommandLine(OptionProgram program, const std::vector<std::string>& arguments)
{
    CommandLine line;
    if (arguments.empty())
        return line;
    const std::string& first = arguments.front();
    if (first == "--")
        return Refused("name the DISC without -- before it");
    const OptionRow* row = FindOption(first);
    if (!row) {
        // No drive letter or path of a disc starts with "--"; a single dash
        // may be the toolkit's, which the windows program takes first.
        if (first.starts_with("--"))
            return Refused("unknown option " + first);
        line.words = arguments;
        return line;
    }
    if (program != OptionProgram::Rivo && row->program != program)
        return Refused("unknown option " + first);
    for (auto word = arguments.begin() + 1; word != arguments.end(); ++word)
        (IsFlagOf(*row, *word) ? line.flags : line.words).push_back(*word);
    const std::size_t count = line.words.size();
    if (count < row->leastWords || count > row->mostWords)
        return Refused(std::string(row->name) + " " + std::string(row->wrongCount) +
                       (row->arguments.empty() ? "" : ": " + UsageOf(*row)));
    line.option = row;
    return line;
}

std::string UsageErrorLine(const std::string& problem)
{
    std::string line = "rivo: " + ShownText(problem);
    if (!line.ends_with('.'))
        line += '.';
    return line + " Try \"rivo --help\".\n";
}

} // namespace rivo
