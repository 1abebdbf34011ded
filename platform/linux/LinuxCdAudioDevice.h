// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/CdAudioDevice.h"
#include "DriveTable.h"

#include <memory>

namespace rivo {

// The CD-audio device through libcdio, on the drive table's audio drive.
class LinuxCdAudioDevice : public CdAudioDevice {
public:
    explicit LinuxCdAudioDevice(const DriveTable& drives);
    ~LinuxCdAudioDevice() override;

    bool open() override;
    int trackCount() override;
    std::int32_t trackPosition(int track) override;
    std::int32_t trackLength(int track) override;
    TrackTable trackTable() override;
    bool play() override;
    void close() override;
    std::string albumTitle() override;

private:
    struct Impl;
    const DriveTable& drives_;
    std::unique_ptr<Impl> impl_;
};

} // namespace rivo
