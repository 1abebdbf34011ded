// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Identifying discs: the number of a full audio disc, and the key of a data
// disc of 10 to 40,000 root files, read from an ISO 9660 image, from the
// same disc as a cue sheet over raw 2352-byte sectors and from a folder
// drive. Each run identifies with a fresh file system, as each start
// of the program does; the complexity fit shows the growth in root files.
#include "core/database/DiscIdentity.h"
#include "fakes/FakeServices.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxFileSystem.h"
#include "support/RawDataTrack.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

using namespace rivo;

namespace {

// A disc folder and its image for each count of root files, made once for
// all runs and removed at exit.
class DataDisc {
public:
    // The first call for a count builds the disc, which takes long for many files; later calls for
    // the same count return the same object. A failed build is kept too, so the caller has to look
    // at error before it uses the paths.
    static const DataDisc& Get(int rootFiles)
    {
        // Static, so the discs outlive each benchmark run and their destructors delete the folders
        // when the program exits normally.
        static std::map<int, std::unique_ptr<DataDisc>> discs;
        std::unique_ptr<DataDisc>& disc = discs[rootFiles];
        // operator[] puts a null pointer in the map for a count it has not seen, and that null is
        // what asks for the build.
        if (!disc)
            disc.reset(new DataDisc(rootFiles));
        return *disc;
    }

    std::filesystem::path folder;
    std::filesystem::path image;
    std::filesystem::path cueSheet; // the image's blocks as raw Mode 1 sectors, in a .bin beside it
    // The size text of the root files' summed lengths, worked out while writing them and so
    // independent of the file system under test.
    std::string expectedSizeText;
    std::string error;

    ~DataDisc()
    {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }

private:
    explicit DataDisc(int rootFiles)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rivo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return;
        }
        base_ = pattern;
        folder = base_ / "disc";
        image = base_ / "disc.iso";
        std::filesystem::create_directories(folder / "SUBDIR");
        std::ofstream(folder / "SUBDIR" / "NOTCOUNT.TXT") << "files below the root do not count";
        std::int64_t sum = 0;
        for (int n = 1; n <= rootFiles; ++n) {
            const std::size_t size = static_cast<std::size_t>(n * 1031 % 6000 + 1);
            char name[24];
            std::snprintf(name, sizeof name, "F%05d.DAT", n);
            std::ofstream(folder / name, std::ios::binary) << std::string(size, static_cast<char>('a' + n % 26));
            sum += static_cast<std::int64_t>(size);
        }
        expectedSizeText = SizeTextOf(sum);
        const std::string xorriso = XORRISO_PATH;
        if (xorriso.empty() || xorriso.find("NOTFOUND") != std::string::npos) {
            error = "xorriso was not found when the benchmarks were configured";
            return;
        }
        const std::string command = "'" + xorriso + "' -as mkisofs -quiet -V RIVOBENCH -o '" + image.string() + "' '" + folder.string()
            + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            error = "xorriso could not make the disc image";
            return;
        }
        std::ifstream in(image, std::ios::binary);
        const std::string blocks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(base_ / "disc.bin", std::ios::binary) << RawDataTrack(blocks);
        cueSheet = base_ / "disc.cue";
        std::ofstream(cueSheet) << "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    }

    std::filesystem::path base_;
};

void BM_AudioDiscNumber(benchmark::State& state)
{
    FakeCdAudioDevice device;
    for (int track = 1; track <= 99; ++track)
        device.tracks.push_back({track * 0x030201, 0x000300 + track});
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadAudioDiscNumber(device));
        // The close is inside the timed loop, so its cost is part of the figure.
        device.close();
    }
}

enum class Medium { Image, CueSheet, Folder };

void IdentifyDataDisc(benchmark::State& state, Medium medium)
{
    const int rootFiles = static_cast<int>(state.range(0));
    const DataDisc& disc = DataDisc::Get(rootFiles);
    if (!disc.error.empty()) {
        state.SkipWithError(disc.error.c_str());
        return;
    }
    DriveTable drives;
    drives.add(medium == Medium::Image      ? Drive {'E', "", disc.image.string()}
               : medium == Medium::CueSheet ? Drive {'E', "", disc.cueSheet.string()}
                                            : Drive {'E', disc.folder.string(), ""});
    FakeCdAudioDevice device;
    {
        LinuxFileSystem fileSystem(drives);
        const DiscIdentity first = IdentifyDisc("E", fileSystem, device);
        if (first.DiscSizeText != disc.expectedSizeText) {
            const std::string message = "the file system read the size text \"" + first.DiscSizeText +
                                        "\" instead of \"" + disc.expectedSizeText + "\"";
            state.SkipWithError(message.c_str());
            return;
        }
    }
    for (auto _ : state) {
        LinuxFileSystem fileSystem(drives);
        benchmark::DoNotOptimize(IdentifyDisc("E", fileSystem, device));
    }
    state.SetItemsProcessed(state.iterations() * rootFiles);
    state.SetComplexityN(rootFiles);
}

void BM_IdentifyDataDiscImage(benchmark::State& state)
{
    IdentifyDataDisc(state, Medium::Image);
}

void BM_IdentifyDataDiscCueSheet(benchmark::State& state)
{
    IdentifyDataDisc(state, Medium::CueSheet);
}

void BM_IdentifyDataDiscFolder(benchmark::State& state)
{
    IdentifyDataDisc(state, Medium::Folder);
}

} // namespace

BENCHMARK(BM_AudioDiscNumber);
BENCHMARK(BM_IdentifyDataDiscImage)->RangeMultiplier(10)->Range(10, 10000)->Arg(40000)->Complexity(benchmark::oN);
BENCHMARK(BM_IdentifyDataDiscCueSheet)->RangeMultiplier(10)->Range(10, 10000)->Arg(40000)->Complexity(benchmark::oN);
BENCHMARK(BM_IdentifyDataDiscFolder)->RangeMultiplier(10)->Range(10, 10000)->Arg(40000)->Complexity(benchmark::oN);
