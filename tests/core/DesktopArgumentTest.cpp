// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how the program's argument is read: drive letters as given, paths,
// file:// and cdda:// URIs decoded without their query and fragment, other
// URIs refused.
#include "core/DesktopArgument.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// path is empty for the drive letter form, which leaves the text itself to be judged elsewhere.
struct Case {
    const char* text;
    ArgumentForm form;
    const char* path;
};

TEST(DesktopArgument, FormsAndDecodedPaths)
{
    // A plain word such as "data" or "file" gets the drive letter form although it names no drive;
    // DriveLetterNamed is what tells a real letter. The scheme is read in either case, "localhost"
    // counts as this machine, and %ff stays a raw byte although it is not UTF-8. In a cdda URI the
    // host part is a device name under /dev; with an empty host the path is used. Query and
    // fragment are cut before decoding: decoded first, "/a%3Fb%23c" would shrink to "/a".
    const Case cases[] = {
        {"E", ArgumentForm::DriveLetter, ""},
        {"", ArgumentForm::DriveLetter, ""},
        {"data", ArgumentForm::DriveLetter, ""},
        {"E:", ArgumentForm::DriveLetter, ""},
        {"file", ArgumentForm::DriveLetter, ""},
        {"/dev/sr0", ArgumentForm::Path, "/dev/sr0"},
        {"discs/game.iso", ArgumentForm::Path, "discs/game.iso"},
        {"/run/media/me/GAME DISC", ArgumentForm::Path, "/run/media/me/GAME DISC"},
        {"file:///run/media/me/GAME%20DISC/", ArgumentForm::Path, "/run/media/me/GAME DISC/"},
        {"FILE://localhost/a%2fb%C3%A9", ArgumentForm::Path, "/a/b\xC3\xA9"},
        {"file:///x%ffy", ArgumentForm::Path, "/x\xffy"},
        {"cdda://sr0", ArgumentForm::AudioPath, "/dev/sr0"},
        {"cdda://sr1/", ArgumentForm::AudioPath, "/dev/sr1"},
        {"cdda:///home/me/album.cue", ArgumentForm::AudioPath, "/home/me/album.cue"},
        // A query and a fragment are no part of the path; escaped, "?" and "#" are.
        {"file:///discs/game.iso?y", ArgumentForm::Path, "/discs/game.iso"},
        {"file:///discs/game.iso#part", ArgumentForm::Path, "/discs/game.iso"},
        {"file:///discs/game.iso?a=b#c?d", ArgumentForm::Path, "/discs/game.iso"},
        {"file://localhost/x?", ArgumentForm::Path, "/x"},
        {"file:///a%3Fb%23c", ArgumentForm::Path, "/a?b#c"},
        {"cdda://sr0?track=2", ArgumentForm::AudioPath, "/dev/sr0"},
        {"cdda:///home/me/album.cue#1", ArgumentForm::AudioPath, "/home/me/album.cue"},
    };
    for (const Case& c : cases) {
        const DesktopArgument parsed = ParseDesktopArgument(c.text);
        EXPECT_EQ(parsed.form, c.form) << c.text << ": " << parsed.problem;
        EXPECT_EQ(parsed.path, c.path) << c.text;
    }
}

TEST(DesktopArgument, UrisThatNameNoLocalDiscAreRefusedWithAReason)
{
    const char* cases[] = {
        "http://example.org/disc.iso", "smb://server/share", "file://otherhost/disc.iso",
        "file:///a%2", "file:///a%zz", "file:///a%00b", "cdda://", "cdda://..", "file://?x=/y", "file:///a%2?b",
    };
    for (const char* text : cases) {
        const DesktopArgument parsed = ParseDesktopArgument(text);
        EXPECT_EQ(parsed.form, ArgumentForm::Invalid) << text;
        // The message must quote the argument just as it was given.
        EXPECT_NE(parsed.problem.find(text), std::string::npos) << parsed.problem;
    }
}

TEST(DesktopArgument, DriveLettersAreALetterAloneWithItsColonAndBackslash)
{
    // The letter comes back in the case it was given. A slash in place of the backslash, or
    // anything after it, makes the text no drive letter; "\xc3\xa9" is one letter to a reader but
    // two bytes.
    const struct {
        const char* text;
        std::optional<char> letter;
    } cases[] = {
        {"E", 'E'}, {"e", 'e'}, {"E:", 'E'}, {"e:\\", 'e'}, {"Z:\\", 'Z'},
        {"", std::nullopt}, {"EE", std::nullopt}, {"E:\\x", std::nullopt}, {"E::", std::nullopt},
        {"e:/", std::nullopt}, {"1", std::nullopt}, {"1:", std::nullopt}, {"\xc3\xa9", std::nullopt},
        {"game.iso", std::nullopt}, {":", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveLetterNamed(c.text), c.letter) << c.text;
}

} // namespace
