// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace rivo {

class FileSystem;
class CdAudioDevice;

// The identity of the disc in the drive. Data mode: DiscLabel and
// DiscSizeText (a blank, then the decimal sum of the root files' sizes).
// Audio mode: AudioId, computed from the track table (0: nothing readable).
struct DiscIdentity {
    std::string DrivePath;
    std::string DiscLabel;
    std::string DiscSizeText;
    std::int32_t AudioId = 0;

    bool operator==(const DiscIdentity&) const = default;
};

// The data half of a key: the label and size text of a drive root.
struct DataDiscKey {
    std::string label;
    std::string sizeText;

    bool operator==(const DataDiscKey&) const = default;
};

// True when the argument, taken whole, lies between "a" and "z" or between
// "A" and "Z" in plain byte order: A..Y / a..y followed by anything, or
// exactly "Z" / "z".
[[nodiscard]] bool IsDataModeArgument(const std::string& argument);

// Label and size text of the disc at a root such as "E:\". Every failing
// query leaves its value: empty label, size text " 0". The editor computes
// its new entry's key with this same routine.
[[nodiscard]] DataDiscKey ReadDataDiscKey(const std::string& root, FileSystem& fileSystem);

// Opens the CD-audio device (it stays open) and adds up the track count and
// every track's position and length.
[[nodiscard]] std::int32_t ReadAudioDiscNumber(CdAudioDevice& device);

// Computes everything from scratch for the command-line argument text.
[[nodiscard]] DiscIdentity IdentifyDisc(const std::string& argument, FileSystem& fileSystem, CdAudioDevice& device);

// " 42": the sign position of a non-negative number, then its digits.
[[nodiscard]] std::string SizeTextOf(std::int64_t sum);

} // namespace rivo
