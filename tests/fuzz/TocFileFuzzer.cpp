// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cdrdao tables on any bytes, read from a folder that holds the disc.bin
// the seeds name (the ISO 9660 seed plain.iso as a raw data track, 300
// frames) and data.iso (the seed as it stands). A table is a disc or a
// problem saying where, and its data track reads only inside itself.
#include "DiscTableCheck.h"

#include "disc/TocFile.h"
#include "tests/support/RawDataTrack.h"

using namespace rivo;

namespace {

const ScratchFolder& Folder()
{
    static const ScratchFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::ifstream in(RIVO_FUZZ_DISC_START, std::ios::binary);
    const std::string blocks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(!blocks.empty(), "the ISO seed is there");
    std::filesystem::resize_file(Folder().write("disc.bin", RawDataTrack(blocks)), 300 * 2352);
    Folder().write("data.iso", blocks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    CheckDiscTable(ReadTocFile(BytesOf(data, size), Folder().path().string()));
    return 0;
}
