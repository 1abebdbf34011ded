// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a command's unquoted program path with blanks is found as
// Windows finds it, on the files of the drive the path names.
#include "core/WindowsProgramPath.h"

#include <gtest/gtest.h>

#include <set>

using namespace rivo;

namespace {

// The files of drive E (a disc) and drive C (a folder), in upper case.
const std::set<std::string> Files = {
    "E:\\SETUP FILES\\SETUP.EXE", "E:\\MY GAME.EXE",  "E:\\A\\B C\\D E.EXE",  "E:\\A\\B C\\D.EXE",
    "E:\\X\\Y.EXE",              "E:\\INSTALL",      "E:\\TOOLS\\RUN",       "E:\\TOOLS\\RUN.EXE",
    "E:\\DOCS\\READ ME.HTM",     "C:\\PROGRAM FILES\\DEMO\\DEMO.EXE",
};

// Stands in for the drive look-up that WithProgramFound is given: it joins the letter and the
// components with backslashes and answers from Files. For 'e' with "setup files" and "setup.exe"
// it asks for E:\SETUP FILES\SETUP.EXE and says true.
bool NamesFile(char letter, const std::vector<std::string>& components)
{
    std::string path = std::string(1, letter) + ":";
    for (const std::string& component : components)
        path += "\\" + component;
    // Files is in upper case, so raising the whole path makes the look-up ignore case. The cast to
    // unsigned char is needed because toupper is undefined for a negative char.
    for (char& c : path)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Files.contains(path);
}

TEST(WindowsProgramPath, ShortestPrefixNamingAFileIsTheProgram)
{
    struct Case {
        const char* what;
        std::string command, expected;
    };
    // In "E:\A\B C\D E.EXE /x" the prefix E:\A\B names no file, but E:\A\B C\D does once .exe is
    // added, so it wins over the longer D E.EXE and the rest becomes arguments. With both RUN and
    // RUN.EXE on the disc the .exe is taken; INSTALL has none beside it and stays as written.
    // Quotes are added where the program found holds a blank.
    const Case cases[] = {
        {"a blank in a folder", "E:\\Setup Files\\Setup.exe /lang en", "\"E:\\Setup Files\\Setup.exe\" /lang en"},
        {"a blank in the file name, .exe added", "E:\\My Game -window", "\"E:\\My Game.exe\" -window"},
        {"several candidates: the shortest wins", "E:\\A\\B C\\D E.EXE /x", "\"E:\\A\\B C\\D.exe\" E.EXE /x"},
        {"any case", "e:\\setup files\\setup.exe", "\"e:\\setup files\\setup.exe\""},
        {"the first word alone is the program", "E:\\X\\Y.EXE C", "E:\\X\\Y.EXE C"},
        {".exe added to the first word", "E:\\TOOLS\\RUN /q", "E:\\TOOLS\\RUN.exe /q"},
        {"a file without extension, no .exe beside it", "E:\\INSTALL now", "E:\\INSTALL now"},
        {"a document with a blank", "E:\\Docs\\Read Me.htm", "\"E:\\Docs\\Read Me.htm\""},
        {"a run of blanks", "E:\\Setup  Files\\Setup.exe", "E:\\Setup  Files\\Setup.exe"},
        {"names nothing: today's split", "E:\\No Such\\Thing.exe /a", "E:\\No Such\\Thing.exe /a"},
        {"already quoted", "\"E:\\Setup Files\\Setup.exe\" /lang", "\"E:\\Setup Files\\Setup.exe\" /lang"},
        {"another drive, a folder", "C:\\Program Files\\Demo\\Demo.exe -x", "\"C:\\Program Files\\Demo\\Demo.exe\" -x"},
        {"a drive without the file", "F:\\Setup Files\\Setup.exe", "F:\\Setup Files\\Setup.exe"},
        {"no drive letter", "Setup Files\\Setup.exe", "Setup Files\\Setup.exe"},
        {"a bare program", "wine E:\\Setup Files\\Setup.exe", "wine E:\\Setup Files\\Setup.exe"},
        {"the root alone", "E:\\ x", "E:\\ x"},
        {"leading and trailing blanks", "  E:\\Setup Files\\Setup.exe  ", "  \"E:\\Setup Files\\Setup.exe\""},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithProgramFound(c.command, NamesFile), c.expected) << c.what;
}

TEST(WindowsProgramPath, LookUpsAreBounded)
{
    int lookUps = 0;
    const auto counting = [&](char, const std::vector<std::string>&) {
        ++lookUps;
        return false;
    };
    // More than 2000 blanks could each end a candidate path, and the look-up refuses them all, so
    // no hit can cut the search short. Finding nothing must give the command back unchanged.
    const std::string command = "E:\\" + std::string(5000, 'a') + std::string(2000, ' ') + "b c d e f g h i j k l m n o p q r s t u v w x y z";
    EXPECT_EQ(WithProgramFound(command, counting), command);
    EXPECT_LE(lookUps, static_cast<int>(ProgramPathCandidateLimit));
    // With an empty look-up there is nothing to ask, so even a command that the first test sees
    // quoted comes back as it was.
    EXPECT_EQ(WithProgramFound("E:\\Setup Files\\Setup.exe", {}), "E:\\Setup Files\\Setup.exe") << "no look-up";
}

} // namespace
