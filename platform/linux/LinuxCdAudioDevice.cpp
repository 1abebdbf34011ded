// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxCdAudioDevice.h"

#include "disc/AlbumTitle.h"
#include "disc/DiscTracks.h"
#include "disc/MediumSource.h"

#include <cdio/audio.h>
#include <cdio/sector.h>

#include <algorithm>
#include <vector>

namespace rivo {

namespace {

constexpr std::int64_t FramesPerSecond = 75;
// Absolute addresses count the 2-second lead-in before sector 0.
constexpr std::int64_t LeadInFrames = 2 * FramesPerSecond;

// The device's default time format: minutes in the low byte, then seconds,
// then frames.
std::int32_t PackMsf(std::int64_t frames)
{
    if (frames < 0)
        frames = 0;
    const std::int64_t minutes = std::min<std::int64_t>(frames / (60 * FramesPerSecond), 255);
    const std::int64_t seconds = (frames / FramesPerSecond) % 60;
    const std::int64_t rest = frames % FramesPerSecond;
    return static_cast<std::int32_t>(minutes | seconds << 8 | rest << 16);
}

} // namespace

struct LinuxCdAudioDevice::Impl {
    CdioHandle disc;                 // a device's; null for a disc image
    int firstTrack = 1;
    std::vector<std::int32_t> starts; // each track's first sector, then the lead-out
    std::vector<bool> audio;         // per track
};

LinuxCdAudioDevice::LinuxCdAudioDevice(const DriveTable& drives) : drives_(drives) {}

LinuxCdAudioDevice::~LinuxCdAudioDevice() = default;

bool LinuxCdAudioDevice::open()
{
    close();
    QuietCdioLog();
    const std::optional<Drive> chosen = drives_.audioDrive();
    if (!chosen || !IsCdMedium(ClassifyMedium(chosen->mediumSource)))
        return false;
    const std::string& source = chosen->mediumSource;

    auto impl = std::make_unique<Impl>();
    if (IsDiscTableImage(source)) {
        // The image's own table; an image has nothing to play on.
        const DiscTableRead image = ReadDiscTable(source);
        if (!image.table)
            return false;
        for (const std::int64_t start : image.table->starts())
            impl->starts.push_back(static_cast<std::int32_t>(start));
        for (const DiscTrack& track : image.table->tracks)
            impl->audio.push_back(track.kind == TrackKind::Audio);
    } else if ((impl->disc = OpenDisc(source))) {
        CdIo_t* disc = impl->disc.get();
        const track_t first = cdio_get_first_track_num(disc);
        const track_t count = cdio_get_num_tracks(disc);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
            return false;
        impl->firstTrack = first;
        for (unsigned track = first; track < unsigned(first) + count; ++track) {
            const lsn_t start = cdio_get_track_lsn(disc, static_cast<track_t>(track));
            if (start == CDIO_INVALID_LSN)
                return false;
            impl->starts.push_back(start);
            impl->audio.push_back(cdio_get_track_format(disc, static_cast<track_t>(track)) == TRACK_FORMAT_AUDIO);
        }
        const lsn_t leadOut = cdio_get_track_lsn(disc, CDIO_CDROM_LEADOUT_TRACK);
        if (leadOut == CDIO_INVALID_LSN)
            return false;
        impl->starts.push_back(leadOut);
    } else if (const std::optional<IsoVolume> volume = ReadIsoVolume(source)) {
        // A data disc as a drive reports a single data track spanning the volume.
        impl->starts = {0, static_cast<lsn_t>(volume->blocks)};
        impl->audio = {false};
    } else {
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

int LinuxCdAudioDevice::trackCount()
{
    return impl_ ? static_cast<int>(impl_->starts.size()) - 1 : 0;
}

std::int32_t LinuxCdAudioDevice::trackPosition(int track)
{
    if (track < 1 || track > trackCount())
        return 0;
    return PackMsf(impl_->starts[track - 1] + LeadInFrames);
}

std::int32_t LinuxCdAudioDevice::trackLength(int track)
{
    const int count = trackCount();
    if (track < 1 || track > count)
        return 0;
    std::int64_t frames = std::int64_t(impl_->starts[track]) - impl_->starts[track - 1];
    // The last track's length is one frame short: a disc's audio number is
    // summed from these lengths, and the numbers in the database were
    // summed so.
    if (track == count)
        --frames;
    return PackMsf(frames);
}

TrackTable LinuxCdAudioDevice::trackTable()
{
    if (!impl_)
        return {};
    return {impl_->firstTrack, impl_->starts, impl_->audio};
}

bool LinuxCdAudioDevice::play()
{
    if (!impl_ || !impl_->disc)
        return false;
    const auto firstAudio = std::find(impl_->audio.begin(), impl_->audio.end(), true);
    if (firstAudio == impl_->audio.end())
        return false;
    msf_t start {};
    msf_t end {};
    cdio_lsn_to_msf(impl_->starts[std::size_t(firstAudio - impl_->audio.begin())], &start);
    cdio_lsn_to_msf(impl_->starts.back(), &end);
    return cdio_audio_play_msf(impl_->disc.get(), &start, &end) == DRIVER_OP_SUCCESS;
}

void LinuxCdAudioDevice::close()
{
    impl_.reset();
}

std::string LinuxCdAudioDevice::albumTitle()
{
    const std::optional<Drive> chosen = drives_.audioDrive();
    return chosen ? AlbumTitleOf(chosen->mediumSource) : std::string();
}

} // namespace rivo
