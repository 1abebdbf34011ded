// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A data disc's identity read from any image: the input is an ISO 9660 image
// (the seeds are real ones) that drive E holds. Identification never crashes
// or reads past what it checked, and reading the image from its file gives
// what reading it in memory gives.
#include "FuzzCheck.h"

#include "core/DiscIdentity.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/MediumSource.h"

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

    FUZZ_CHECK(ReadIsoVolume(image) == ReadIsoVolumeFromBytes(bytes), "the file and the bytes read alike");
    return 0;
}
