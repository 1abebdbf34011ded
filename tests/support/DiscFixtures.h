// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Disc images and drive folders built for tests: ISO images made with
// xorriso, sparse cue/bin audio images, and dosdevices folders of a
// temporary Wine prefix.

#include "RawDataTrack.h"
#include "TempDir.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Quotes a word for /bin/sh.
inline std::string ShellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// An ISO 9660 image of a folder's contents; extraOptions go to xorriso's
// mkisofs emulation as they stand (e.g. "-J").
inline std::filesystem::path MakeIsoImage(const std::filesystem::path& folder, const std::string& label,
                                          const std::filesystem::path& image, const std::string& extraOptions = "")
{
    const std::string command = ShellQuoted(XORRISO_PATH) + " -as mkisofs -V " + ShellQuoted(label) + " " +
                                extraOptions + " -o " + ShellQuoted(image.string()) + " " +
                                ShellQuoted(folder.string()) + " >/dev/null 2>&1";
    if (RunCommand(command) != 0)
        throw std::runtime_error("xorriso failed: " + command);
    return image;
}

// Sets the existence bit ("hidden") in every directory record of the
// image whose ISO 9660 name is isoName (e.g. "HIDDEN.DAT;1"); returns how
// many records were changed.
inline int HideInIsoImage(const std::filesystem::path& image, const std::string& isoName)
{
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int changed = 0;
    for (std::size_t at = bytes.find(isoName); at != std::string::npos; at = bytes.find(isoName, at + 1)) {
        // A directory record: name length at offset 32, name from 33, flags at 25.
        if (at < 33 || static_cast<unsigned char>(bytes[at - 1]) != isoName.size())
            continue;
        bytes[at - 33 + 25] = static_cast<char>(bytes[at - 33 + 25] | 1);
        ++changed;
    }
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return changed;
}

constexpr int BytesPerAudioFrame = 2352;

// A cue sheet with a sparse .bin of `frames` frames beside it; each track
// starts (INDEX 01) at the given frame; a pregap frame count adds an INDEX 00.
struct AudioTrackLayout {
    int start = 0;
    int pregap = 0;
};

inline std::filesystem::path MakeAudioCue(const std::filesystem::path& folder, const std::string& stem, int frames,
                                          const std::vector<AudioTrackLayout>& tracks)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path bin = folder / (stem + ".bin");
    {
        std::ofstream create(bin, std::ios::binary | std::ios::trunc);
    }
    std::filesystem::resize_file(bin, static_cast<std::uintmax_t>(frames) * BytesPerAudioFrame);
    auto msf = [](int frame) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", frame / 4500, frame / 75 % 60, frame % 75);
        return std::string(text);
    };
    std::string cue = "FILE \"" + stem + ".bin\" BINARY\n";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        cue += "  TRACK " + number + " AUDIO\n";
        if (tracks[i].pregap > 0)
            cue += "    INDEX 00 " + msf(tracks[i].start - tracks[i].pregap) + "\n";
        cue += "    INDEX 01 " + msf(tracks[i].start) + "\n";
    }
    const std::filesystem::path sheet = folder / (stem + ".cue");
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << cue;
    return sheet;
}

// An ISO image as the data track of a cue/bin image in folder, named stem.
inline std::filesystem::path MakeDataCue(const std::filesystem::path& iso, const std::filesystem::path& folder,
                                         const std::string& stem)
{
    std::ifstream in(iso, std::ios::binary);
    const std::string blocks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string raw = RawDataTrack(blocks);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (stem + ".bin"), std::ios::binary | std::ios::trunc) << raw;
    const std::filesystem::path sheet = folder / (stem + ".cue");
    std::ofstream(sheet, std::ios::binary | std::ios::trunc)
        << "FILE \"" << stem << ".bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    return sheet;
}

// Nero image chunks: a 4-byte id, a big-endian length, the data.
inline std::string BigEndian32(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string NeroChunk(const std::string& id, const std::string& data)
{
    return id + BigEndian32(static_cast<std::uint32_t>(data.size())) + data;
}

// One ETNF track entry: its offset and length in the file, its mode (7:
// audio, 2352-byte sectors), its first sector.
inline std::string NeroTrack(std::uint32_t offset, std::uint32_t length, std::uint32_t mode, std::uint32_t start)
{
    return BigEndian32(offset) + BigEndian32(length) + BigEndian32(mode) + BigEndian32(start) + BigEndian32(0);
}

// A Nero image (the old footer) of `body` followed by the chunks and END!.
inline std::string NeroImage(const std::string& body, const std::string& chunks)
{
    return body + chunks + "END!" + BigEndian32(0) + "NERO" + BigEndian32(static_cast<std::uint32_t>(body.size()));
}

// A Wine prefix's dosdevices folder with the given entries ("e:" -> target).
inline std::filesystem::path MakeDosdevices(const std::filesystem::path& prefix,
                                            const std::vector<std::pair<std::string, std::string>>& links)
{
    const std::filesystem::path folder = prefix / "dosdevices";
    std::filesystem::create_directories(folder);
    for (const auto& [name, target] : links)
        std::filesystem::create_symlink(target, folder / name);
    return folder;
}
