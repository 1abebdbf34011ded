// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// Drive letters on Linux. Named drives come from a dosdevices folder
// ($WINEPREFIX/dosdevices, else ~/.wine/dosdevices): "x:" links to drive X's
// root folder, "x::" to the device or disc image holding its medium. Optical
// drives no entry names take the free letters from D up, rooted at their
// mount point.
struct Drive {
    char letter = 0;             // 'A'..'Z'
    std::string rootFolder;      // native folder, "" if none
    std::string mediumSource;    // device or disc image, "" if none

    bool operator==(const Drive&) const = default;
};

// Whether the drive's medium is a disc image, or the drive a folder alone:
// no device of the machine's is behind it.
[[nodiscard]] bool IsImageOrFolder(const Drive& drive);
[[nodiscard]] bool IsImageOrFolder(const std::optional<Drive>& drive);

// Where a drive table is read from; fromSystem fills in this machine's.
struct DriveSources {
    std::string dosdevices;                               // "" for none
    std::string cdromInfo = "/proc/sys/dev/cdrom/info";
    std::string blockClass = "/sys/class/block";
    std::string mounts = "/proc/self/mounts";
    std::string deviceFolder = "/dev";

    bool operator==(const DriveSources&) const = default;
};

// The dosdevices folder of this user: $WINEPREFIX/dosdevices, else
// ~/.wine/dosdevices (whether or not it exists yet); "" without either.
[[nodiscard]] std::string DosdevicesFolder();

class DriveTable {
public:
    // Reads the drive table of this machine and user (environment, dosdevices,
    // optical drives, mounts).
    [[nodiscard]] static DriveTable fromSystem();
    [[nodiscard]] static DriveTable fromSources(const DriveSources& sources);

    void add(Drive drive);
    // Letter in either case; nullopt for a letter with nothing behind it.
    [[nodiscard]] std::optional<Drive> drive(char letter) const;
    [[nodiscard]] const std::map<char, Drive>& drives() const { return drives_; }
    // The first letter from D up with nothing behind it; 0 when none is left.
    [[nodiscard]] char freeLetter() const;

    // The drive audio mode plays: the one chosen for the run (an audio disc
    // handed over by the desktop), else the first, A to Z, whose medium
    // source is an optical device or a disc image.
    void chooseAudioDrive(char letter);
    [[nodiscard]] std::optional<Drive> audioDrive() const;

    // A drive-letter path ("E:\GAMES\RUN.EXE", "e:", "E:\") as a native path,
    // each component matched without regard to case; a path starting with
    // "/" is returned as it is; any other ("GAMES\RUN.EXE", "..\data") is
    // taken from the current folder, components matched the same way.
    // nullopt when the drive has no root folder, or for an empty text.
    [[nodiscard]] std::optional<std::string> resolvePath(const std::string& path) const;
    // The other way: a native path inside a drive's root folder in
    // drive-letter form, "E:\" and the components below the root as the path
    // spells them, joined by "\" ("E:\" for the root itself). The deepest
    // root that holds the path counts, compared as files, not as texts, so a
    // linked root matches. nullopt when no root holds it, for a drive rooted
    // at "/" (Wine's Z:, which holds everything), and for a component with a
    // "\" in its name.
    [[nodiscard]] std::optional<std::string> drivePathOf(const std::string& nativePath) const;

private:
    void addNamedDrives(const std::string& dosdevices);
    void addOpticalDrives(const DriveSources& sources);

    std::map<char, Drive> drives_;
    char audioLetter_ = 0;
};

// A path in drive-letter form, split up: "e:\games\run.exe" gives 'E' and
// {"games", "run.exe"}; "E:" and "E:\" give no components.
struct DrivePathParts {
    char letter = 0;
    std::vector<std::string> components;

    bool operator==(const DrivePathParts&) const = default;
};
[[nodiscard]] std::optional<DrivePathParts> SplitDrivePath(const std::string& path);

// A dosdevices entry's name read as a drive's: "e:" (its root folder) or
// "e::" (its medium), in either case; nullopt for any other name.
struct DosdevicesEntryName {
    char letter = 0;        // upper case
    bool medium = false;    // "x::"
    bool lowerCase = false; // as Wine writes it; it wins over an upper-case twin
};
[[nodiscard]] std::optional<DosdevicesEntryName> ReadDosdevicesEntryName(const std::string& name);

// Where a dosdevices entry points; Wine writes relative links ("../drive_c")
// that are relative to the dosdevices folder. An entry that is no link
// stands for itself.
[[nodiscard]] std::string DosdevicesEntryTarget(const std::string& entry, const std::string& folder);

// The name of a folder's entry that matches `name` without regard to case:
// the exact name when it exists, else the first match in name order, else
// `name` as it stands.
[[nodiscard]] std::string EntryNamed(const std::string& folder, const std::string& name);

} // namespace rivo
