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

namespace {

// cdrdao tables name their files from the current folder, as libcdio
// opens them, cue sheets from the sheet's folder: both are the scratch
// folder, which holds the disc.bin the seeds name.
const ScratchFolder& Folder()
{
    static const ScratchFolder folder;
    return folder;
}

// An ISO image as a raw Mode 1 data track from the disc's start: each
// 2048-byte block in a 2352-byte sector (sync, address, mode, data, no ECC).
std::string RawDataTrack(const char* isoImage)
{
    std::ifstream in(isoImage, std::ios::binary);
    const std::string blocks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(!blocks.empty(), "the ISO seed is there");
    std::string raw;
    const std::string sync = std::string(1, '\0') + std::string(10, '\xff') + std::string(1, '\0');
    for (std::size_t at = 0; at + 2048 <= blocks.size(); at += 2048) {
        const std::size_t address = at / 2048 + 150;
        raw += sync;
        raw += static_cast<char>(address / 4500);
        raw += static_cast<char>(address / 75 % 60);
        raw += static_cast<char>(address % 75);
        raw += '\x01';
        raw += blocks.substr(at, 2048);
        raw += std::string(288, '\0');
    }
    return raw;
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
    std::filesystem::resize_file(Folder().write("disc.bin", RawDataTrack(RIVO_FUZZ_DISC_START)), 300 * 2352);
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
