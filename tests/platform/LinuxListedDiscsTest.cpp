// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the search of real dat files for real images the test makes: an
// ISO by its raw form, its raw cue/bin by the track file, an audio cue by its
// table; one changed byte matches nothing; broken dat files are left out
// with a reason and the good ones still read.
#include "core/services/ListedDiscs.h"
#include "disc/RawSector.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxListedDiscs.h"
#include "support/DiscFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// What sha1sum says of a file: a hash computed apart from Rivo's own.
std::string Sha1SumOf(const fs::path& file)
{
    std::FILE* pipe = popen(("sha1sum " + ShellQuoted(file.string())).c_str(), "r");
    std::array<char, 64> hex {};
    // A SHA-1 takes 40 hexadecimal digits, and fgets stores one less than the size it is given, so
    // 41 reads the digits and leaves the file name unread.
    const bool read = pipe && std::fgets(hex.data(), 41, pipe);
    if (pipe)
        pclose(pipe);
    // If the command could not be run or printed nothing, the empty text ends up in the dat file
    // and the searches below find no match.
    return read ? std::string(hex.data(), 40) : "";
}

// An ISO image's blocks as Mode 1 sectors, as a dump lists the data track.
std::string RawFormOf(const std::string& blocks)
{
    std::string raw;
    std::array<std::uint8_t, RawSectorBytes> sector {};
    // Whole blocks are taken and a shorter rest at the end is dropped, so the span below never
    // reaches past the data.
    for (std::size_t at = 0; at + UserDataBytes <= blocks.size(); at += UserDataBytes) {
        // The block's number goes into the sector's header, so equal blocks give different
        // sectors. With 2048-byte blocks, the one at offset 4096 is sector 2.
        EncodeMode1Sector(static_cast<std::uint32_t>(at / UserDataBytes),
                          std::span<const std::uint8_t, UserDataBytes>(
                              reinterpret_cast<const std::uint8_t*>(blocks.data() + at), UserDataBytes),
                          sector);
        raw.append(reinterpret_cast<const char*>(sector.data()), sector.size());
    }
    return raw;
}

// Makes one disc in several forms, an ISO, its raw cue/bin, a copy with one changed byte and the
// plain folder, together with an audio cue and the dat file that lists the raw track and the
// songs.
class LinuxListedDiscsTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the files outlive the other members.
    TempDir dir;
    DriveTable drives;
    fs::path iso, cue, changedIso, audioCue;
    std::vector<std::string> folders;

    void SetUp() override
    {
        dir.write("disc/SETUP.EXE", std::string(5000, 's'));
        dir.write("disc/README.TXT", "Read me first.\n");
        iso = MakeIsoImage(dir.path() / "disc", "DEMO", dir.path() / "demo.iso");
        const std::string blocks = dir.read("demo.iso");
        dir.write("cue/Demo (USA).bin", RawFormOf(blocks));
        cue = dir.write("cue/Demo (USA).cue", "FILE \"Demo (USA).bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
        std::string changed = blocks;
        // One bit of one byte changes and the size stays the same, so the hash alone can tell this
        // image from the listed one.
        changed[changed.size() - 3000] ^= 0x20;
        changedIso = dir.write("changed.iso", changed);
        // 1500 sectors in two tracks that start at 0 and 1000. The dat file below lists 900 and
        // 600 sectors for them: the total agrees, but the second file begins 100 sectors before
        // its track's start, as when a pregap is kept with the track.
        audioCue = MakeAudioCue(dir.path() / "audio", "songs", 1500, {{0, 0}, {1000, 0}});

        const std::string bin = (dir.path() / "cue/Demo (USA).bin").string();
        // The data track is listed with its size and the hash from sha1sum. The songs have sizes
        // and no hashes, so they can be matched by their lengths alone.
        dir.write("dats/IBM - Personal Computer.dat",
                  "<?xml version=\"1.0\"?>\n<datafile><header><name>IBM - Personal Computer</name><homepage>redump.org</homepage></header>\n"
                  "<game name=\"Demo (USA)\"><description>Demo (USA)</description>\n"
                  "<rom name=\"Demo (USA).cue\" size=\"74\" sha1=\"0000000000000000000000000000000000000000\"/>\n"
                  "<rom name=\"Demo (USA).bin\" size=\"" + std::to_string(fs::file_size(bin)) + "\" sha1=\"" +
                      Sha1SumOf(bin) + "\"/></game>\n"
                  "<game name=\"Songs\"><rom name=\"1.bin\" size=\"" + std::to_string(900 * 2352) +
                      "\"/><rom name=\"2.bin\" size=\"" + std::to_string(600 * 2352) + "\"/></game>\n"
                  "</datafile>\n");
        folders = {(dir.path() / "dats").string()};
        // E to H are the ISO, the raw image, the changed ISO and a folder without an image. Z,
        // used below, is left without a drive.
        drives.add({'E', "", iso.string()});
        drives.add({'F', "", cue.string()});
        drives.add({'G', "", changedIso.string()});
        drives.add({'H', (dir.path() / "disc").string(), ""});
    }
};

TEST_F(LinuxListedDiscsTest, ImagesAreFoundByTheirTrackFilesAndRawForm)
{
    LinuxListedDiscs listed(drives);
    ASSERT_TRUE(listed.holdsLists(folders));
    // The source is put together from the dat file's header, its homepage and its name.
    const ListedTitle demo {"Demo (USA)", "redump.org's list \"IBM - Personal Computer\""};
    // E has to be turned into raw sectors before it can match, while F's track file is already in
    // the listed form.
    for (const char letter : {'E', 'F'}) {
        ListedSearch search;
        const ListedAnswer answer = listed.findDataDisc(folders, letter, search);
        EXPECT_EQ(answer.found, demo) << letter;
        EXPECT_TRUE(answer.problems.empty());
        // The count is in bytes of the raw form for both drives, so the ISO reports the size of
        // the .bin file and not its own smaller one.
        EXPECT_EQ(search.hashed, fs::file_size(dir.path() / "cue/Demo (USA).bin")) << letter;
        // A finished search has hashed as much as it announced.
        EXPECT_EQ(search.toHash, search.hashed);
    }
    ListedSearch changed;
    EXPECT_FALSE(listed.findDataDisc(folders, 'G', changed).found) << "one changed byte";
    // Shows that the image was really hashed and found different, and not passed over earlier for
    // its size.
    EXPECT_GT(changed.hashed, 0u);
    ListedSearch folder;
    EXPECT_FALSE(listed.findDataDisc(folders, 'H', folder).found) << "a folder has no raw form";
    ListedSearch none;
    EXPECT_FALSE(listed.findDataDisc(folders, 'Z', none).found);

    // The audio image by its table.
    DriveTable audioDrives;
    audioDrives.add({'D', "", audioCue.string()});
    LinuxCdAudioDevice device(audioDrives);
    // The track table comes from the opened device, so a failure to open ends the test here.
    ASSERT_TRUE(device.open());
    ListedSearch audio;
    EXPECT_EQ(listed.findAudioDisc(folders, device.trackTable(), audio).found->title, "Songs");

    // A search stopped before it hashes finds nothing.
    ListedSearch stopped;
    // Set before the call, so the search finds the request waiting when it starts.
    stopped.stop = true;
    const ListedAnswer cancelled = listed.findDataDisc(folders, 'E', stopped);
    EXPECT_FALSE(cancelled.found);
    // Tells a cancelled search from one that ran to its end and found nothing, as both leave the
    // title empty.
    EXPECT_TRUE(cancelled.stopped);
}

TEST_F(LinuxListedDiscsTest, BrokenDatFilesAreLeftOutWithTheirReason)
{
    dir.write("dats/broken.dat", "SETUP.EXE 5000\n");
    // The entity points at README.TXT in the disc folder. If it were expanded, that file's text
    // would become the game's name.
    dir.write("dats/entity.xml", "<!DOCTYPE datafile [<!ENTITY x SYSTEM \"" + (dir.path() / "disc/README.TXT").string() +
                                     "\">]><datafile><game name=\"&x;\"/></datafile>");
    // Neither found nor complained about: a file with this ending is not taken for a dat file at
    // all.
    dir.write("dats/notes.txt", "not a dat file by its name");
    {
        // The inner block closes the stream, so the empty file exists before its size is set.
        std::ofstream create(dir.path() / "dats/huge.dat");
    }
    // Setting the size to 1 GiB makes the file large without writing its content.
    fs::resize_file(dir.path() / "dats/huge.dat", std::uintmax_t(1) << 30);
    // A folder without lists adds no problem of its own.
    fs::create_directories(dir.path() / "other");
    LinuxListedDiscs listed(drives);
    ListedSearch search;
    const ListedAnswer answer = listed.findDataDisc({folders[0], (dir.path() / "other").string()}, 'E', search);
    EXPECT_EQ(answer.found->title, "Demo (USA)") << "the good list still counts";
    // broken.dat, entity.xml and huge.dat, in the order of their names. notes.txt and the empty
    // folder are not among them.
    ASSERT_EQ(answer.problems.size(), 3u);
    EXPECT_NE(answer.problems[0].find("broken.dat was left out: it is not well-formed XML"), std::string::npos) << answer.problems[0];
    EXPECT_NE(answer.problems[1].find("entity.xml was left out: it declares XML entities"), std::string::npos) << answer.problems[1];
    EXPECT_NE(answer.problems[2].find("huge.dat was left out: it is larger than"), std::string::npos) << answer.problems[2];
    // The reason given must not carry text from the file the entity points at.
    EXPECT_EQ(answer.problems[1].find("Read me first"), std::string::npos);

    // Together the lists are read up to a bound: each of these is refused at
    // its first bytes, but their sizes count.
    TempDir many;
    for (const char* name : {"1.dat", "2.dat", "3.dat", "4.dat", "5.dat"}) {
        {
            std::ofstream create(many.path() / name);
        }
        // One byte under the limit for a single file, so none of the five is refused for its own
        // size. The content is zero bytes, which is not XML.
        fs::resize_file(many.path() / name, DatFileByteLimit - 1);
    }
    LinuxListedDiscs bounded(drives);
    ListedSearch again;
    const ListedAnswer refused = bounded.findDataDisc({many.str()}, 'E', again);
    ASSERT_EQ(refused.problems.size(), 5u);
    // The fourth is still opened and refused for its content, so the bound had not been reached
    // before it.
    EXPECT_NE(refused.problems[3].find("4.dat was left out: it is not well-formed XML"), std::string::npos) << refused.problems[3];
    // The fifth is refused for what the four before it add up to, although nothing in them was
    // usable.
    EXPECT_NE(refused.problems[4].find("5.dat was left out: the lists before it hold 512 MiB already"), std::string::npos)
        << refused.problems[4];
}

} // namespace
