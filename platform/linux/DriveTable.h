#pragma once

#include <map>
#include <optional>
#include <string>

// Drive letters on Linux. Named drives come from a dosdevices folder
// ($WINEPREFIX/dosdevices, else ~/.wine/dosdevices): "x:" links to drive X's
// root folder, "x::" to the device or disc image holding its medium. Optical
// drives no entry names take the free letters from D up, rooted at their
// mount point.
struct Drive {
    char letter = 0;             // 'A'..'Z'
    std::string rootFolder;      // native folder, "" if none
    std::string mediumSource;    // device or disc image, "" if none
};

class DriveTable {
public:
    // Reads the drive table of this machine and user (environment, dosdevices,
    // optical drives, mounts).
    [[nodiscard]] static DriveTable FromSystem();

    void add(Drive drive);
    // Letter in either case; nullopt for a letter with nothing behind it.
    [[nodiscard]] std::optional<Drive> drive(char letter) const;
    [[nodiscard]] const std::map<char, Drive>& drives() const { return drives_; }

    // A drive-letter path ("E:\GAMES\RUN.EXE", "e:", "E:\") as a native path,
    // each component matched without regard to case; a path starting with
    // "/" is returned as it is. nullopt when the drive has no root folder or
    // the text is neither form.
    [[nodiscard]] std::optional<std::string> resolvePath(const std::string& path) const;

private:
    std::map<char, Drive> drives_;
};
