// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that small crafted disc images, the ones that crashed, corrupted,
// hung or swelled the image readers, end the real binary with a message and
// a status: `rivo --identify PATH`, `rivo --identify E` with the image as
// drive E's medium, the audio identification and the window path, each in
// time and in bounded memory.
#include "support/DiscFixtures.h"
#include "support/HandmadeIso.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string RegressionInput(const std::string& name)
{
    std::ifstream in(fs::path(RIVO_SOURCE_DIR) / "tests/fuzz/regressions" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Far above a run's own (some 30 MiB with the windows), far below what the
// images made the readers take (gigabytes); in a sanitizer build, with the
// memory AddressSanitizer keeps aside on top.
constexpr long MaxPeakKiB = (RIVO_SANITIZED ? 200 + 256 : 200) * 1024;

struct Case {
    std::string what;
    std::string name;  // the image's file name
    std::string bytes;
    std::string data;  // what `--identify E` prints; "" when it tells the image is unreadable
    bool grow4GiB = false;
    // Of an image without `data`: whether it is told unreadable, or its
    // track table reads (audio mode reads the table's number) and its data
    // track holds no volume (told in data mode), or it is an audio disc
    // (its path prints its number).
    enum class Reads { Not, TableOnly, AudioDisc } reads = Reads::Not;
};
using Reads = Case::Reads;

// The images, each beside a 300-frame disc.bin, a sparse 4 GiB huge.bin and
// a FIFO.
std::vector<Case> Cases(const fs::path& folder)
{
    const std::string bin = "\"" + (folder / "disc.bin").string() + "\"";
    const std::string fifo = "\"" + (folder / "fifo").string() + "\"";
    const std::string etnf = NeroTrack(0, 300 * 2352, 7, 0);
    const std::string body(300 * 2352, '\0');
    return {
        {"101 tracks", "disc.cue", RegressionInput("cue/tracks-101.cue"), ""},
        {"a track without a mode", "disc.toc", RegressionInput("toc/track-without-mode.toc"), ""},
        {"a file part past its end", "disc.toc", RegressionInput("toc/file-part-past-its-end.toc"), ""},
        {"a cue FILE that is a FIFO", "disc.cue", "FILE \"fifo\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n", ""},
        {"a cue FILE that is /dev/zero", "disc.cue", "FILE \"/dev/zero\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n", ""},
        {"a cue FILE of 4 GiB of nothing", "disc.cue", "FILE \"huge.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n", "",
         false, Reads::TableOnly},
        {"MODE2 from a data file", "disc.toc", "CD_ROM_XA\nTRACK MODE2\nDATAFILE " + bin + "\n", "", false, Reads::TableOnly},
        {"MODE2_FORM2 from a file without a length", "disc.toc", "CD_ROM_XA\nTRACK MODE2_FORM2\nFILE " + bin + " 0\n", "",
         false, Reads::TableOnly},
        {"120 tracks hidden in CD_TEXT", "disc.toc",
         "CD_DA\nCD_TEXT {\n LANGUAGE 0 {\n" + Repeated("TRACK AUDIO\nFILE " + bin + " 0 00:00:01\n", 120) +
             " }\n}\nTRACK AUDIO\nFILE " + bin + " 0\n",
         "", false, Reads::AudioDisc},
        {"a FIFO hidden in CD_TEXT", "disc.toc",
         "CD_ROM\nTRACK MODE1\nDATAFILE " + bin + "\nCD_TEXT {\n LANGUAGE 0 {\nDATAFILE " + fifo + "\n }\n}\n", "", false,
         Reads::TableOnly},
        {"an ISRC in CD_TEXT before the first track", "disc.toc",
         "CD_DA\nCD_TEXT {\n LANGUAGE 0 {\nISRC \"DEXXX0000001\"\n }\n}\nTRACK AUDIO\nFILE " + bin + " 0\n", "", false,
         Reads::AudioDisc},
        {"a Nero chunk area over 4 MiB", "disc.nrg",
         NeroImage(body, NeroChunk("ETNF", etnf) + NeroChunk("MTYP", std::string(std::size_t(4) << 20, '\0'))), ""},
        {"a Nero CUEX of a part entry", "disc.nrg",
         NeroImage(body, NeroChunk("ETNF", etnf) + NeroChunk("CUEX", std::string(12, '\0'))), ""},
        {"two Nero ETNF chunks", "disc.nrg", NeroImage(body, NeroChunk("ETNF", etnf) + NeroChunk("ETNF", etnf)), ""},
        {"a Nero SINF of 8 bytes", "disc.nrg",
         NeroImage(body, NeroChunk("ETNF", etnf) + NeroChunk("SINF", std::string(8, '\0'))), ""},
        {"a Nero CD-TEXT of 20 bytes", "disc.nrg",
         NeroImage(body, NeroChunk("ETNF", NeroTrack(0, 300 * 2352, 5, 0)) + NeroChunk("CDTX", std::string(20, '\0'))), "",
         false, Reads::TableOnly},
        {"a Nero ETNF of 100 tracks", "disc.nrg", NeroImage(body, NeroChunk("ETNF", Repeated(etnf, 100))), ""},
        {"a Nero DAOX with fewer entries than tracks", "disc.nrg",
         NeroImage(body, NeroChunk("DAOX", std::string(20, '\0') + "\x01\x05" + std::string(42, '\0'))), ""},
        {"a Nero image without a track chunk", "disc.nrg", NeroImage(body, NeroChunk("SINF", BigEndian32(1))), ""},
        {"an ISO root claiming 4 GB", "disc.iso", RegressionInput("iso/root-claims-4gb.iso"), "0,\"HANDMADE\",\" 0\"\n"},
        {"an ISO root claiming 4 GB, sparse", "disc.iso", RegressionInput("iso/root-claims-4gb.iso"),
         "0,\"HANDMADE\",\" 0\"\n", true},
        // 100,000 names through one self-looping continuation area: some
        // 8.9 MB of image that once took gigabytes.
        {"Rock Ridge names looping through a continuation area", "disc.iso", LoopingContinuationImage(100000),
         "0,\"HANDMADE\",\" 100000\"\n"},
    };
}

class HostileImage : public ::testing::Test {
protected:
    TempDir dir;
    std::map<std::string, std::string> environment;

    void SetUp() override
    {
        fs::resize_file(dir.write("disc.bin", ""), 300 * 2352);
        fs::resize_file(dir.write("huge.bin", ""), std::uintmax_t(4) << 30);
        ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
        environment = OffscreenRunEnvironment(dir);
    }

    // The image as drive E's medium, alone in a fresh dosdevices folder.
    fs::path Place(const Case& c)
    {
        fs::remove_all(dir.path() / "wine");
        const fs::path image = dir.write(c.name, c.bytes);
        if (c.grow4GiB)
            fs::resize_file(image, std::uintmax_t(4) << 30);
        MakeDosdevices(dir.path() / "wine", {{"e::", image.string()}});
        return image;
    }

    RunResult Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra = {})
    {
        std::map<std::string, std::string> all = environment;
        all.insert(extra.begin(), extra.end());
        return RunProgram(argv, dir.str(), all, std::chrono::seconds(20));
    }
};

} // namespace

TEST_F(HostileImage, IdentifyEndsWithTheIdentityOrTheImageTold)
{
    for (const Case& c : Cases(dir.path())) {
        const fs::path image = Place(c);
        // The reader says where the image stops being one.
        const std::string told = "rivo: \"" + image.string() + "\" is not a readable disc image";
        for (const std::vector<std::string>& argv : {std::vector<std::string> {RIVO_BINARY, "--identify", "E"},
                                                     std::vector<std::string> {RIVO_BINARY, "--identify", image.string()}}) {
            const RunResult run = Run(argv);
            const std::string what = c.what + ": " + argv.back() + ": " + run.output;
            if (!c.data.empty()) {
                EXPECT_EQ(run.exitCode, 0) << what;
                EXPECT_EQ(run.output, c.data) << what;
            } else if (c.reads != Reads::AudioDisc) {
                EXPECT_EQ(run.exitCode, 1) << what;
                EXPECT_TRUE(run.output.starts_with(told) && run.output.ends_with("\n") &&
                            run.output.find('\n') == run.output.size() - 1)
                    << what;
            } else if (argv.back() == image.string()) {
                EXPECT_EQ(run.exitCode, 0) << what;
                EXPECT_TRUE(run.output.ends_with(",\"\",\"\"\n")) << what;
            }
            EXPECT_LT(run.peakMemoryKiB, MaxPeakKiB) << what;
        }
        // Audio mode opens the first drive holding an image: this one.
        const RunResult audio = Run({RIVO_BINARY, "--identify"});
        const bool unreadable = c.data.empty() && c.reads == Reads::Not;
        EXPECT_EQ(audio.exitCode, unreadable ? 1 : 0) << c.what << ": " << audio.output;
        if (unreadable) {
            EXPECT_TRUE(audio.output.starts_with(told)) << c.what << ": " << audio.output;
        }
        EXPECT_LT(audio.peakMemoryKiB, MaxPeakKiB) << c.what;
    }
}

// The window path tells an unreadable image as it tells other failures: a
// notification and a line on standard error, status 1.
TEST_F(HostileImage, TheWindowPathTellsAnUnreadableImage)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    ASSERT_TRUE(bus.startNotifications());
    dir.write("RIVO.DAT", FixedRecords());
    dir.write("RIVO.TIP", TipsTurnedOff());
    for (const Case& c : Cases(dir.path())) {
        if (!c.data.empty() || c.reads == Reads::AudioDisc)
            continue;
        const fs::path image = Place(c);
        const std::string told = "\"" + image.string() + "\" is not a readable disc image";
        for (const std::string& argument : {std::string("E"), image.string()}) {
            const RunResult run = Run({RIVO_BINARY, argument}, bus.environment());
            EXPECT_EQ(run.exitCode, 1) << c.what << ": " << argument << ": " << run.output;
            EXPECT_NE(run.output.find("rivo: " + told), std::string::npos) << c.what << ": " << run.output;
            EXPECT_LT(run.peakMemoryKiB, MaxPeakKiB) << c.what;
        }
        EXPECT_NE(bus.notifications().find(told), std::string::npos) << c.what;
    }
}
