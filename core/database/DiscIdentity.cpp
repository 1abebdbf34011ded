// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscIdentity.h"

#include "core/services/CdAudioDevice.h"
#include "core/services/FileSystem.h"

namespace rivo {

// Turns the command-line argument into the key a disc is looked up by. IdentifyDisc picks the mode
// from the argument, then fills either label and size text or the audio number, leaving the other
// half at its defaults.
bool IsDataModeArgument(const std::string& argument)
{
    // A string sorts after its own prefix, so "e:" passes, while "z:" lies past "z" and selects
    // audio mode.
    return (argument >= "a" && argument <= "z") || (argument >= "A" && argument <= "Z");
}

std::string SizeTextOf(std::int64_t sum)
{
    return (sum < 0 ? "" : " ") + std::to_string(sum);
}

DataDiscKey ReadDataDiscKey(const std::string& root, FileSystem& fileSystem)
{
    DataDiscKey key;
    if (auto label = fileSystem.volumeLabel(root))
        key.label = *label;
    key.sizeText = SizeTextOf(fileSystem.rootFilesSize(root).value_or(0));
    return key;
}

std::int32_t ReadAudioDiscNumber(CdAudioDevice& device)
{
    // The result can be ignored: an unopened device reports 0 tracks, the loop is skipped and the
    // number is 0.
    device.open();
    const int tracks = device.trackCount();
    // Packed values stay below 2^24, so 99 tracks cannot overflow; the sum is
    // still taken in 64 bits and wrapped to the 32 bits a DiscId holds.
    std::int64_t number = tracks;
    // One track at 0:02.00 lasting 3:00.00 packs to 512 and 3, giving 1 + 512 + 3 = 516.
    for (int track = 1; track <= tracks; ++track) {
        number += device.trackPosition(track);
        number += device.trackLength(track);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

DiscIdentity IdentifyDisc(const std::string& argument, FileSystem& fileSystem, CdAudioDevice& device)
{
    DiscIdentity identity;
    if (IsDataModeArgument(argument)) {
        identity.DrivePath = argument + ":\\";
        DataDiscKey key = ReadDataDiscKey(identity.DrivePath, fileSystem);
        identity.DiscLabel = std::move(key.label);
        identity.DiscSizeText = std::move(key.sizeText);
        identity.AudioId = 0;
    } else {
        identity.AudioId = ReadAudioDiscNumber(device);
    }
    return identity;
}

} // namespace rivo
