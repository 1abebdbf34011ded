// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that autorun.inf is read as Windows reads it, broken files included.
#include "core/AutorunInf.h"

#include <gtest/gtest.h>

#include <map>

using namespace rivo;

namespace {

// ASCII text as UTF-16 code units.
std::string Utf16(const std::string& ascii, bool bigEndian)
{
    std::string bytes;
    // Holds for ASCII only, since the high byte is always written as zero: 'o' becomes 00 6F in
    // big-endian order and 6F 00 in little-endian.
    for (char c : ascii) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

} // namespace

TEST(AutorunInf, ReadAsWindowsReadsIt)
{
    struct Case {
        const char* what;
        std::string text;
        AutorunInf expected;
    };
    // A comment line as long as the whole read limit. With "[autorun]\n" before it, the open line
    // after it starts past the limit, so the section is found but its command is not.
    const std::string big(AutorunReadLimit, ';');
    // The leading true says that a section was found; a text without one must equal a default
    // AutorunInf, even if it has open and label lines. A bad value is dropped whole and reading
    // goes on: both the command with a NUL in it and the one a character over the limit leave open
    // empty, yet the label after them counts. The NUL case gives its length, 36, to keep the bytes
    // past the NUL. A verb needs a command but no caption, so readme is listed and empty is not.
    const Case cases[] = {
        {"plain", "[autorun]\r\nopen=menu.exe\r\nicon=menu.exe,0\r\n",
         {true, "menu.exe", "", "", "menu.exe,0", {}}},
        {"case, blanks, comments, LF", "; a disc\n[AutoRun]\n  OPEN = Menu.exe /full \n;open=other.exe\nLabel=\"My Game\"\n",
         {true, "Menu.exe /full", "", "My Game", "", {}}},
        {"a command keeps its quotes", "[autorun]\nopen=\"My Game\\run.exe\"\nicon=\"run.exe\"\n",
         {true, "\"My Game\\run.exe\"", "", "", "run.exe", {}}},
        {"first value counts, only the first section", "[autorun]\nopen=a.exe\nopen=b.exe\n[other]\nlabel=x\n[autorun]\nlabel=y\n",
         {true, "a.exe", "", "", "", {}}},
        {"verbs with captions", "[autorun]\nshell\\install=&Install the game\nshell\\install\\command=setup\\setup.exe\nshell\\readme\\command=docs\\readme.htm\nshell\\empty=Nothing\n",
         {true, "", "", "", "", {{"install", "&Install the game", "setup\\setup.exe"}, {"readme", "", "docs\\readme.htm"}}}},
        {"Windows-1252", "[autorun]\nlabel=Caf\xE9 \x80\n", {true, "", "", "Caf\xC3\xA9 \xE2\x82\xAC", "", {}}},
        {"UTF-8 mark", "\xEF\xBB\xBF[autorun]\nlabel=Caf\xC3\xA9\n", {true, "", "", "Caf\xC3\xA9", "", {}}},
        {"UTF-16 mark", "\xFF\xFE" + Utf16("[autorun]\r\nopen=x.exe", false), {true, "x.exe", "", "", "", {}}},
        {"UTF-16 big-endian mark", "\xFE\xFF" + Utf16("[autorun]\nlabel=", true) + std::string("\x01\x31\xD8\x3D\xDE\x00", 6),
         {true, "", "", "\xC4\xB1\xF0\x9F\x98\x80", "", {}}},
        {"no section", "open=menu.exe\nlabel=Game\n", {}},
        {"NUL bytes", std::string("[autorun]\nopen=menu\0.exe\nlabel=Game\n", 36), {true, "", "", "Game", "", {}}},
        {"binary junk", "\x7F\x45LF\x02\x01\x01[\xFF\xFE\x00]\n\x01\x02=\x03", {}},
        {"beyond the first 64 KiB", "[autorun]\n" + big + "\nopen=menu.exe\n", {true, "", "", "", "", {}}},
        {"overlong line", "[autorun]\nopen=" + std::string(AutorunValueLimit + 1, 'x') + "\nlabel=Game\n",
         {true, "", "", "Game", "", {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAutorunInf(c.text), c.expected) << c.what;
}

TEST(AutorunInf, CommandLineSplitsAtTheProgram)
{
    // An unquoted program ends at the first blank, a quoted one at its closing quote, or at the
    // end of the text if there is none. The blanks between arguments stay as typed, here two
    // before /q.
    EXPECT_EQ(SplitAutorunCommand("setup.exe /auto  /q"), (AutorunCommand{"setup.exe", "/auto  /q"}));
    EXPECT_EQ(SplitAutorunCommand("\"My Game\\run.exe\" -x"), (AutorunCommand{"My Game\\run.exe", "-x"}));
    EXPECT_EQ(SplitAutorunCommand("\"unclosed quote"), (AutorunCommand{"unclosed quote", ""}));
    EXPECT_EQ(SplitAutorunCommand("  "), (AutorunCommand{"", ""}));
}
