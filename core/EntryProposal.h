// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// What a new entry's empty fields are proposed to hold, from what the disc
// says about itself. Only files are read: nothing on the disc is run or
// opened to make a proposal.
struct EntryProposal {
    std::string title;        // Description
    std::string command;      // "E:\SETUP\SETUP.EXE /auto"
    std::string workDir;      // "E:\SETUP"
    std::string altCommand;
    bool windowsProgram = false;   // the command's program is a Windows executable
    bool document = false;         // the command is a document to open (shellexecute=), not a program
    std::string note;         // one line on where the proposals came from; "" for none

    [[nodiscard]] bool empty() const { return title.empty() && command.empty() && workDir.empty() && altCommand.empty(); }
    bool operator==(const EntryProposal&) const = default;
};

// What is read of a data disc to propose its entry.
struct DataDiscFacts {
    char drive = 'D';                           // the run's drive
    std::string volumeLabel;                    // the primary volume's label
    std::string jolietLabel;                    // "" when the disc has none
    std::optional<std::string> autorunInf;      // its first bytes; nullopt when the root holds none
    std::vector<std::string> rootFiles;         // names of the root's files
    // A file on the disc by its path components, each found without regard
    // to case: its path as the Find dialogs store it ("E:\Setup\SETUP.EXE"),
    // nullopt when the path names nothing on the disc or a folder.
    std::function<std::optional<std::string>(const std::vector<std::string>&)> storedPathOf;
};

// Command and Directory: autorun.inf's open= (else shellexecute=, a
// document where it names no Windows executable) as a drive-letter path on
// the run's drive, with its arguments; without a program named there,
// SETUP.EXE or INSTALL.EXE in the root, else the root's only .exe. The
// program is found as Windows finds it: in quotes up to the closing one,
// else the shortest prefix ending at a blank that names a file, a name
// without extension as .com, .exe or .bat (PATHEXT's order). A quoted
// argument is proposed without its quotes where its text has no blank, and
// left out otherwise (the field cannot hold quotes, and the blank would
// split it), which the note says. A path with "..", another drive or naming
// nothing on the disc proposes no command, nor does a program path with a
// blank whose shorter part up to a blank names another file (unquoted, as a
// field holds it, that file would start). Alt Command: the first shell\VERB\command= that
// names another program on the disc, a Windows executable where the command
// is one and not where it is not (both start the same way). Description: label=, else the Joliet
// label where it says more than the volume label, else the volume label in
// words. A text the database cannot store is
// not proposed.
[[nodiscard]] EntryProposal ProposeDataEntry(const DataDiscFacts& disc);

// An audio disc's Description: its CD-TEXT album title.
[[nodiscard]] EntryProposal ProposeAudioEntry(std::string_view albumTitle);

// A title a dump list gives a disc, as the Description proposes it: on one
// line, blanks at its ends removed; "" when the database cannot store it.
[[nodiscard]] std::string ListedTitleProposal(std::string_view title);

// A volume label as words: "MYGAME_D1" -> "Mygame D1".
[[nodiscard]] std::string LabelAsWords(std::string_view label);

// Whether a program's name ends in .exe, .com, .bat or .pif (any case).
[[nodiscard]] bool IsWindowsExecutable(std::string_view program);

} // namespace rivo
