// Checks `rivo --identify` end to end: the real binary reads the drives of
// a temporary Wine prefix and prints the disc's identity.
#include "platform/DiscFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs rivo with its own WINEPREFIX and HOME, so that neither this
// process's environment nor the user's Wine drives come into it.
std::string Identify(const TempDir& prefix, const std::string& argument)
{
    const std::string command = "env WINEPREFIX=" + ShellQuoted(prefix.str()) + " HOME=" +
                                ShellQuoted(prefix.str()) + " " + ShellQuoted(RIVO_BINARY) + " --identify" +
                                (argument.empty() ? "" : " " + ShellQuoted(argument)) + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::string output;
    std::array<char, 256> buffer {};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "(exit status " + std::to_string(status) + ")";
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
    const fs::path image = MakeIsoImage(prefix.path() / "disc", "GAME DISC", prefix.path() / "game.iso", "-J");
    MakeDosdevices(prefix.path(), {{"e::", image.string()}});

    EXPECT_EQ(Identify(prefix, "E"), "0,\"GAME DISC\",\" 42\"\n");
    // "E:" names the root E::\, which no drive has.
    EXPECT_EQ(Identify(prefix, "E:"), "0,\"\",\" 0\"\n");
}

TEST(IdentifyCommand, FolderDrivePrintsTheSumOfItsFilesAndNoLabel)
{
    TempDir prefix;
    prefix.write("folder/ONE.TXT", "12345");
    prefix.write("folder/two.bin", "1234567");
    prefix.write("folder/.dot", "123");
    prefix.write("folder/SUB/SKIPPED.TXT", "not counted");
    MakeDosdevices(prefix.path(), {{"e:", (prefix.path() / "folder").string()}});

    EXPECT_EQ(Identify(prefix, "e"), "0,\"\",\" 15\"\n");
}

TEST(IdentifyCommand, AudioImagePrintsTheNumberOfItsTrackTable)
{
    TempDir prefix;
    // Tracks at 00:00:00, 01:02:10, 02:30:74 of a 4-minute disc: count 3,
    // positions 512 + 656385 + 4857858, lengths 655873 + 4201473 + 7425.
    const fs::path cue = MakeAudioCue(prefix.path() / "album", "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
    MakeDosdevices(prefix.path(), {{"d::", cue.string()}});

    EXPECT_EQ(Identify(prefix, ""), "10379529,\"\",\"\"\n");
}

TEST(IdentifyCommand, NoDrivesGiveEmptyIdentities)
{
    TempDir prefix;
    MakeDosdevices(prefix.path(), {});

    EXPECT_EQ(Identify(prefix, "E"), "0,\"\",\" 0\"\n");
    EXPECT_EQ(Identify(prefix, ""), "0,\"\",\"\"\n");
}
