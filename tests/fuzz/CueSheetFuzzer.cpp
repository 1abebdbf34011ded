// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cue sheets on any bytes, read from a folder that holds the files the
// seeds name: disc.bin (the ISO 9660 seed plain.iso as a raw data track,
// 300 frames), data.iso (the seed as it stands), track2.bin and audio.wav.
// A sheet is a disc or a problem saying where, and its data track reads
// only inside itself; one that starts with a UTF-16 byte order mark is read
// from its file, as its text.
#include "DiscTableCheck.h"

#include "disc/CueSheet.h"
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
    Folder().write("track2.bin", std::string(150 * 2352, '\0'));
    std::string wave = "RIFF" + std::string("\x24\x5e\x01\x00", 4) + "WAVEfmt " + std::string("\x10\0\0\0\1\0\2\0\x44\xac\0\0\x10\xb1\2\0\4\0\x10\0", 20) +
                       "data" + std::string("\x00\x5e\x01\x00", 4);
    wave += std::string(0x15e00, '\0');
    Folder().write("audio.wav", wave);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view bytes = BytesOf(data, size);
    // A sheet saved as UTF-16 is read from its file, as its text.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        CheckDiscTable(ReadDiscTable(Folder().write("utf16.cue", bytes)));
    else
        CheckDiscTable(ReadCueSheet(bytes, Folder().path().string()));
    return 0;
}
