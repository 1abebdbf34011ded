// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DriveTable.h"

#include "LaunchRecord.h"

#include "disc/MediumSource.h"
#include "MountTable.h"
#include "base/AsciiText.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// Builds a table from drive letters to a root folder and a medium, and uses it to translate paths
// between the drive form and the native form. The entries of the dosdevices folder go in first;
// optical devices that none of them names then take free letters, and launch records fill in media
// last. Letters are kept in upper case and lookups fold to it, so either case finds a drive. A
// source that cannot be opened adds no drives.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// "e:" reads as letter E, the root folder's entry, lower case; "E::" as letter E, the medium's
// entry, upper case. Other names in the folder, such as "com1", give nullopt.
std::optional<DosdevicesEntryName> ReadDosdevicesEntryName(const std::string& name)
{
    const bool rootEntry = name.size() == 2 && name[1] == ':';
    const bool mediumEntry = name.size() == 3 && name[1] == ':' && name[2] == ':';
    if ((!rootEntry && !mediumEntry) || !IsLetter(name[0]))
        return std::nullopt;
    return DosdevicesEntryName {UpperAscii(name[0]), mediumEntry, name[0] != UpperAscii(name[0])};
}

// Follows one link by its text alone, so the target need not exist. A relative target counts from
// the folder that holds the link: "../drive_c" in "/p/dosdevices" gives "/p/drive_c". An entry
// that is no link stands for itself.
std::string DosdevicesEntryTarget(const std::string& entry, const std::string& folder)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(entry, ec);
    if (ec)
        return entry;
    return (target.is_absolute() ? target : (fs::path(folder) / target)).lexically_normal().string();
}

namespace {

std::vector<std::string> OpticalDeviceNames(const DriveSources& sources)
{
    std::vector<std::string> names;
    std::ifstream info(sources.cdromInfo);
    std::string line;
    while (std::getline(info, line)) {
        if (!line.starts_with("drive name:"))
            continue;
        // 11 is the length of "drive name:"; the rest of the line lists the drives' names,
        // separated by white space.
        std::istringstream words(line.substr(11));
        std::string name;
        while (words >> name)
            names.push_back(name);
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(sources.blockClass, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("sr"))
            names.push_back(name);
    }
    // Device order: sr0 before sr1 before sr10, whatever order the kernel listed them in.
    auto key = [](const std::string& name) {
        // "sr10" becomes ("sr", 10), so it sorts after ("sr", 2), where plain text would put it
        // first. A name without digits gets -1 and comes before the numbered ones of its stem.
        const std::size_t digits = name.find_first_of("0123456789");
        const std::string stem = name.substr(0, digits);
        const long number = digits == std::string::npos ? -1 : std::strtol(name.c_str() + digits, nullptr, 10);
        return std::make_pair(stem, number);
    };
    std::sort(names.begin(), names.end(), [&key](const std::string& a, const std::string& b) { return key(a) < key(b); });
    // unique drops only neighbours; the sort has put a device found in both sources side by side.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

// A variable that is set but empty counts as unset. With neither usable the result is "", on which
// fromSources reads no named drives.
std::string DosdevicesFolder()
{
    const char* prefix = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    if (prefix && *prefix)
        return (fs::path(prefix) / "dosdevices").string();
    if (home && *home)
        return (fs::path(home) / ".wine" / "dosdevices").string();
    return {};
}

DriveTable DriveTable::fromSystem()
{
    DriveSources sources;
    // A folder that does not exist names no drives.
    sources.dosdevices = DosdevicesFolder();
    DriveTable table = fromSources(sources);
    // A drive whose keeper holds an image in a view has no x:: while it
    // does: its medium is the image its launch record names.
    for (auto& [letter, drive] : table.drives_) {
        if (!drive.mediumSource.empty() || drive.rootFolder.empty())
            continue;
        // The record counts only when its view is this very root folder and KeeperRuns accepts it;
        // otherwise a leftover record could give a plain folder drive a medium.
        if (const std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
            record && !record->view.empty() && record->view == drive.rootFolder && KeeperRuns(*record))
            drive.mediumSource = record->medium;
    }
    return table;
}

// The named drives must come first: addOpticalDrives passes over devices they already name and
// gives out only letters they left free.
DriveTable DriveTable::fromSources(const DriveSources& sources)
{
    DriveTable table;
    if (!sources.dosdevices.empty())
        table.addNamedDrives(sources.dosdevices);
    table.addOpticalDrives(sources);
    return table;
}

void DriveTable::addNamedDrives(const std::string& dosdevices)
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dosdevices, ec)) {
        const std::optional<DosdevicesEntryName> named = ReadDosdevicesEntryName(entry.path().filename().string());
        if (!named)
            continue;
        // The first of a letter's two entries creates the drive and the second fills its other
        // field, in whichever order they are listed. A drive may end up with only one of them.
        Drive& drive = drives_[named->letter];
        drive.letter = named->letter;
        std::string& field = named->medium ? drive.mediumSource : drive.rootFolder;
        // Wine writes lower-case entries; when both cases exist, those win.
        if (field.empty() || named->lowerCase)
            field = DosdevicesEntryTarget(entry.path().string(), dosdevices);
    }
}

void DriveTable::addOpticalDrives(const DriveSources& sources)
{
    const MountTable mounts = MountTable::read(sources.mounts);
    for (const std::string& name : OpticalDeviceNames(sources)) {
        const std::string device = (fs::path(sources.deviceFolder) / name).string();
        const bool named = std::any_of(drives_.begin(), drives_.end(), [&device](const auto& entry) {
            return !entry.second.mediumSource.empty() && SameFile(entry.second.mediumSource, device);
        });
        if (named)
            continue;
        char letter = 'D';
        while (letter <= 'Z' && drives_.count(letter))
            ++letter;
        // No later device could get a letter either, so the whole walk ends here.
        if (letter > 'Z')
            return;
        Drive drive;
        drive.letter = letter;
        drive.mediumSource = device;
        // An unmounted device keeps an empty root folder: the drive has its medium, but
        // resolvePath finds no path on it.
        if (const MountEntry* mount = mounts.ofDevice(device))
            drive.rootFolder = mount->mountPoint;
        drives_[letter] = drive;
    }
}

// Replaces the letter's whole drive without merging fields, so a caller that changes one field
// starts from a copy, as DriveOfFolder does. A letter outside A to Z is dropped silently.
void DriveTable::add(Drive drive)
{
    drive.letter = UpperAscii(drive.letter);
    if (drive.letter >= 'A' && drive.letter <= 'Z')
        drives_[drive.letter] = std::move(drive);
}

// Gives a copy: changes to it reach the table only through add().
std::optional<Drive> DriveTable::drive(char letter) const
{
    auto it = drives_.find(UpperAscii(letter));
    if (it == drives_.end())
        return std::nullopt;
    return it->second;
}

// Nothing is reserved: until add() is called, a second call gives the same letter. 0 means that D
// to Z are all taken.
char DriveTable::freeLetter() const
{
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        if (!drives_.count(letter))
            return letter;
    return 0;
}

void DriveTable::chooseAudioDrive(char letter)
{
    audioLetter_ = UpperAscii(letter);
}

std::optional<Drive> DriveTable::audioDrive() const
{
    // A chosen letter is final: if it names no drive, the answer is nullopt, with no search for
    // another CD drive.
    if (audioLetter_)
        return drive(audioLetter_);
    for (const auto& [letter, candidate] : drives_)
        if (IsCdMedium(ClassifyMedium(candidate.mediumSource)))
            return candidate;
    return std::nullopt;
}

namespace {

// The components of a path written with "\" or "/" between them.
std::vector<std::string> PathComponents(const std::string& path, std::size_t start)
{
    std::vector<std::string> components;
    std::string component;
    // Runs one past the end, so that the last component is closed as if a separator followed.
    // Empty components are dropped, so doubled or leading separators do not matter.
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (!component.empty())
                components.push_back(component);
            component.clear();
        } else {
            component += path[i];
        }
    }
    return components;
}

// Walks the components down from `base`, each matched without regard to
// case. ".." above the base stops at the base when `base` is a drive's root,
// which has nothing above it; from the current folder it goes on upward.
fs::path Descend(fs::path native, const std::vector<std::string>& components, bool stayBelowBase)
{
    // How many components the path is below the base. On a drive rooted at /m/disc, "a\..\..\b"
    // goes to depth 1, back to 0, ignores the second "..", and ends at /m/disc/b.
    std::size_t depth = 0;
    for (const std::string& component : components) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (depth > 0 || !stayBelowBase) {
                native = native.parent_path();
                if (depth > 0)
                    --depth;
            }
            continue;
        }
        // Looked up in the folder reached so far, so each step builds on the real spelling of the
        // one above.
        native /= EntryNamed(native.string(), component);
        ++depth;
    }
    return native;
}

} // namespace

// An absolute native path passes through unchanged, without case matching. A drive path starts at
// the drive's root even without a separator, so "E:a" equals "E:\a"; other text starts at the
// current folder. The result need not exist.
std::optional<std::string> DriveTable::resolvePath(const std::string& path) const
{
    if (path.starts_with('/'))
        return path;
    if (const std::optional<DrivePathParts> parts = SplitDrivePath(path)) {
        const std::optional<Drive> found = drive(parts->letter);
        if (!found || found->rootFolder.empty())
            return std::nullopt;
        return Descend(found->rootFolder, parts->components, true).string();
    }
    if (path.empty())
        return std::nullopt;
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec)
        return std::nullopt;
    return Descend(current, PathComponents(path, 0), false).string();
}

// Walks up from the path to the nearest folder that is a drive's root, collecting the names
// passed. With D: at /m and E: at /m/disc, "/m/disc/a" gives "E:\a", as the deeper root is met
// first.
std::optional<std::string> DriveTable::drivePathOf(const std::string& nativePath) const
{
    if (nativePath.empty())
        return std::nullopt;
    std::error_code ec;
    fs::path path(nativePath);
    if (path.is_relative()) {
        path = fs::current_path(ec) / path;
        if (ec)
            return std::nullopt;
    }
    path = path.lexically_normal();
    // A trailing slash leaves an empty file name, which would otherwise be collected as a
    // component.
    if (path.filename().empty())
        path = path.parent_path();

    struct Root {
        char letter;
        fs::path folder;
    };
    std::vector<Root> roots;
    for (const auto& [letter, drive] : drives_) {
        // A drive rooted at "/" is left out, since every walk upward would end on it.
        if (drive.rootFolder.empty() || fs::equivalent(drive.rootFolder, "/", ec))
            continue;
        if (fs::is_directory(drive.rootFolder, ec))
            roots.push_back({letter, drive.rootFolder});
    }

    std::vector<std::string> below;
    for (fs::path folder = path;; folder = folder.parent_path()) {
        for (const Root& root : roots) {
            // Compares the files themselves, not the text, so a root reached through a link
            // matches too. A folder that does not exist matches none, and the walk goes on upward.
            if (!fs::equivalent(folder, root.folder, ec))
                continue;
            std::string text = std::string(1, root.letter) + ":\\";
            for (auto it = below.rbegin(); it != below.rend(); ++it) {
                // A backslash inside a native name would read as a separator in a drive path, so
                // such a path has no drive form.
                if (it->find('\\') != std::string::npos)
                    return std::nullopt;
                text += *it;
                if (std::next(it) != below.rend())
                    text += '\\';
            }
            return text;
        }
        // The parent of "/" is "/" itself, so without this stop the loop would never end.
        if (folder == folder.root_path() || !folder.has_relative_path())
            return std::nullopt;
        below.push_back(folder.filename().string());
    }
}

std::optional<DrivePathParts> SplitDrivePath(const std::string& path)
{
    if (path.size() < 2 || !IsLetter(path[0]) || path[1] != ':')
        return std::nullopt;
    return DrivePathParts {UpperAscii(path[0]), PathComponents(path, 2)};
}

std::string EntryNamed(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    // The exact spelling wins over names that differ in case. symlink_status does not follow
    // links, so a dangling link counts as present.
    if (fs::symlink_status(fs::path(folder) / name, ec).type() != fs::file_type::not_found && !ec)
        return name;
    std::string best;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string candidate = entry.path().filename().string();
        // Among several that differ only in case the smallest in byte order is taken, "README"
        // before "Readme", whatever the listing order. With no match the name returns as written.
        if (EqualIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best.empty() ? name : best;
}

// A medium, when there is one, decides alone: a regular file is an image, while a device or a
// missing file gives false even if the drive has a root folder.
bool IsImageOrFolder(const Drive& drive)
{
    if (drive.mediumSource.empty())
        return !drive.rootFolder.empty();
    struct stat st {};
    return ::stat(drive.mediumSource.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsImageOrFolder(const std::optional<Drive>& drive)
{
    return drive && IsImageOrFolder(*drive);
}

} // namespace rivo
