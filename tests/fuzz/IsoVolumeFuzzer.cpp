// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A data disc's identity read from any image: the input is an ISO 9660 image
// (the seeds are real ones) that drive E holds. Identification never crashes
// or reads past what it checked, and reading the image from its file gives
// what reading it in memory gives.
#include "FuzzCheck.h"

#include "core/database/DiscIdentity.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxFileSystem.h"
#include "disc/MediumSource.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const ScratchFolder folder;
    const std::string_view bytes = BytesOf(data, size);
    const std::string image = folder.write("disc.iso", bytes);

    DriveTable drives;
    drives.add({'E', "", image});
    LinuxFileSystem fileSystem(drives);
    const DataDiscKey key = ReadDataDiscKey("E:\\", fileSystem);
    FUZZ_CHECK(key.sizeText.size() >= 2, "a size text is a blank and at least one digit");

    const std::optional<IsoVolume> listed = ReadIsoVolumeFromBytes(bytes);
    FUZZ_CHECK(ReadIsoVolume(image) == listed, "the file and the bytes read alike");
    // The sizes alone are those of the listing, added up.
    std::optional<IsoVolume> sized = ReadIsoVolumeFromBytes(bytes, IsoListing::SizesOnly);
    FUZZ_CHECK(sized.has_value() == listed.has_value(), "sizes alone read where names do");
    if (listed) {
        FUZZ_CHECK(!sized->rootFiles, "sizes alone keep no names");
        std::optional<std::int64_t> sum;
        if (listed->rootFiles) {
            sum = 0;
            for (const IsoFileEntry& file : *listed->rootFiles)
                *sum += file.size;
        }
        FUZZ_CHECK(sized->rootFilesSize == sum && listed->rootFilesSize == sum, "the sizes add up to the listing's");
        FUZZ_CHECK(key.sizeText == SizeTextOf(sum.value_or(0)), "identification adds up the listing's sizes");
        sized->rootFiles = listed->rootFiles;
        FUZZ_CHECK(sized == listed, "label and blocks read alike");
    }
    return 0;
}
