// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the proposals a disc's autorun.inf, files and labels give for its
// new entry: programs found as Windows finds them, documents, what is left
// out and why, the Description from the labels, an audio disc's CD-TEXT.
#include "core/EntryProposal.h"

#include <gtest/gtest.h>

#include <map>

using namespace rivo;

namespace {

// The files of the disc in drive E, keyed by their path in lower case.
const std::map<std::string, std::string> DiscFiles = {
    {"autorun.inf", "E:\\AUTORUN.INF"},
    {"menu.exe", "E:\\Menu.exe"},
    {"setup\\setup.exe", "E:\\SETUP\\Setup.exe"},
    {"player\\play.exe", "E:\\Player\\Play.exe"},
    {"docs\\readme.htm", "E:\\DOCS\\README.HTM"},
    {"setup files\\setup.exe", "E:\\Setup Files\\Setup.exe"},
    {"install.bat", "E:\\INSTALL.BAT"},
    {"index.htm", "E:\\INDEX.HTM"},
};

// Plays the disc's file look-up: joins the components with backslashes, lowers A to Z and searches
// the map, so {"SETUP", "SETUP.EXE"} finds "E:\SETUP\Setup.exe". The result has the disc's own
// spelling, which the proposals are expected to carry. Folders have no key of their own, so
// "setup" alone gives nullopt.
std::optional<std::string> StoredPathOf(const std::vector<std::string>& components)
{
    std::string key;
    for (const std::string& component : components) {
        if (!key.empty())
            key += '\\';
        for (char c : component)
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const auto found = DiscFiles.find(key);
    // Wrapping the string in std::optional gives both branches a common type; a bare string beside
    // nullopt would not compile.
    return found == DiscFiles.end() ? std::nullopt : std::optional(found->second);
}

// Builds the facts of a disc in drive E. Its root lists a single .exe, Menu.exe, so a command can
// be proposed even without an autorun.inf. With the default labels the title becomes "Mygame D1",
// and an empty joliet stands for a disc without a Joliet label.
DataDiscFacts Disc(std::optional<std::string> autorun, std::string label = "MYGAME_D1", std::string joliet = "")
{
    DataDiscFacts disc;
    disc.drive = 'E';
    disc.volumeLabel = std::move(label);
    disc.jolietLabel = std::move(joliet);
    disc.autorunInf = std::move(autorun);
    disc.rootFiles = {"AUTORUN.INF", "Menu.exe", "README.TXT"};
    disc.storedPathOf = StoredPathOf;
    return disc;
}

} // namespace

// The lone .exe of the root is proposed only when there is no autorun.inf or no [autorun] section
// in it. A section whose open= finds nothing, such as open=absent.exe, leaves the command empty
// although Menu.exe is there.
TEST(EntryProposal, AutorunTextsGiveProposals)
{
    struct Case {
        const char* what;
        std::optional<std::string> autorun;
        std::string command, workDir, altCommand, title;
        bool windowsProgram;
    };
    // The 10,485,760 bytes of filler follow the open= line without a line break, so the entry must
    // still be read from the start of a huge text.
    const std::string tenMegabytes = "[autorun]\nopen=menu.exe\n" + std::string(10 << 20, 'x');
    // Each verb costs look-ups on the disc: only the first 16 are tried.
    std::string manyVerbs = "[autorun]\nopen=menu.exe\n";
    for (int verb = 1; verb <= 16; ++verb)
        manyVerbs += "shell\\v" + std::to_string(verb) + "\\command=absent.exe\n";
    // This seventeenth verb names a program that is on the disc, so it would become the alt
    // command if it were tried; its case expects none.
    manyVerbs += "shell\\late\\command=setup\\setup.exe\n";
    // Paths count from the disc's root, with or without a leading backslash or the disc's own
    // drive letter; "..", other drives and network paths give nothing. The working folder is the
    // program's: "E:\" with its backslash for the root, "E:\SETUP" without one for a folder. The
    // junk text is given its length of 28, since a std::string made from the literal alone would
    // end at the first zero byte and be empty.
    const Case cases[] = {
        {"a menu", "[autorun]\nopen=menu.exe\n", "E:\\Menu.exe", "E:\\", "", "Mygame D1", true},
        {"spelled as on the disc, with arguments", "[autorun]\nopen=SETUP\\SETUP.EXE /auto\nlabel=My Game\n",
         "E:\\SETUP\\Setup.exe /auto", "E:\\SETUP", "", "My Game", true},
        {"the run's drive and a leading backslash", "[autorun]\nopen=e:\\player\\play.exe\nshell\\install\\command=\\SETUP\\setup.exe",
         "E:\\Player\\Play.exe", "E:\\Player", "E:\\SETUP\\Setup.exe", "Mygame D1", true},
        {"shellexecute of a document", "[autorun]\nshellexecute=docs/readme.htm\n", "E:\\DOCS\\README.HTM", "E:\\DOCS", "",
         "Mygame D1", false},
        {"a verb naming the same program is no alt command",
         "[autorun]\nopen=menu.exe\nshell\\again\\command=MENU.EXE /again\nshell\\install\\command=setup\\setup.exe /i",
         "E:\\Menu.exe", "E:\\", "E:\\SETUP\\Setup.exe /i", "Mygame D1", true},
        {"a document is no alt command beside a Windows program",
         "[autorun]\nopen=menu.exe\nshell\\readme\\command=docs\\readme.htm\nshell\\play\\command=player\\play.exe\n",
         "E:\\Menu.exe", "E:\\", "E:\\Player\\Play.exe", "Mygame D1", true},
        {"an alt command without a command", "[autorun]\nopen=absent.exe\nshell\\readme\\command=docs\\readme.htm\n", "", "",
         "E:\\DOCS\\README.HTM", "Mygame D1", false},
        {"..", "[autorun]\nopen=..\\menu.exe\n", "", "", "", "Mygame D1", false},
        {".. inside", "[autorun]\nopen=setup\\..\\menu.exe\n", "", "", "", "Mygame D1", false},
        {"another drive", "[autorun]\nopen=C:\\menu.exe\nshell\\x\\command=D:\\setup\\setup.exe\n", "", "", "", "Mygame D1", false},
        {"another machine", "[autorun]\nopen=\\\\server\\share\\menu.exe\n", "", "", "", "Mygame D1", false},
        {"naming nothing on the disc", "[autorun]\nopen=absent.exe\n", "", "", "", "Mygame D1", false},
        {"a folder", "[autorun]\nopen=setup\n", "", "", "", "Mygame D1", false},
        {"a quoted argument with a blank is left out", "[autorun]\nopen=menu.exe \"a b\"\n", "E:\\Menu.exe", "E:\\", "",
         "Mygame D1", true},
        {"no section: the lone .exe", "open=setup\\setup.exe\n", "E:\\Menu.exe", "E:\\", "", "Mygame D1", true},
        {"binary junk", std::string("\0\x01\x02\xFF[autorun\0]\nopen=menu.exe", 28), "E:\\Menu.exe", "E:\\", "", "Mygame D1", true},
        {"a verb after the first 16", manyVerbs, "E:\\Menu.exe", "E:\\", "", "Mygame D1", true},
        {"10 MB", tenMegabytes, "E:\\Menu.exe", "E:\\", "", "Mygame D1", true},
        {"no autorun.inf", std::nullopt, "E:\\Menu.exe", "E:\\", "", "Mygame D1", true},
    };
    for (const Case& c : cases) {
        const EntryProposal proposal = ProposeDataEntry(Disc(c.autorun));
        EXPECT_EQ(proposal.command, c.command) << c.what;
        EXPECT_EQ(proposal.workDir, c.workDir) << c.what;
        EXPECT_EQ(proposal.altCommand, c.altCommand) << c.what;
        EXPECT_EQ(proposal.title, c.title) << c.what;
        // The flag describes the command, not the alt command: it is false for a document and when
        // no command is proposed.
        EXPECT_EQ(proposal.windowsProgram, c.windowsProgram) << c.what;
    }
}

// Covers how a command line is split and what is lost when its quotes go. A program with a blank
// in its path may lose them as long as the plain line still finds the same file, as "Setup
// Files\Setup.exe" does here because the disc has no Setup.exe in its root.
TEST(EntryProposal, ProposalsStartAsWindowsStartsThem)
{
    struct Case {
        const char* what;
        std::string autorun, command;
        // Both flags can be false at once: open=index.htm gives a command that is neither a
        // program nor a document to open, while shellexecute=index.htm sets document.
        bool windowsProgram, document;
        std::string leftOut;   // what the note adds
    };
    // Every case takes its command from autorun.inf and its title from the volume label, so all
    // the notes begin alike. leftOut is appended directly and has to bring its own leading blank.
    const std::string note = "Proposed from the disc's autorun.inf and volume label; nothing was run.";
    // Quotes may open inside a word and need not be closed. In the last case /a:"x y" holds a
    // blank and is dropped, /b:"z" becomes /b:z, the empty "" is dropped too, and the unclosed "w
    // becomes w, which leaves "/b:z w". The note lists the dropped arguments in their order and
    // changes to the plural for two.
    const Case cases[] = {
        {"a quoted program with a blank", "open=\"Setup Files\\Setup.exe\" /lang en", "E:\\Setup Files\\Setup.exe /lang en",
         true, false, ""},
        {"an unquoted one: the shortest prefix naming a file", "open=Setup Files\\Setup.exe /lang en",
         "E:\\Setup Files\\Setup.exe /lang en", true, false, ""},
        {"shellexecute of a document", "shellexecute=index.htm", "E:\\INDEX.HTM", false, true, ""},
        {"shellexecute of a program", "shellexecute=menu.exe", "E:\\Menu.exe", true, false, ""},
        {"open= of a document is no document to open", "open=index.htm", "E:\\INDEX.HTM", false, false, ""},
        {"no extension: .exe", "open=MENU /x", "E:\\Menu.exe /x", true, false, ""},
        {"no extension: .bat", "open=install", "E:\\INSTALL.BAT", true, false, ""},
        {"a quoted argument without a blank", "open=menu.exe /dir \"C:\\Games\"", "E:\\Menu.exe /dir C:\\Games", true,
         false, ""},
        {"a quoted argument with a blank", "open=menu.exe /dir \"C:\\Program Files\\Demo\" /q", "E:\\Menu.exe /dir /q",
         true, false, " Left out the argument \"C:\\Program Files\\Demo\": its blanks would split it without its quotes, which a field cannot hold."},
        {"quotes inside a word, two left out", "open=menu.exe /a:\"x y\" /b:\"z\" \"\" \"w", "E:\\Menu.exe /b:z w", true, false,
         " Left out the arguments \"/a:x y\", \"\": their blanks would split them without their quotes, which a field cannot hold."},
    };
    for (const Case& c : cases) {
        // The section header is added here; without it the entry would not count and the lone
        // Menu.exe would be proposed.
        const EntryProposal proposal = ProposeDataEntry(Disc("[autorun]\n" + c.autorun + "\n"));
        EXPECT_EQ(proposal.command, c.command) << c.what;
        EXPECT_EQ(proposal.windowsProgram, c.windowsProgram) << c.what;
        EXPECT_EQ(proposal.document, c.document) << c.what;
        EXPECT_EQ(proposal.note, note + c.leftOut) << c.what;
    }
}

TEST(EntryProposal, ACommandThatWouldStartAnotherFileIsNotProposed)
{
    // Unquoted, "E:\Setup Files\Setup.exe" starts E:\Setup.exe, found first.
    DataDiscFacts disc = Disc("[autorun]\nopen=\"Setup Files\\Setup.exe\" /lang en\nshell\\x\\command=\"Setup Files\\Setup.exe\"\n");
    // Unlike StoredPathOf, this look-up also knows a setup.exe in the root. Cut at its first
    // blank, the unquoted line names E:\Setup, which becomes E:\Setup.exe and exists, so the
    // longer path is never reached. The command and the verb name the same program, and both are
    // dropped.
    disc.storedPathOf = [](const std::vector<std::string>& components) -> std::optional<std::string> {
        std::string key;
        for (const std::string& component : components)
            key += (key.empty() ? "" : "\\") + component;
        // The cast matters because std::tolower is undefined for a negative value other than EOF,
        // which a plain char above 127 can be.
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key == "setup files\\setup.exe")
            return "E:\\Setup Files\\Setup.exe";
        if (key == "setup.exe")
            return "E:\\SETUP.EXE";
        return std::nullopt;
    };
    const EntryProposal proposal = ProposeDataEntry(disc);
    EXPECT_EQ(proposal.command, "");
    EXPECT_EQ(proposal.altCommand, "");
    // The note does not count autorun.inf among the sources, as neither of its commands was used;
    // the refusal follows as a sentence of its own.
    EXPECT_EQ(proposal.note, "Proposed from the disc's volume label; nothing was run. No command is proposed: without its "
                             "quotes, which a field cannot hold, \"E:\\Setup Files\\Setup.exe\" would start another file "
                             "of the disc.");
}

// Only rootFiles changes between the calls, while the look-up knows all four programs throughout,
// so the listing decides the result. An installer, setup.exe or INSTALL.EXE, is preferred to
// another program beside it.
TEST(EntryProposal, RootProgramsWithoutAutorun)
{
    DataDiscFacts disc = Disc(std::nullopt);
    disc.rootFiles = {"README.TXT", "Menu.exe", "setup.exe"};
    const std::map<std::string, std::string> files = {{"setup.exe", "E:\\setup.exe"}, {"menu.exe", "E:\\Menu.exe"},
                                                      {"install.exe", "E:\\INSTALL.EXE"}, {"b.exe", "E:\\B.EXE"}};
    // The look-up holds files by reference, so it may be called only while that map is in scope.
    disc.storedPathOf = [&](const std::vector<std::string>& components) -> std::optional<std::string> {
        // front() needs at least one component. The size check below turns away paths inside
        // folders, so only files in the root are found.
        std::string key = components.front();
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto found = files.find(key);
        return components.size() == 1 && found != files.end() ? std::optional(found->second) : std::nullopt;
    };
    EXPECT_EQ(ProposeDataEntry(disc).command, "E:\\setup.exe");
    EXPECT_EQ(ProposeDataEntry(disc).note, "Proposed from the disc's setup.exe and volume label; nothing was run.");
    disc.rootFiles = {"INSTALL.EXE", "Menu.exe"};
    EXPECT_EQ(ProposeDataEntry(disc).command, "E:\\INSTALL.EXE");
    disc.rootFiles = {"Menu.exe", "B.EXE"};
    EXPECT_EQ(ProposeDataEntry(disc).command, "") << "two programs, neither an installer";
    disc.rootFiles = {"README.TXT"};
    EXPECT_TRUE(ProposeDataEntry(disc).command.empty());
}

// The title comes from the label= of autorun.inf, then the Joliet label, then the volume label. A
// label= with double quotes is passed over as a whole, not stripped, so Say "hi" gives way to My
// Game. A Joliet label is used as spelled; only the volume label is turned into words.
TEST(EntryProposal, DescriptionFromLabelJolietOrVolumeLabel)
{
    EXPECT_EQ(ProposeDataEntry(Disc("[autorun]\nlabel=From Autorun\n", "MYGAME", "My Game")).title, "From Autorun");
    EXPECT_EQ(ProposeDataEntry(Disc("[autorun]\nlabel=Say \"hi\"\n", "MYGAME", "My Game")).title, "My Game");
    const EntryProposal joliet = ProposeDataEntry(Disc(std::nullopt, "MYGAME", "My Game"));
    EXPECT_EQ(joliet.title, "My Game");
    EXPECT_EQ(joliet.note, "Proposed from the disc's Menu.exe and Joliet label; nothing was run.");
    // autorun.inf is named here for the command it gave, as it has no label= and the title comes
    // from the volume label.
    EXPECT_EQ(ProposeDataEntry(Disc("[autorun]\nopen=menu.exe\n", "__CD_2__", "")).note,
              "Proposed from the disc's autorun.inf and volume label; nothing was run.");
    EXPECT_EQ(ProposeDataEntry(Disc(std::nullopt, "MYGAME_D1", "MYGAME_D1")).title, "Mygame D1")
        << "a Joliet label that only repeats the volume label";
    EXPECT_EQ(ProposeDataEntry(Disc(std::nullopt, "", "")).title, "");

    // Underscores part the words and leave no blank at either end, and a word in capitals keeps
    // only its first one: "__CD_2__" gives "Cd 2".
    EXPECT_EQ(LabelAsWords("MYGAME_D1"), "Mygame D1");
    EXPECT_EQ(LabelAsWords("__CD_2__"), "Cd 2");
    EXPECT_EQ(LabelAsWords("ALREADY Words"), "Already Words");
    EXPECT_EQ(LabelAsWords(""), "");
}

// The album title is the only source for an audio disc. Blanks and tabs around it are cut off. A
// missing title, or one with double quotes, gives an empty proposal, not one with a cleaned title.
TEST(EntryProposal, AudioDiscTitleFromCdText)
{
    EXPECT_EQ(ProposeAudioEntry("  Songs of the Sea \t").title, "Songs of the Sea");
    EXPECT_EQ(ProposeAudioEntry("Songs of the Sea").note, "Proposed from the disc's CD-TEXT album title; nothing was run.");
    EXPECT_TRUE(ProposeAudioEntry("").empty());
    EXPECT_TRUE(ProposeAudioEntry("A \"quoted\" title").empty());
}
