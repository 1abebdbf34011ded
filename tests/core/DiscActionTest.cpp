// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks what acting on a found disc starts: audio class, own command, class records, the Alt directory.
#include "core/DiscAction.h"
#include "core/SharedState.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

DiscRecord Record(int cls, const std::string& command, const std::string& alt, const std::string& dir)
{
    DiscRecord record;
    // The class is a signed 16-bit number, so the -1 of one case below arrives as a negative
    // class.
    record.DiscClass = static_cast<std::int16_t>(cls);
    record.Command = command;
    record.AltCommand = alt;
    record.WorkDir = dir;
    return record;
}

// Default drive D:\, the disc in E:\; record 1 the audio player, record 3 a
// viewer class, and the entries from record 10 on.
SharedState State(const std::vector<DiscRecord>& entries, int curRec, bool alt = false, std::int32_t audioId = 0)
{
    // A record's number is its place in the table, counted from 1, so the order of the appends
    // below matters.
    SharedState state;
    DiscRecord settings = Record(0, "player D:\\x", "altplayer", "D:\\MUSIC");
    // Record 1 keeps the default drive in its label field; commands that start with this drive are
    // pointed at the disc's drive.
    settings.VolLabel = "D:\\";
    state.DiscTable.append(settings);
    state.DiscTable.append(Record(0, "", "", ""));
    state.DiscTable.append(Record(0, "D:\\VIEW\\VIEW.EXE", "C:\\TOOLS\\VIEW.EXE", "D:\\VIEW"));
    // Empty records fill the places up to 9, so that the first entry given becomes record 10.
    for (int record = 4; record <= 9; ++record)
        state.DiscTable.append({});
    for (const DiscRecord& entry : entries)
        state.DiscTable.append(entry);
    state.CurRec = curRec;
    state.AltDown = alt;
    // An audio disc has an id but no drive root and no size text; a data disc has the reverse.
    state.Disc = {audioId ? "" : "E:\\", "", audioId ? "" : " 1", audioId};
    return state;
}

} // namespace

TEST(PlanDiscAction, ClassesAndAlternates)
{
    struct Case {
        const char* what;
        SharedState state;
        DiscAction expected;
    };
    // An audio entry's own fields must not show up in the plan: the player comes from record 1.
    const DiscRecord audioEntry = Record(1, "D:\\ignored", "D:\\ignored", "D:\\ignored");
    // The blanks at the end are dropped from the command, and the small "d:" of the alternate is
    // replaced like the capital one.
    const DiscRecord ownCommand = Record(0, "D:\\GAMES\\RUN.EXE /W  ", "d:\\GAMES\\ALT.EXE", "D:\\GAMES");
    const DiscRecord viewerEntry = Record(3, "D:\\PICS\\A.GIF", "/fast", "ignored");
    // Audio commands keep "D:\x" even with a disc in E:, and get no directory. For class 3 the
    // entry's command follows the class program as its argument, and the directory is the class
    // record's; with Alt it is cut from the alternate command. A class record that is empty or
    // past the table adds nothing, so " opts" keeps the blank that joins the two parts. The viewer
    // entry in the first class 3 case is the sixth given, hence record 15.
    const Case cases[] = {
        {"audio class", State({audioEntry}, 10, false, 2506),
         {true, 1, "", "player D:\\x", WindowStyle::Minimized}},
        {"audio class, Alt", State({audioEntry}, 10, true, 2506),
         {true, 1, "", "altplayer", WindowStyle::Minimized}},
        {"audio class found by a data disc", State({audioEntry}, 10),
         {true, 1, "", "player D:\\x", WindowStyle::Minimized}},
        {"own command", State({ownCommand}, 10),
         {false, 10, "E:\\GAMES", "E:\\GAMES\\RUN.EXE /W", WindowStyle::Normal}},
        {"own command, Alt", State({ownCommand}, 10, true),
         {false, 10, "E:\\GAMES", "E:\\GAMES\\ALT.EXE", WindowStyle::Normal, true}},
        {"class 3", State({{}, {}, {}, {}, {}, viewerEntry}, 15),
         {false, 3, "E:\\VIEW", "E:\\VIEW\\VIEW.EXE E:\\PICS\\A.GIF", WindowStyle::Normal}},
        {"class 3, Alt", State({viewerEntry}, 10, true),
         {false, 3, "C:\\TOOLS", "C:\\TOOLS\\VIEW.EXE /fast", WindowStyle::Normal, true}},
        {"class 0 without command", State({Record(0, "", "", "")}, 10),
         {false, 10, "", "", WindowStyle::Normal}},
        {"class record without command", State({Record(2, "opts", "", "")}, 10),
         {false, 2, "", " opts", WindowStyle::Normal}},
        {"class past the table", State({Record(30, "opts", "", "")}, 10),
         {false, 30, "", " opts", WindowStyle::Normal}},
        {"negative class counts as own command", State({Record(-1, "RUN", "", "")}, 10),
         {false, 10, "", "RUN", WindowStyle::Normal}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanDiscAction(c.state), c.expected) << c.what;
}

TEST(AltCommandDirectory, TextBeforeTheLastBackslashFromTheSecondCharacter)
{
    struct Case {
        std::string altCommand;
        std::string directory;
    };
    // The command is cut as plain text, not taken apart into program and arguments, so "wine "
    // stays in front. A backslash in first place does not count, and the one cut at is dropped
    // even after a drive: "D:\RUN.EXE" gives "D:".
    const Case cases[] = {
        {"C:\\TOOLS\\VIEW.EXE", "C:\\TOOLS"},
        {"VIEW.EXE", ""},
        {"\\VIEW.EXE", ""},
        {"D:\\RUN.EXE", "D:"},
        {"wine E:\\GAME\\RUN.EXE /x", "wine E:\\GAME"},
        {"A\\", "A"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AltCommandDirectory(c.altCommand), c.directory) << c.altCommand;
}

TEST(PlanDiscAction, EntrysProgramIsFoundOnItsDrive)
{
    // The disc in E holds "Setup Files\Setup.exe"; the substituted text is what is looked up.
    const NamesFileOnDrive disc = [](char letter, const std::vector<std::string>& components) {
        // Standing in for the drive, it knows a single file. Asking for the letter E shows that
        // the D: of the entry was replaced before the lookup.
        return letter == 'E' && components == std::vector<std::string>{"Setup Files", "Setup.exe"};
    };
    // Both commands have a blank inside the path, so the text alone does not tell where the
    // program ends. The second also leaves out the ".exe".
    SharedState state = State({Record(3, "D:\\Setup Files\\Setup.exe /lang en", "", ""),
                               Record(0, "D:\\Setup Files\\Setup /lang en", "", "")},
                              10);
    // The quotes close after the file that was found; " /lang en" stays outside them.
    EXPECT_EQ(PlanDiscAction(state, disc).commandLine, "E:\\VIEW\\VIEW.EXE \"E:\\Setup Files\\Setup.exe\" /lang en")
        << "one argument of the class program";
    state.CurRec = 11;
    // "Setup" is found as "Setup.exe", and the name found is what goes into the command line.
    EXPECT_EQ(PlanDiscAction(state, disc).commandLine, "\"E:\\Setup Files\\Setup.exe\" /lang en") << "an own command";
    // Without a lookup the drive is still replaced, but no quotes and no extension are added.
    EXPECT_EQ(PlanDiscAction(state).commandLine, "E:\\Setup Files\\Setup /lang en") << "nothing to look in";
}
