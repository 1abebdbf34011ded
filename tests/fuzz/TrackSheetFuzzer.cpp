// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Disc images that libcdio parses, on any bytes: the input is written as a
// cue sheet, a cdrdao table and a Nero image in turn, beside a 300-frame
// disc.bin that the seeds name (it starts with the ISO 9660 seed plain.iso
// as a raw data track), and parsed in this process as the limited child
// parses it: the sheet check, then libcdio's track table, CD-TEXT and the
// data track's file system. What the check lets through must not crash
// libcdio, and the child's answer must read back as it was.
#include "FuzzCheck.h"

#include "disc/DiscImage.h"
#include "tests/support/RawDataTrack.h"

using namespace rivo;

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

void Parse(const std::string& image)
{
    const std::optional<DiscImageContents> contents = ParseDiscImage(image);
    if (contents)
        FUZZ_CHECK(DecodeDiscImage(EncodeDiscImage(*contents)) == contents, "the child's answer reads back the same");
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
        Parse(image);
        std::filesystem::remove(image);
    }
    return 0;
}
