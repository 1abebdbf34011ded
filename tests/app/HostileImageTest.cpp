// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that the disc images that crashed or stalled identification
// (tests/fuzz/regressions) are, for the real binary, drives without a
// readable medium: `rivo --identify E` and the audio identification end
// normally, a broken sheet with the empty identity.
#include "platform/DiscFixtures.h"
#include "support/Process.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string RegressionInput(const std::string& name)
{
    std::ifstream in(fs::path(RIVO_SOURCE_DIR) / "tests/fuzz/regressions" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(HostileImage, IdentifiesAsADriveWithoutMedium)
{
    struct Case {
        std::string regression;
        std::string image;    // its name as drive E's medium
        std::string dataKey;  // what `rivo --identify E` prints
        std::uintmax_t grownTo = 0; // made this long, sparse
    };
    const std::vector<Case> cases = {
        {"cue/tracks-101.cue", "disc.cue", "0,\"\",\" 0\"\n"},
        {"cue/track-without-mode.toc", "disc.toc", "0,\"\",\" 0\"\n"},
        {"cue/file-part-past-its-end.toc", "disc.toc", "0,\"\",\" 0\"\n"},
        {"iso/root-claims-4gb.iso", "disc.iso", "0,\"HANDMADE\",\" 0\"\n"},
        {"iso/root-claims-4gb.iso", "disc.iso", "0,\"HANDMADE\",\" 0\"\n", std::uintmax_t(4) << 30},
    };
    for (const Case& c : cases) {
        TempDir prefix;
        // The sheets name disc.bin, beside them and in the folder rivo runs in.
        fs::resize_file(prefix.write("disc.bin", ""), 300 * 2352);
        const fs::path image = prefix.write(c.image, RegressionInput(c.regression));
        if (c.grownTo)
            fs::resize_file(image, c.grownTo);
        MakeDosdevices(prefix.path(), {{"e::", image.string()}});
        const std::map<std::string, std::string> environment = {{"WINEPREFIX", prefix.str()}, {"HOME", prefix.str()}};

        const RunResult data = RunProgram({RIVO_BINARY, "--identify", "E"}, prefix.str(), environment);
        EXPECT_EQ(data.exitCode, 0) << c.regression;
        EXPECT_EQ(data.output, c.dataKey) << c.regression;
        // Audio mode opens the first drive holding an image: this one.
        const RunResult audio = RunProgram({RIVO_BINARY, "--identify"}, prefix.str(), environment);
        EXPECT_EQ(audio.exitCode, 0) << c.regression << ": " << audio.output;
        if (c.regression.starts_with("cue/")) {
            EXPECT_EQ(audio.output, "0,\"\",\"\"\n") << c.regression;
        }
    }
}
