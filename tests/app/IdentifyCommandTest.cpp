// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks `rivo --identify` end to end: the real binary reads the drives of
// a temporary Wine prefix and prints the disc's identity.
#include "support/DiscFixtures.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs rivo with its own WINEPREFIX and HOME, so that neither this
// process's environment nor the user's Wine drives come into it. What it
// says on standard error goes to `told` when given.
std::string Identify(const TempDir& prefix, const std::string& argument, std::string* told = nullptr)
{
    // The error text goes to a file inside the prefix, so the pipe below carries standard output
    // alone and the two can be checked apart. Each run in the same prefix overwrites it.
    const fs::path errors = prefix.path() / "stderr.txt";
    // A shell parses this line, so every path and the argument are quoted: spaces, "?" and "#" in
    // them reach rivo unchanged. An empty argument adds no word at all, which leaves a bare
    // --identify, the search for an audio disc.
    const std::string command = "env WINEPREFIX=" + ShellQuoted(prefix.str()) + " HOME=" +
                                ShellQuoted(prefix.str()) + " " + ShellQuoted(RIVO_BINARY) + " --identify" +
                                (argument.empty() ? "" : " " + ShellQuoted(argument)) + " 2>" +
                                ShellQuoted(errors.string());
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::string output;
    std::array<char, 256> buffer {};
    // fgets hands over at most 255 characters at a time, so a longer line arrives in pieces and is
    // joined again here. The loop ends when the command closes its output.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    // pclose waits for the command to end, so the error file is complete before it is read below.
    // What it returns is a wait status, to be taken apart with the W macros.
    const int status = pclose(pipe);
    // A failure is appended to the printed text, so one string comparison checks both. "(exit
    // status 1)" alone means that nothing was printed, and an identity without this suffix means
    // status 0. If the command did not exit normally, the raw wait status is shown.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "(exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status) + ")";
    if (told) {
        std::ifstream in(errors);
        *told = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return output;
}

} // namespace

TEST(IdentifyCommand, DataDiscImagePrintsItsLabelAndSize)
{
    TempDir prefix;
    prefix.write("disc/SETUP.EXE", std::string(10, 's'));
    prefix.write("disc/.autorun", std::string(20, 'a'));
    prefix.write("disc/A long name kept by Joliet.txt", std::string(12, 'j'));
    prefix.write("disc/DATA/BIG.DAT", std::string(5000, 'b'));
    // The Joliet names let the long file name above into the image as it is.
    const fs::path image = MakeIsoImage(prefix.path() / "disc", "GAME DISC", prefix.path() / "game.iso", "-J");
    // In Wine's dosdevices folder a name with two colons is the drive's device, here the image.
    // One colon, as in the folder tests, is the directory that the drive shows.
    MakeDosdevices(prefix.path(), {{"e::", image.string()}});

    // The size is the sum of the files in the root, dot file included: 10 + 20 + 12 = 42. The 5000
    // bytes in DATA stay out. The space before the number is part of the format.
    EXPECT_EQ(Identify(prefix, "E"), "0,\"GAME DISC\",\" 42\"\n");
    EXPECT_EQ(Identify(prefix, "E:"), "0,\"GAME DISC\",\" 42\"\n");
}

TEST(IdentifyCommand, FolderDrivePrintsTheSumOfItsFilesAndNoLabel)
{
    TempDir prefix;
    prefix.write("folder/ONE.TXT", "12345");
    prefix.write("folder/two.bin", "1234567");
    prefix.write("folder/.dot", "123");
    prefix.write("folder/SUB/SKIPPED.TXT", "not counted");
    MakeDosdevices(prefix.path(), {{"e:", (prefix.path() / "folder").string()}});

    // 5 + 7 + 3 = 15, without the file in SUB. A folder has no volume label, so that field is
    // empty; the lower-case letter finds the drive just as well.
    EXPECT_EQ(Identify(prefix, "e"), "0,\"\",\" 15\"\n");
}

TEST(IdentifyCommand, AudioImagePrintsTheNumberOfItsTrackTable)
{
    TempDir prefix;
    // Tracks at 00:00:00, 01:02:10, 02:30:74 of a 4-minute disc: count 3,
    // positions 512 + 656385 + 4857858, lengths 655873 + 4201473 + 7425.
    const fs::path cue = MakeAudioCue(prefix.path() / "album", "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
    MakeDosdevices(prefix.path(), {{"d::", cue.string()}});

    // Each time is summed as minute + 256 * second + 65536 * frame, with positions counted two
    // seconds late. Track 2 at 01:02:10 becomes 01:04:10: 1 + 1024 + 655360 = 656385. The last
    // track has 6676 frames left, 01:29:01, but counts one frame less, 01:29:00: 1 + 7424 = 7425.
    EXPECT_EQ(Identify(prefix, ""), "10379529,\"\",\"\"\n");
}

TEST(IdentifyCommand, NoAudioDriveIsToldAndPrintsNoIdentity)
{
    TempDir prefix;
    MakeDosdevices(prefix.path(), {});

    std::string told;
    // The exact match also shows that standard output stayed empty, so a script that reads it gets
    // no half identity.
    EXPECT_EQ(Identify(prefix, "", &told), "(exit status 1)");
    EXPECT_EQ(told, "rivo: No drive holds an audio disc. Put one in a drive, or name the disc to identify.\n");
}

TEST(IdentifyCommand, LabelThatRivoDatCannotStorePrintsNothingAndFails)
{
    TempDir prefix;
    prefix.write("disc/SETUP.EXE", std::string(10, 's'));
    // Printed raw, this label would end the line and forge a second record.
    const std::string forging = "A\",\"\"\r\n9,0,\"X";
    const fs::path image = MakeIsoImage(prefix.path() / "disc", forging, prefix.path() / "forged.iso");
    MakeDosdevices(prefix.path(), {{"e::", image.string()}});

    std::string told;
    EXPECT_EQ(Identify(prefix, "E", &told), "(exit status 1)");
    EXPECT_EQ(told, "rivo: The disc's volume label holds a double quote (\"), which RIVO.DAT cannot store.\n");
}

TEST(IdentifyCommand, ImagePathsAndUrisPrintTheirOwnIdentity)
{
    TempDir prefix;
    prefix.write("disc/SETUP.EXE", std::string(10, 's'));
    const fs::path image = MakeIsoImage(prefix.path() / "disc", "OTHER", prefix.path() / "other disc.iso");
    const fs::path cue = MakeAudioCue(prefix.path() / "album", "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
    // Drive D holds the audio disc throughout, so an argument that fell back to the drives would
    // show up as the wrong identity.
    MakeDosdevices(prefix.path(), {{"d::", cue.string()}});

    EXPECT_EQ(Identify(prefix, image.string()), "0,\"OTHER\",\" 10\"\n");
    // The URI's %20 has to be decoded to find the file, whose name has a real space. The next
    // check adds a query and a fragment, which must not become part of the file name.
    EXPECT_EQ(Identify(prefix, "file://" + prefix.str() + "/other%20disc.iso"), "0,\"OTHER\",\" 10\"\n");
    EXPECT_EQ(Identify(prefix, "file://" + prefix.str() + "/other%20disc.iso?y#z"), "0,\"OTHER\",\" 10\"\n");
    // The folder the image was made from gives the same size but no label, so the two identities
    // differ.
    EXPECT_EQ(Identify(prefix, (prefix.path() / "disc").string()), "0,\"\",\" 10\"\n");
    EXPECT_EQ(Identify(prefix, cue.string()), "10379529,\"\",\"\"\n");
}

TEST(IdentifyCommand, WhatIsNotThereOrNoDiscIsReportedWithAnExitStatus)
{
    TempDir prefix;
    MakeDosdevices(prefix.path(), {});
    const fs::path notes = prefix.write("notes.txt", "no disc");
    struct Case {
        std::string argument;
        int exitCode;
        std::string reason;
    };
    // Status 1 stands for something that is not there, status 2 for something that Rivo does not
    // take as a disc.
    const Case cases[] = {
        {"E", 1, "rivo: Drive E: does not exist. Start Rivo with the letter of a drive that holds a disc, or with a disc image."},
        {(prefix.path() / "gone.iso").string(), 1, "gone.iso\" does not exist"},
        {notes.string(), 2, "notes.txt\" is not a readable disc image. Rivo opens ISO images"},
        {"https://example.org/disc.iso", 2, "Rivo takes file:// and cdda:// URIs"},
        // A control character from the URI reaches the terminal escaped.
        {"file:///x%1b[31m%ff.iso", 1, "rivo: \"/x\\x1b[31m\\xff.iso\" does not exist"},
    };
    for (const Case& c : cases) {
        // The argument goes to the program directly, with no shell between, and the output holds
        // the error text as well, so the checks below cover both streams at once.
        const RunResult result = RunProgram({RIVO_BINARY, "--identify", c.argument}, prefix.str(),
                                            {{"WINEPREFIX", prefix.str()}, {"HOME", prefix.str()}});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.argument;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
        // A comma followed by a double quote occurs in every identity line and in none of the
        // expected reasons, so its absence shows that no identity was printed.
        EXPECT_EQ(result.output.find(",\""), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << result.output;
    }
}

// Run in a folder of images, as a person runs it: a name that exists there
// is that file or folder; a drive letter, in any of its spellings, is the
// drive even beside a folder of that name; a word that is neither keeps the
// drive-letter rule; nothing that is no disc prints an identity.
TEST(IdentifyCommand, NamesThatExistAreFilesAndDriveLettersAreDrives)
{
    TempDir prefix;
    prefix.write("game/SETUP.EXE", std::string(10, 's'));
    prefix.write("one/ONE.TXT", std::string(3, '1'));
    prefix.write("drive/DRIVE.DAT", std::string(7, 'd'));
    prefix.write("shelf/E/INSIDE.TXT", std::string(5, 'f'));
    prefix.write("shelf/notes.txt", "no disc");
    fs::create_directories(prefix.path() / "shelf/empty");
    MakeIsoImage(prefix.path() / "game", "GAME", prefix.path() / "shelf/game.iso");
    MakeIsoImage(prefix.path() / "one", "ONE", prefix.path() / "shelf/1.iso");
    const fs::path drive = MakeIsoImage(prefix.path() / "drive", "DRIVE E", prefix.path() / "drive.iso");
    // Drive F exists but leads to a folder that is not there, which must be told differently from
    // a drive letter that has no entry at all. The sources differ in size (10, 3, 7, 5 and 0
    // bytes), so a wrong choice shows in the number.
    MakeDosdevices(prefix.path(), {{"e::", drive.string()}, {"f:", (prefix.path() / "gone").string()}});

    struct Case {
        std::string argument;
        int exitCode;
        std::string said;  // the line printed, or a part of the reason told
    };
    // "empty" begins with the letter of an existing drive, yet the folder of that name wins and
    // gives 0 bytes, not the drive's 7. "gone.iso" names nothing here, so its first letter is
    // taken as drive g. "E" is the drive and "./E" the folder.
    const Case cases[] = {
        {"game.iso", 0, "0,\"GAME\",\" 10\"\n"},
        {"1.iso", 0, "0,\"ONE\",\" 3\"\n"},
        {(prefix.path() / "shelf/game.iso").string(), 0, "0,\"GAME\",\" 10\"\n"},
        {"E", 0, "0,\"DRIVE E\",\" 7\"\n"},
        {"e", 0, "0,\"DRIVE E\",\" 7\"\n"},
        {"E:", 0, "0,\"DRIVE E\",\" 7\"\n"},
        {"e:\\", 0, "0,\"DRIVE E\",\" 7\"\n"},
        {"./E", 0, "0,\"\",\" 5\"\n"},
        {"empty", 0, "0,\"\",\" 0\"\n"},
        {"notes.txt", 2, "\"notes.txt\" is not a readable disc image"},
        {"gone.iso", 1, "rivo: Drive g: does not exist"},
        {"F", 1, "rivo: Drive F: holds no disc that can be read. Put a disc in the drive and try again."},
    };
    for (const Case& c : cases) {
        const RunResult result = RunProgram({RIVO_BINARY, "--identify", c.argument}, (prefix.path() / "shelf").string(),
                                            {{"WINEPREFIX", prefix.str()}, {"HOME", prefix.str()}});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.argument << ": " << result.output;
        // On success the whole output must match, so a stray warning fails the check too. On
        // failure a part of the reason is enough.
        if (c.exitCode == 0) {
            EXPECT_EQ(result.output, c.said) << c.argument;
        } else {
            EXPECT_NE(result.output.find(c.said), std::string::npos) << c.argument << ": " << result.output;
            EXPECT_EQ(result.output.find(",\""), std::string::npos) << c.argument << ": " << result.output;
        }
    }
}

TEST(IdentifyCommand, IdsOfAnAudioDiscForScripts)
{
    TempDir prefix;
    MakeDosdevices(prefix.path(), {});
    // The freedb id can be worked out from these frames. The start seconds 2, 204, 430, 621, 845
    // and 1073 have digit sums 2 + 6 + 7 + 9 + 17 + 11 = 52, hex 34; the disc lasts 1270 seconds,
    // hex 04f6; there are 6 tracks: 3404f606.
    const fs::path cue = MakeAudioCue(prefix.path() / "album", "example", 95312,
                                      {{0, 0}, {15213, 0}, {32164, 0}, {46442, 0}, {63264, 0}, {80339, 0}});
    const RunResult audio = RunProgram({RIVO_BINARY, "--identify", "--ids", cue.string()}, prefix.str(),
                                       {{"WINEPREFIX", prefix.str()}, {"HOME", prefix.str()}});
    EXPECT_EQ(audio.exitCode, 0);
    // The ids follow the identity line, so the comparison starts after the first line break.
    // Without one, npos + 1 wraps to 0 and the whole output is compared, which then fails.
    const std::size_t ids = audio.output.find('\n') + 1;
    EXPECT_EQ(audio.output.substr(ids), "musicbrainz 49HHV7Eb8UKF3aQiNmu1GR8vKTY-\nfreedb 3404f606\n");

    // A data disc has no such ids: its identity line alone.
    prefix.write("disc/SETUP.EXE", std::string(10, 's'));
    const fs::path image = MakeIsoImage(prefix.path() / "disc", "GAME", prefix.path() / "game.iso");
    const RunResult data = RunProgram({RIVO_BINARY, "--identify", "--ids", image.string()}, prefix.str(),
                                      {{"WINEPREFIX", prefix.str()}, {"HOME", prefix.str()}});
    EXPECT_EQ(data.exitCode, 0);
    EXPECT_EQ(data.output, "0,\"GAME\",\" 10\"\n");
}

TEST(IdentifyCommand, APlaylistOfDiscImagesIsItsFirstDiscAndAnyOtherIsRefused)
{
    TempDir prefix;
    prefix.write("one/ONE.TXT", "1");
    prefix.write("two/TWO.TXT", "22");
    fs::create_directories(prefix.path() / "discs");
    MakeIsoImage(prefix.path() / "one", "SAGA_1", prefix.path() / "discs/intro.iso");
    MakeIsoImage(prefix.path() / "two", "SAGA_2", prefix.path() / "discs/finale.iso");
    MakeDosdevices(prefix.path(), {});
    // The header line is not taken as an entry. The discs hold 1 and 2 bytes, so label and size
    // both tell which one was opened.
    prefix.write("discs/saga.m3u", "#EXTM3U\nintro.iso\nfinale.iso\n");
    EXPECT_EQ(Identify(prefix, (prefix.path() / "discs/saga.m3u").string()), "0,\"SAGA_1\",\" 1\"\n");

    struct Case {
        const char* text;
        const char* told;
    };
    // The first two lists begin with a good image, so their refusal shows that later entries are
    // checked too. The outside file and the song do not exist either, but the more telling reason
    // is given in place of "not there".
    const Case refused[] = {
        {"intro.iso\nhttp://example.invalid/finale.iso\n", "line 2 is an address, not a file"},
        {"intro.iso\nmissing.iso\n", "lists \"missing.iso\", which is not there"},
        {"../outside.iso\n", "names a file outside the playlist's folder"},
        {"01 Song.mp3\n", "this is a playlist of music, not of discs"},
    };
    for (const Case& c : refused) {
        prefix.write("discs/bad.m3u", c.text);
        std::string told;
        const std::string printed = Identify(prefix, (prefix.path() / "discs/bad.m3u").string(), &told);
        EXPECT_EQ(printed, "(exit status 2)") << c.text;
        EXPECT_NE(told.find(c.told), std::string::npos) << c.text << ": " << told;
    }
    // 100,000 lines of 10 bytes make a list of 1,000,000 bytes. Every line names an image that
    // exists, so the sheer length is what gets it refused.
    std::string hundredThousand;
    for (int line = 0; line < 100000; ++line)
        hundredThousand += "intro.iso\n";
    prefix.write("discs/long.m3u", hundredThousand);
    std::string told;
    EXPECT_EQ(Identify(prefix, (prefix.path() / "discs/long.m3u").string(), &told), "(exit status 2)");
    EXPECT_NE(told.find("is not a playlist of disc images"), std::string::npos) << told;
}
