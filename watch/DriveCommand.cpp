// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Changing a drive's disc from the command line, while a program launched
// from it may run: rivo --insert DRIVE IMAGE puts a disc image in the drive
// through the drive's keeper (view/KeeperClient.h: the new disc's view is
// mounted first, then x: is pointed at it in one rename, so a program
// under Wine reads the new disc at once, and the drive is as it was unless
// that all succeeded); a drive no keeper keeps gets one, for as long as the
// program launched from it runs, else until it is ejected. rivo --eject
// DRIVE takes the disc out: the keeper ends and gives the drive back, and
// what the drive then holds goes as before (an optical disc ejected, an
// image's links removed, an image udisks2 mounted for it released).

#include "DriveCommand.h"

#include "base/Sentence.h"
#include "core/DesktopArgument.h"
#include "core/ShownText.h"
#include "data/ShippedData.h"
#include "platform/linux/DiscInDrive.h"
#include "platform/linux/DosdevicesLinks.h"
#include "platform/linux/DiscPlaylistFile.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LaunchRecord.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/MediumPresence.h"
#include "disc/MediumSource.h"
#include "platform/linux/MountHolders.h"
#include "ImageRelease.h"
#include "platform/bus/NotifyDesktop.h"
#include "platform/bus/Udisks2.h"
#include "platform/bus/UdisksDriveMount.h"
#include "platform/linux/ExecutableFolder.h"
#include "view/DriveKeeper.h"
#include "view/KeeperClient.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace rivo {

namespace {

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "rivo: %s\n", ShownText(message).c_str());
    return status;
}

// The drive a DRIVE word names, upper-cased.
std::optional<char> DriveLetter(const std::string& text)
{
    const std::optional<char> letter = DriveLetterNamed(text);
    if (!letter)
        return std::nullopt;
    return *letter >= 'a' && *letter <= 'z' ? static_cast<char>(*letter - 'a' + 'A') : *letter;
}

int NotADriveLetter(const std::string& text)
{
    std::fputs(UsageErrorLine("\"" + text + "\" is not a drive letter (A to Z)").c_str(), stderr);
    return UsageErrorStatus;
}

std::string DriveName(char letter)
{
    return "drive " + std::string(1, letter) + ":";
}

void Tell(char letter)
{
    const std::string text = DiscChangeNotice(letter, std::string(1, letter), ShippedFile("RIVO.DAT"));
    std::printf("%s\n", ShownText(text).c_str());
    std::fflush(stdout);
    NotifyDesktop(text);
}

// "next", "previous" or a disc's number where no file has that name: that
// disc of the set the drive's disc image belongs to.
ResultOf<std::string> ImageToInsert(char letter, const std::string& named)
{
    struct stat st {};
    const bool aWordOfTheSet = named == "next" || named == "previous" ||
                               (!named.empty() && named.size() <= 2 && std::all_of(named.begin(), named.end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (!aWordOfTheSet || ::stat(named.c_str(), &st) == 0)
        return ResultOf<std::string>::success(named);
    const std::optional<Drive> drive = DriveTable::fromSystem().drive(letter);
    if (!drive || drive->mediumSource.empty() || ClassifyMedium(drive->mediumSource) != MediumKind::DiscImage)
        return ResultOf<std::string>::failure("Drive " + std::string(1, letter) +
                                              ": holds no disc image of a set. Name the image to put in.");
    return OtherDiscOfSet(drive->mediumSource, named);
}

int Insert(char letter, const std::string& named)
{
    const ResultOf<std::string> chosen = ImageToInsert(letter, named);
    if (!chosen.ok())
        return Fail(1, chosen.error);
    const std::string& image = chosen.value;
    struct stat st {};
    if (::stat(image.c_str(), &st) != 0)
        return Fail(1, "\"" + image + "\" does not exist. Check the name and try again.");
    if (S_ISDIR(st.st_mode))
        return Fail(2, "\"" + image + "\" is a folder, not a disc image");
    if (!S_ISREG(st.st_mode) || !IsMediumForADrive(image))
        return Fail(2, "\"" + image + "\" is not a disc image");
    if (const std::string problem = MissingPrefixProblem(); !problem.empty())
        return Fail(1, problem);

    // The drive's keeper mounts the new disc's view and only then points
    // x: at it: until it answers, the drive is as it was.
    const KeptDrive kept = InsertImageInDrive((ExecutableFolder() / "rivo-keep").string(), letter, image);
    if (!kept.error.empty())
        return Fail(1, kept.error);
    if (std::optional<LaunchRecord> record = ReadLaunchRecord(letter)) {
        // Told here: the watcher, seeing the drive change, need not tell it again.
        record->told = image;
        WriteLaunchRecord(*record);
        ReleaseMountedImages(*record, image, [](const std::string& what) {
            std::fprintf(stderr, "rivo: %s\n", ShownText(what).c_str());
        });
    }
    Tell(letter);
    return 0;
}

int Empty(char letter, bool optical)
{
    std::printf("%s is empty now%s.\n", ("Drive " + std::string(1, letter) + ":").c_str(),
                optical ? "" : ", and gone until an image goes in (rivo --insert)");
    return 0;
}

int Eject(char letter)
{
    // A drive kept for an image gives back what it held before; that goes too.
    const std::optional<Result> ended = EjectKeptDrive(letter);
    if (ended && !ended->ok())
        return Fail(1, "The disc in " + DriveName(letter) + " could not be ejected: " + ended->error);
    DriveTable drives = DriveTable::fromSystem();
    const std::optional<Drive> drive = drives.drive(letter);
    if (!drive && ended)
        return Empty(letter, false); // a drive made for the disc alone
    if (!drive)
        return Fail(1, "Drive " + std::string(1, letter) + ": does not exist. Eject a drive that holds a disc.");
    const BusConnection bus = Udisks2::SystemBus();
    const MediumKind kind = ClassifyMedium(drive->mediumSource);
    Udisks2::Released released;
    if (kind == MediumKind::OpticalDevice) {
        released = Udisks2::EjectDevice(bus, drive->mediumSource);
    } else if (kind == MediumKind::DiscImage) {
        released = Udisks2::ReleaseImage(bus, drive->mediumSource);
        // Without udisks2 there is nothing of Rivo's to unmount: the links go all the same.
        if (!released.ok() && !released.busy() && !Udisks2::List(bus).ok())
            released = {};
    } else if (drive->mediumSource.empty()) {
        return Fail(1, "Drive " + std::string(1, letter) + ": holds no disc, so there is nothing to eject.");
    }
    if (!released.ok()) {
        if (!released.busy())
            return Fail(1, "The disc in " + DriveName(letter) + " could not be ejected: " + released.error);
        const std::string holders = HoldersOf(released.value);
        return Fail(1, "The disc in " + DriveName(letter) + " is busy" +
                           (holders.empty() ? std::string() : ", used by " + holders) + ": it stays in.");
    }
    if (kind != MediumKind::OpticalDevice) {
        const std::string folder = DosdevicesFolder();
        if (const Result removed = RemoveDriveLinks(folder, letter); !removed.ok())
            return Fail(1, removed.error);
    }
    if (std::optional<LaunchRecord> record = ReadLaunchRecord(letter)) {
        record->mounted.erase(std::remove(record->mounted.begin(), record->mounted.end(), drive->mediumSource),
                              record->mounted.end());
        WriteLaunchRecord(*record);
    }
    return Empty(letter, kind == MediumKind::OpticalDevice);
}

} // namespace

int RunInsertCommand(const CommandLine& line)
{
    const std::vector<std::string>& words = line.words;
    const std::optional<char> letter = DriveLetter(words.at(0));
    if (!letter)
        return NotADriveLetter(words.at(0));
    return Insert(*letter, words.at(1));
}

int RunEjectCommand(const CommandLine& line)
{
    const std::vector<std::string>& words = line.words;
    const std::optional<char> letter = DriveLetter(words.at(0));
    if (!letter)
        return NotADriveLetter(words.at(0));
    return Eject(*letter);
}

} // namespace rivo
