// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineHelp.h"

#include "CommandLineOptions.h"

#include <string_view>

namespace rivo {

namespace {

// Only Wrapped keeps to this width. The two fixed texts below are printed as they stand, so their
// lines must be broken by hand.
constexpr std::size_t HelpWidth = 79;
// Where an option's paragraph starts: after "  --insert DRIVE IMAGE ". A
// longer option stands on a line of its own, its paragraph below it.
constexpr std::size_t ParagraphColumn = 23;

constexpr std::string_view WhatRivoDoes =
    "Identifies the disc, looks it up in RIVO.DAT and launches the program\n"
    "recorded for it, or plays an audio disc. DISC is a drive letter (E, E: or\n"
    "E:\\) for a data disc in that drive; without DISC the disc is an audio disc.\n"
    "Hold Ctrl or click the window to edit the disc's entry, Shift to only show\n"
    "its title, Alt to use the alternate command.\n"
    "\n"
    "DISC may also be a device (/dev/sr0), a mount folder, a disc image file\n"
    "(.iso, .cue, .toc, .nrg) or a file:// or cdda:// URI of one of these: it\n"
    "runs as the drive letter that names it, else as the first free letter\n"
    "from D up; an audio disc plays. A name that exists (game.iso, E in a\n"
    "folder holding E) is that file or folder, unless it is a drive letter.\n";

constexpr std::string_view WhereThingsLive =
    "Drive letters come from $WINEPREFIX/dosdevices (else ~/.wine/dosdevices):\n"
    "x: links to a drive's root folder, x:: to its device or disc image.\n"
    "\n"
    "RIVO.DAT, RIVO.SAV, RIVO.TIP and a RIVO.HLP of your own live in $RIVO_HOME\n"
    "when it is set; else in the current folder when it holds a RIVO.DAT; else\n"
    "in ${XDG_DATA_HOME:-~/.local/share}/rivo, made on the first write.\n";

// "-h, --help" or "--insert DRIVE IMAGE", as the option's column shows it.
std::string LabelOf(const OptionRow& row)
{
    std::string label;
    if (!row.shortName.empty())
        label = std::string(row.shortName) + ", ";
    label += row.name;
    if (!row.arguments.empty())
        label += " " + std::string(row.arguments);
    return label;
}

// The words of a paragraph in lines from `column` on, the first line
// after `lead`.
std::string Wrapped(std::string lead, std::string_view paragraph, std::size_t column)
{
    std::string text;
    std::string line = std::move(lead);
    // A lead that fills the column would touch the paragraph, so it gets its own line. "  --insert
    // DRIVE IMAGE" is 22 characters and still fits before column 23, with one blank left over.
    if (line.size() >= column) {
        text = line + '\n';
        line.clear();
    }
    // Pads the lead, or the line just emptied, so that the first word starts at the column in both
    // cases.
    line.resize(column, ' ');
    bool lineHasWords = false;
    for (std::size_t start = 0; start < paragraph.size();) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos)
            end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        // The 1 is the blank before the word: at 70 characters a word of 8 makes 79 and fits, one
        // of 9 goes to the next line. A word is never moved off a line that has none yet, so one
        // too long for the width stands alone and runs over it instead of leaving an empty line.
        if (lineHasWords && line.size() + 1 + word.size() > HelpWidth) {
            text += line + '\n';
            line.assign(column, ' ');
            lineHasWords = false;
        }
        if (lineHasWords)
            line += ' ';
        line += word;
        lineHasWords = true;
        // Steps over the blank. After the last word this lies past the end, which stops the loop.
        start = end + 1;
    }
    // The last line is still pending when the words run out, so it is added here; an empty
    // paragraph still prints its lead.
    return text + line + '\n';
}

} // namespace

std::string CommandLineHelp()
{
    // The Start first ("Usage: rivo [DISC]"), then each command.
    std::string help = "Usage: rivo";
    // The Start row is used without a null test, so the table must keep one for the Windows
    // program.
    if (const std::string_view disc = StartOf(OptionProgram::Windows)->arguments; !disc.empty())
        help += " " + std::string(disc);
    help += '\n';
    // Settings are left out of the usage lines, since they only accompany another row; their
    // paragraphs appear in the second loop. Both loops follow the table's order, so moving a row
    // moves it in the help too.
    for (const OptionRow& row : CommandLineOptions) {
        if (row.kind != OptionKind::Command)
            continue;
        // Seven blanks, the length of "Usage: ", put each "rivo" under the first one.
        help += "       rivo " + std::string(row.name);
        if (!row.arguments.empty())
            help += " " + std::string(row.arguments);
        help += '\n';
    }
    help += '\n';
    help += WhatRivoDoes;
    help += '\n';
    for (const OptionRow& row : CommandLineOptions)
        if (row.kind != OptionKind::Start)
            help += Wrapped("  " + LabelOf(row), row.help, ParagraphColumn);
    help += '\n';
    help += WhereThingsLive;
    return help;
}

} // namespace rivo
