// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A disc image's view mounted through real FUSE by rivo-view: every file
// byte for byte as xorriso extracts it, from an ISO and from the raw data
// track of a cue/bin and from every layout the disc reader takes (cue
// sheets of raw, Mode 2 and split tracks, cdrdao tables, Nero images, an
// Enhanced CD's later session); the Windows label and serial in its root; files of
// several extents whole; hostile extents and folder loops bounded; and
// an image that is no disc never mounted.

#include "support/ViewProcess.h"

#include "support/DiscFixtures.h"
#include "support/HandmadeIso.h"
#include "support/ImageLayouts.h"
#include "support/RawDataTrack.h"
#include "support/TempDir.h"

#include "disc/MediumSource.h"
#include "view/WindowsVolume.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statfs.h>

#include <cerrno>
#include <fstream>
#include <map>

using namespace rivo;
namespace fs = std::filesystem;

namespace {

constexpr long FuseMagic = 0x65735546;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file below a folder by its path from there, with its bytes; a
// folder's path ends in "/".
std::map<std::string, std::string> TreeOf(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        tree[entry.is_directory() ? relative + "/" : relative] = entry.is_directory() ? "" : Bytes(entry.path());
    }
    return tree;
}

std::string RandomBytes(std::size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245 + 12345;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

class DiscViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = FuseUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        fs::create_directories(mountPoint());
    }
    [[nodiscard]] fs::path mountPoint() const { return dir.path() / "view"; }

    // A source folder of nested folders, long and mixed-case names, and a
    // file that spans many blocks with a partial last one.
    fs::path sourceFolder()
    {
        dir.write("src/README.TXT", "hello\n");
        dir.write("src/Setup/Data Files/A long name with spaces.dat", RandomBytes(70001, 1));
        dir.write("src/Setup/big.bin", RandomBytes(3 * 1024 * 1024 + 5, 2));
        dir.write("src/Setup/empty", "");
        return dir.path() / "src";
    }

    TempDir dir;
};

TEST_F(DiscViewTest, ServesEveryFileAsXorrisoExtractsItWithTheWindowsVolumeInItsRoot)
{
    const fs::path image = MakeIsoImage(sourceFolder(), "STARSHIP", dir.path() / "disc.iso", "-J -R");
    ASSERT_EQ(RunCommand(ShellQuoted(XORRISO_PATH) + " -osirrox on -indev " + ShellQuoted(image.string()) +
                         " -extract / " + ShellQuoted((dir.path() / "extracted").string()) + " >/dev/null 2>&1"),
              0);
    ViewProcess view(image.string(), mountPoint().string());
    ASSERT_TRUE(view.ready()) << view.errors();

    struct statfs st {};
    ASSERT_EQ(statfs(mountPoint().c_str(), &st), 0);
    EXPECT_EQ(st.f_type, FuseMagic);
    std::map<std::string, std::string> served = TreeOf(mountPoint());
    EXPECT_EQ(served[".windows-label"], "STARSHIP");
    const std::unique_ptr<IsoBlockSource> medium = OpenBlockSource(image.string());
    EXPECT_EQ(served[".windows-serial"], SerialText(WindowsVolumeOf(*medium)->serial) + "\n");
    served.erase(".windows-label");
    served.erase(".windows-serial");
    EXPECT_TRUE(served == TreeOf(dir.path() / "extracted")) << "the view differs from xorriso's extraction";

    // Read-only, and answered as such.
    errno = 0;
    EXPECT_LT(::open((mountPoint() / "README.TXT").c_str(), O_WRONLY), 0);
    EXPECT_EQ(errno, EROFS);
    EXPECT_NE(::mkdir((mountPoint() / "new").c_str(), 0755), 0);

    EXPECT_EQ(view.end(), 0);
    EXPECT_NE(statfs(mountPoint().c_str(), &st), -1);
    EXPECT_NE(st.f_type, FuseMagic) << "the view stays mounted after its program ended";
}

TEST_F(DiscViewTest, ServesTheDataTrackOfACueBinImage)
{
    const fs::path iso = MakeIsoImage(sourceFolder(), "CUEDISC", dir.path() / "track.iso", "-J -R");
    dir.write("disc.bin", RawDataTrack(Bytes(iso)));
    const fs::path cue = dir.write("disc.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    ViewProcess view(cue.string(), mountPoint().string());
    ASSERT_TRUE(view.ready()) << view.errors();
    std::map<std::string, std::string> served = TreeOf(mountPoint());
    EXPECT_EQ(served[".windows-label"], "CUEDISC");
    served.erase(".windows-label");
    served.erase(".windows-serial");
    EXPECT_TRUE(served == TreeOf(dir.path() / "src")) << "the cue/bin view differs from the folder it was made of";
}

TEST_F(DiscViewTest, ServesTheSameFilesFromEveryImageLayout)
{
    const fs::path iso = MakeIsoImage(sourceFolder(), "LAYOUTS", dir.path() / "disc.iso", "-J -R");
    const std::string blocks = Bytes(iso);
    const std::int64_t isoBlocks = std::int64_t(blocks.size() / 2048);
    const std::uint64_t rawBytes = std::uint64_t(isoBlocks) * 2352;
    dir.write("raw.bin", SectorsOf(blocks, SectorLayout::Mode1Raw));
    dir.write("mode2.bin", SectorsOf(blocks, SectorLayout::Mode2Raw));
    dir.write("Game (Track 1).bin", SectorsOf(blocks, SectorLayout::Mode1Raw) + AudioFrames(150, '\0'));
    dir.write("Game (Track 2).bin", AudioFrames(450));
    // The same volume mastered for its place after an Enhanced CD's audio session.
    const std::int64_t dataStart = 750 + 11400;
    const std::string placed =
        Bytes(MakeIsoImage(dir.path() / "src", "LAYOUTS", dir.path() / "placed.iso", "-J -R -C 0," + std::to_string(dataStart)));
    dir.write("ECD (Track 1).bin", AudioFrames(300));
    dir.write("ECD (Track 2).bin", AudioFrames(450));
    dir.write("ECD (Track 3).bin", std::string(150 * 2352, '\0') + SectorsOf(placed, SectorLayout::Mode1Raw, dataStart));
    const std::vector<std::pair<std::string, std::string>> layouts = {
        {"mode2.cue", "FILE \"mode2.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"},
        {"split.cue", "FILE \"Game (Track 1).bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n    INDEX 00 " + Msf(isoBlocks) + "\nFILE \"Game (Track 2).bin\" BINARY\n"
                      "    INDEX 01 00:00:00\n"},
        {"cooked.toc", "CD_ROM\nTRACK MODE1\nDATAFILE \"disc.iso\"\n"},
        {"raw.toc", "CD_ROM\nTRACK MODE1_RAW\nDATAFILE \"raw.bin\" " + Msf(isoBlocks) + "\n"},
        {"nero5.nrg", Nero5Image(blocks, NeroCues(true, {{1, 0}}) + NeroDao(true, 1, {{0, 0, blocks.size(), 2048, 0}}) +
                                             NeroChunk("SINF", BigEndian32(1)) + NeroChunk("MTYP", BigEndian32(1)))},
        {"nero.nrg", NeroImage(SectorsOf(blocks, SectorLayout::Mode1Raw),
                               NeroCues(false, {{1, 0}}) + NeroDao(false, 1, {{0, 0, rawBytes, 2352, 5}}) +
                                   NeroChunk("SINF", BigEndian32(1)))},
        {"ecd.cue", "REM SESSION 01\nFILE \"ECD (Track 1).bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "FILE \"ECD (Track 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\nREM SESSION 02\n"
                    "FILE \"ECD (Track 3).bin\" BINARY\n  TRACK 03 MODE1/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n"},
    };
    const std::map<std::string, std::string> source = TreeOf(dir.path() / "src");
    for (const auto& [name, bytes] : layouts) {
        SCOPED_TRACE(name);
        const fs::path image = dir.write(name, bytes);
        ViewProcess view(image.string(), mountPoint().string());
        ASSERT_TRUE(view.ready()) << view.errors();
        std::map<std::string, std::string> served = TreeOf(mountPoint());
        EXPECT_EQ(served[".windows-label"], "LAYOUTS");
        served.erase(".windows-label");
        served.erase(".windows-serial");
        EXPECT_TRUE(served == source) << "the view of " << name << " differs from the folder it was made of";
        EXPECT_EQ(view.end(), 0);
    }
}

// A Joliet descriptor counts over the primary one for Windows, as on a
// real drive: its label in mixed case, its bytes the serial.
TEST_F(DiscViewTest, TakesTheWindowsLabelAndSerialFromTheJolietDescriptor)
{
    const fs::path image = MakeIsoImage(sourceFolder(), "Starship 2", dir.path() / "disc.iso", "-J");
    const std::string bytes = Bytes(image);
    std::size_t joliet = 17;
    while (bytes[joliet * 2048] != 2)
        ++joliet;
    unsigned char sum[4] = {};
    for (std::size_t i = 0; i < 2048; ++i)
        sum[i % 4] = static_cast<unsigned char>(sum[i % 4] + static_cast<unsigned char>(bytes[joliet * 2048 + i]));
    const std::uint32_t serial = std::uint32_t(sum[0]) << 24 | std::uint32_t(sum[1]) << 16 | std::uint32_t(sum[2]) << 8 | sum[3];

    ViewProcess view(image.string(), mountPoint().string());
    ASSERT_TRUE(view.ready()) << view.errors();
    EXPECT_EQ(Bytes(mountPoint() / ".windows-label"), "Starship 2");
    EXPECT_EQ(Bytes(mountPoint() / ".windows-serial"), SerialText(serial) + "\n");
    // Joliet names, mixed case kept.
    EXPECT_EQ(Bytes(mountPoint() / "Setup" / "Data Files" / "A long name with spaces.dat"), RandomBytes(70001, 1));
}

// Records made byte by byte: a file in two extents, a file whose extent
// lies past the image's end, and a folder whose record leads back to the
// root.
TEST_F(DiscViewTest, ReadsFilesOfSeveralExtentsWholeAndBoundsHostileRecords)
{
    Image handmade;
    handmade.records = Record("BIG.;1", 19, 2048, 0x80) + Record("BIG.;1", 21, 100, 0) +
                       Record("FAR.;1", 1000000, 4096, 0) + Record("LOOP", 18, 2048, 0x02);
    std::string bytes = handmade.bytes(); // blocks 0-18
    const std::string first = RandomBytes(2048, 3);
    const std::string second = RandomBytes(2048, 4);
    bytes += first + std::string(2048, 'x') + second; // blocks 19, 20, 21
    PutBothEndian32(bytes, 16 * 2048 + 80, static_cast<std::uint32_t>(bytes.size() / 2048));
    const fs::path image = dir.write("hostile.iso", bytes);

    ViewProcess view(image.string(), mountPoint().string());
    ASSERT_TRUE(view.ready()) << view.errors();
    EXPECT_EQ(Bytes(mountPoint() / "big"), first + second.substr(0, 100));
    EXPECT_EQ(fs::file_size(mountPoint() / "far"), 4096u);
    const int far = ::open((mountPoint() / "far").c_str(), O_RDONLY);
    ASSERT_GE(far, 0);
    char buffer[4096];
    errno = 0;
    EXPECT_EQ(::read(far, buffer, sizeof buffer), -1);
    EXPECT_EQ(errno, EIO);
    ::close(far);
    EXPECT_TRUE(fs::is_directory(mountPoint() / "loop"));
    EXPECT_EQ(EntriesOf(mountPoint() / "loop"), std::vector<std::string>());
}

TEST_F(DiscViewTest, AnImageThatIsNoDiscIsNeverMounted)
{
    const fs::path notADisc = dir.write("notes.iso", std::string(64 * 1024, 'n'));
    ViewProcess view(notADisc.string(), mountPoint().string());
    EXPECT_FALSE(view.ready());
    EXPECT_EQ(view.wait(), 1);
    EXPECT_EQ(view.errors(), "rivo-view: The image " + notADisc.string() +
                                 " could not be opened as a disc: it holds no ISO 9660 file system. Check that it is a disc image, then try again.\n");
    struct statfs st {};
    ASSERT_EQ(statfs(mountPoint().c_str(), &st), 0);
    EXPECT_NE(st.f_type, FuseMagic);
}

} // namespace
