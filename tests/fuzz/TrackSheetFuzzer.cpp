// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Disc images that libcdio parses, on any text: the input is written as a
// cue sheet, a cdrdao table and a Nero image in turn, each drive D's medium
// beside a 300-frame disc.bin that the seeds name, and identified in audio
// mode (the track table) and in data mode (a data track's file system; the
// disc.bin starts with the ISO 9660 seed plain.iso). A
// broken image is a drive without a readable medium, never a crash.
#include "FuzzCheck.h"

#include "core/DiscIdentity.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxFileSystem.h"
#include "tests/support/RawDataTrack.h"

namespace {

// cdrdao tables name their files from the current folder, as libcdio
// opens them, cue sheets from the sheet's folder: both are the scratch
// folder, which holds the disc.bin the seeds name.
const ScratchFolder& Folder()
{
    static const ScratchFolder folder;
    return folder;
}

// The ISO seed as a raw data track.
std::string RawDataTrackOf(const char* isoImage)
{
    std::ifstream in(isoImage, std::ios::binary);
    const std::string blocks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(!blocks.empty(), "the ISO seed is there");
    return RawDataTrack(blocks);
}

void Identify(const std::string& image)
{
    DriveTable drives;
    drives.add({'D', "", image});
    LinuxCdAudioDevice device(drives);
    (void)ReadAudioDiscNumber(device);
    device.close();
    LinuxFileSystem fileSystem(drives);
    (void)ReadDataDiscKey("D:\\", fileSystem);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::filesystem::resize_file(Folder().write("disc.bin", RawDataTrackOf(RIVO_FUZZ_DISC_START)), 300 * 2352);
    WorkInFolder(argc, argv, Folder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const ScratchFolder& folder = Folder();
    const std::string_view bytes = BytesOf(data, size);
    for (const char* name : {"disc.cue", "disc.toc", "disc.nrg"}) {
        const std::string image = folder.write(name, bytes);
        Identify(image);
        std::filesystem::remove(image);
    }
    return 0;
}
