// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArgumentDrive.h"

#include "DiscPlaylistFile.h"

#include "disc/DiscTracks.h"
#include "disc/MediumSource.h"
#include "MountTable.h"
#include "core/DesktopArgument.h"
#include "core/database/DiscIdentity.h"

#include <filesystem>
#include <optional>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// Every track of the disc is an audio track.
bool IsAudioDisc(CdIo_t* disc)
{
    if (!disc)
        return false;
    const track_t first = cdio_get_first_track_num(disc);
    const track_t count = cdio_get_num_tracks(disc);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return false;
    // Numbering need not start at 1: first 2 and count 3 gives tracks 2, 3 and 4. The counter is
    // wider than track_t, so the sum can't wrap.
    for (unsigned track = first; track < unsigned(first) + count; ++track)
        if (cdio_get_track_format(disc, static_cast<track_t>(track)) != TRACK_FORMAT_AUDIO)
            return false;
    return true;
}

// Gives the first match in the table's own order, so an earlier drive wins over a later one.
std::optional<char> LetterWhere(const DriveTable& drives, auto matches)
{
    for (const auto& [letter, drive] : drives.drives())
        if (matches(drive))
            return letter;
    return std::nullopt;
}

// Many drives have only a folder or only a medium; the empty half must not match anything.
bool Same(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && SameFile(a, b);
}

// The drive of a medium source (device or image), found by its "x::" entry
// or by the folder it is mounted on; else a new drive for this run.
std::optional<char> DriveOfMedium(const std::string& source, DriveTable& drives, const MountTable& mounts)
{
    if (auto letter = LetterWhere(drives, [&](const Drive& d) { return Same(d.mediumSource, source); }))
        return letter;
    // A drive entered only by its folder is still found when the source is mounted on that folder.
    const MountEntry* mount = mounts.ofDevice(source);
    if (mount) {
        if (auto letter = LetterWhere(drives, [&](const Drive& d) { return Same(d.rootFolder, mount->mountPoint); }))
            return letter;
    }
    const char letter = drives.freeLetter();
    if (!letter)
        return std::nullopt;
    // A medium that is not mounted gets a drive with an empty root folder.
    drives.add({letter, mount ? mount->mountPoint : "", source});
    return letter;
}

// The drive whose root a folder is, or whose medium is mounted there; else
// a new drive for this run rooted at it.
std::optional<char> DriveOfFolder(const std::string& folder, DriveTable& drives, const MountTable& mounts)
{
    if (auto letter = LetterWhere(drives, [&](const Drive& d) { return Same(d.rootFolder, folder); }))
        return letter;
    const MountEntry* mount = mounts.atMountPoint(folder);
    // The slash leaves out sources that are no path, such as "tmpfs" or "proc".
    const bool mountedDevice = mount && mount->source.starts_with('/') &&
                               ClassifyMedium(mount->source) != MediumKind::Missing;
    if (mountedDevice) {
        if (auto letter = LetterWhere(drives, [&](const Drive& d) { return Same(d.mediumSource, mount->source); })) {
            // Works on a copy of the drive and puts it back under its letter. A root folder that
            // is already set is kept, even if the medium is mounted elsewhere now.
            Drive drive = *drives.drive(*letter);
            if (drive.rootFolder.empty()) {
                drive.rootFolder = folder;
                drives.add(drive);
            }
            return letter;
        }
    }
    const char letter = drives.freeLetter();
    if (!letter)
        return std::nullopt;
    drives.add({letter, folder, mountedDevice ? mount->source : ""});
    return letter;
}

// The path from the root: a drive's folder or medium is read again from
// other folders (the watcher, a launched program's record).
std::string AbsoluteOf(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

ArgumentRun Problem(int status, const std::string& problem)
{
    return {"", status, problem};
}

// No drive of that name: what to start Rivo with instead.
std::string NoSuchDrive(const std::string& name)
{
    return "Drive " + name + ": does not exist. Start Rivo with the letter of a drive that holds a disc, or with a disc "
           "image.";
}

} // namespace

ArgumentRun ResolveArgument(const std::string& text, DriveTable& drives, const std::string& mountsPath)
{
    DesktopArgument argument = ParseDesktopArgument(text);
    if (argument.form == ArgumentForm::DriveLetter) {
        // A drive letter names its drive; else a name that exists is that
        // file, folder or device; else the word keeps the start-up's rule.
        if (const std::optional<char> letter = DriveLetterNamed(text))
            return {std::string(1, *letter), 0, ""};
        std::error_code ec;
        if (text.empty() || !fs::exists(fs::symlink_status(text, ec)))
            return {text, 0, ""};
        argument = {ArgumentForm::Path, text, ""};
    }
    if (argument.form == ArgumentForm::Invalid)
        return Problem(2, argument.problem);

    const std::string& path = argument.path;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return Problem(1, "\"" + path + "\" does not exist. Check the name and start Rivo again.");
    // A playlist of a set's images is its first disc.
    if (fs::is_regular_file(status) && IsPlaylistName(path)) {
        const ResultOf<std::vector<std::string>> images = DiscPlaylistImages(path);
        if (!images.ok())
            return Problem(2, images.error);
        return ResolveArgument(images.value.front(), drives, mountsPath);
    }
    const MountTable mounts = MountTable::read(mountsPath);

    std::optional<char> letter;
    bool audio = argument.form == ArgumentForm::AudioPath;
    if (fs::is_directory(status) && !audio) {
        letter = DriveOfFolder(AbsoluteOf(path), drives, mounts);
    } else {
        // A device or image is opened once, both to tell an image from other
        // files and to see whether it is an audio disc.
        const bool device = fs::is_block_file(status);
        const bool file = fs::is_regular_file(status);
        if (file && IsDiscTableImage(path)) {
            const DiscTableRead image = ReadDiscTable(path);
            if (!image.table)
                return Problem(1, UnreadableImageSentence(path, image.problem));
            audio = audio || image.table->allAudio();
            if (const std::string problem = audio ? "" : DataTrackProblem(path); !problem.empty())
                return Problem(1, UnreadableImageSentence(path, problem));
        } else if (device) {
            audio = audio || IsAudioDisc(OpenDisc(path).get());
        } else if (!file || !HoldsIsoVolume(path)) {
            return Problem(2, "\"" + path + "\" is not a readable disc image. Rivo opens ISO images, cue sheets, cdrdao "
                              "tables and Nero images, folders and disc drives.");
        }
        letter = DriveOfMedium(AbsoluteOf(path), drives, mounts);
    }
    if (!letter)
        return Problem(1, "no drive letter is left for \"" + path + "\"");
    if (audio) {
        drives.chooseAudioDrive(*letter);
        return {"", 0, ""};
    }
    return {std::string(1, *letter), 0, ""};
}

std::string UnreadableMediumProblem(const std::string& driveArgument, const DriveTable& drives)
{
    std::optional<Drive> drive = IsDataModeArgument(driveArgument) ? drives.drive(driveArgument[0]) : drives.audioDrive();
    if (!drive || drive->mediumSource.empty() || !IsDiscTableImage(drive->mediumSource) ||
        ClassifyMedium(drive->mediumSource) != MediumKind::DiscImage)
        return {};
    const DiscTableRead image = ReadDiscTable(drive->mediumSource);
    if (!image.table)
        return UnreadableImageSentence(drive->mediumSource, image.problem);
    // A data disc's identity is its data track's volume.
    const std::string problem = IsDataModeArgument(driveArgument) && !image.table->allAudio()
                                    ? DataTrackProblem(drive->mediumSource)
                                    : "";
    return problem.empty() ? "" : UnreadableImageSentence(drive->mediumSource, problem);
}

std::string MissingDriveProblem(const std::string& driveArgument, const DriveTable& drives)
{
    if (!IsDataModeArgument(driveArgument))
        return {};
    if (drives.drive(driveArgument[0]))
        return {};
    return NoSuchDrive(driveArgument.substr(0, 1));
}

std::string NoDriveNamedProblem(const std::string& driveArgument, const DriveTable& drives)
{
    if (!IsDataModeArgument(driveArgument))
        return {};
    // Only a letter alone names a drive: "E F" or "data" names none.
    if (driveArgument.size() == 1 && drives.drive(driveArgument[0]))
        return {};
    return NoSuchDrive(driveArgument);
}

} // namespace rivo
