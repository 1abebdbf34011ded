// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fakes of every system service, for tests where no hardware or desktop
// exists. Each records what was asked of it; answers are set by the test.

#include "core/database/ConflictCopies.h"
#include "core/services/Services.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace rivo;

// These classes answer for the platform services from plain public members: a test fills in maps,
// queues and failure texts, runs its code against the interfaces, then looks at the recorded
// calls. The current folder held here is the state several fakes share. The file dialog moves it
// when a file is chosen, the launcher notes it with each launch, and the data folder gives it as
// the default location. They reach it through raw pointers that FakeServices sets; a fake built on
// its own has a null pointer there and does without the folder.
class FakeFileSystem : public FileSystem {
public:
    struct Root {
        std::optional<std::string> label;                                // nullopt: query fails
        std::optional<std::vector<std::pair<std::string, std::int64_t>>> files; // nullopt: listing fails
    };
    // The key must end with its separator, because fileSize joins it to a file name with nothing
    // between: "E:\\" and "SETUP.EXE" match the path "E:\\SETUP.EXE". Lookups are exact, so case
    // counts.
    std::map<std::string, Root> roots;   // keyed by root text, e.g. "E:\\"
    std::string current = "/";
    std::vector<std::string> calls;      // "drive:E:\\GAMES", "dir:E:\\GAMES"
    // Makes both change calls return false. They are still recorded in calls, and current keeps
    // its value.
    bool failDirectoryChanges = false;

    std::optional<std::string> volumeLabel(const std::string& root) override
    {
        auto it = roots.find(root);
        // An unknown root gives the same answer as a known root whose label query fails.
        return it == roots.end() ? std::nullopt : it->second.label;
    }
    std::optional<std::vector<std::string>> rootFileNames(const std::string& root) override
    {
        auto it = roots.find(root);
        // A failed listing gives nullopt, while a root listed with no files gives an empty vector,
        // so a caller can tell the two apart.
        if (it == roots.end() || !it->second.files)
            return std::nullopt;
        std::vector<std::string> names;
        for (const auto& [name, size] : *it->second.files)
            names.push_back(name);
        return names;
    }
    // Added up by name, as the interface says.
    std::optional<std::int64_t> rootFilesSize(const std::string& root) override
    {
        return rootFilesSizeByName(root);
    }
    std::optional<std::int64_t> fileSize(const std::string& path) override
    {
        for (const auto& [root, info] : roots) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. A root whose listing fails is passed over as if it held nothing.
            if (!info.files || path.rfind(root, 0) != 0)
                continue;
            for (const auto& [name, size] : *info.files)
                if (root + name == path)
                    return size;
        }
        return std::nullopt;
    }
    // What the editor reads to propose an entry: the fake discs say nothing
    // more than their label (the real file system is tested on real discs).
    std::string jolietLabel(const std::string&) override { return {}; }
    std::optional<std::string> readRootFile(const std::string&, const std::string&, std::size_t) override
    {
        return std::nullopt;
    }
    std::optional<std::string> storedPathOnDisc(const std::string&, const std::vector<std::string>&) override
    {
        return std::nullopt;
    }
    std::string currentDirectory() override { return current; }
    // Native folders that are drive roots, e.g. "/discs/game" -> 'E'.
    std::map<std::string, char> driveFolders;
    std::string storedPath(const std::string& nativePath) override
    {
        // The map is walked in sorted order and the first match wins, so of two nested folders the
        // outer one decides the letter.
        for (const auto& [folder, letter] : driveFolders) {
            // The added slash keeps a folder from claiming a sibling that merely starts with the
            // same text: "/discs/game2" is not below "/discs/game".
            if (nativePath != folder && !nativePath.starts_with(folder + "/"))
                continue;
            // For the folder itself, size + 1 lies past the end and substr would throw; the clamp
            // gives an empty rest and so "E:\\". With "/discs/game" as E, "/discs/game/sub/a.exe"
            // becomes "E:\\sub\\a.exe".
            std::string below = nativePath.substr(std::min(nativePath.size(), folder.size() + 1));
            std::replace(below.begin(), below.end(), '/', '\\');
            return std::string(1, letter) + ":\\" + below;
        }
        return nativePath;
    }
    bool makeDriveCurrent(const std::string& path) override
    {
        // Only the request is recorded; current changes in makeDirectoryCurrent, not here.
        calls.push_back("drive:" + path);
        return !failDirectoryChanges;
    }
    bool makeDirectoryCurrent(const std::string& path) override
    {
        calls.push_back("dir:" + path);
        if (failDirectoryChanges)
            return false;
        current = path;
        return true;
    }
};

class FakeCdAudioDevice : public CdAudioDevice {
public:
    struct Track {
        std::int32_t position = 0;
        std::int32_t length = 0;
    };
    std::vector<Track> tracks;      // what the disc reports once open
    bool openSucceeds = true;
    bool isOpen = false;
    std::vector<std::string> commands; // "open", "play", "close" in order

    bool open() override
    {
        commands.push_back("open");
        isOpen = openSucceeds;
        return isOpen;
    }
    int trackCount() override { return isOpen ? static_cast<int>(tracks.size()) : 0; }
    std::string cdText;              // the disc's CD-TEXT album title
    std::string albumTitle() override { return cdText; }
    std::int32_t trackPosition(int track) override { return valid(track) ? tracks[static_cast<std::size_t>(track - 1)].position : 0; }
    std::int32_t trackLength(int track) override { return valid(track) ? tracks[static_cast<std::size_t>(track - 1)].length : 0; }
    TrackTable table;                // the disc's table of contents once open
    TrackTable trackTable() override { return isOpen ? table : TrackTable{}; }
    bool play() override
    {
        commands.push_back("play");
        return isOpen;
    }
    void close() override
    {
        commands.push_back("close");
        isOpen = false;
    }

private:
    // Track numbers start at 1, so track 1 is tracks[0]. With two tracks, 0 and 3 are refused,
    // which keeps the callers' track - 1 inside the vector.
    bool valid(int track) const { return isOpen && track >= 1 && track <= static_cast<int>(tracks.size()); }
};

class InMemoryDataFiles : public DataFiles {
public:
    std::map<std::string, std::string> files;   // by upper-case name
    std::string failWritesWith;                 // non-empty: every replace fails with this
    std::vector<std::string> writes;            // names replaced, in order
    std::vector<std::string> wholeReads;        // names read whole, in order
    std::vector<std::string> pieceReads;        // names read in pieces, in order

    static std::string key(const std::string& name)
    {
        std::string upper = name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return upper;
    }
    ReadResult read(const std::string& name) override
    {
        wholeReads.push_back(key(name));
        auto it = files.find(key(name));
        if (it == files.end())
            return ReadResult::missing();
        return ReadResult::contents(it->second);
    }
    FileInPieces readInPieces(const std::string& name) override
    {
        pieceReads.push_back(key(name));
        auto it = files.find(key(name));
        if (it == files.end())
            return {};
        return {{}, true, std::make_unique<BytesInPieces>(FileBytes(it->second))};
    }
    Result replace(const std::string& name, std::string_view bytes) override
    {
        if (!failWritesWith.empty())
            return Result::failure(failWritesWith);
        files[key(name)] = std::string(bytes);
        writes.push_back(key(name));
        return Result::success();
    }
    std::vector<std::string> conflictCopies() override
    {
        std::vector<std::string> copies;
        for (const auto& [name, bytes] : files)
            if (IsConflictCopyName(name))
                copies.push_back(name);
        return copies;
    }
    SetAside setAside(const std::string& name, const std::string& asName) override
    {
        if (!failWritesWith.empty())
            return {Result::failure(failWritesWith), {}};
        const auto it = files.find(key(name));
        if (it == files.end())
            return {Result::failure("Could not rename " + name + ": there is no such file."), {}};
        std::string free = asName;
        for (int number = 2; files.count(key(free)) != 0; ++number)
            free = asName + "." + std::to_string(number);
        files[key(free)] = std::move(it->second);
        files.erase(key(name));
        writes.push_back(key(free));
        return {Result::success(), free};
    }
    [[nodiscard]] bool has(const std::string& name) const { return files.count(key(name)) != 0; }
    [[nodiscard]] std::string get(const std::string& name) const
    {
        auto it = files.find(key(name));
        return it == files.end() ? std::string() : it->second;
    }
};

class FakeDiskSpace : public DiskSpace {
public:
    struct Figures {
        std::int32_t free = 0;
        std::int32_t total = 0;
    };
    std::map<int, Figures> drives;   // by drive number, 1 = A
    // Filled by freeSpace alone; totalSpace leaves no trace.
    std::vector<int> asked;

    std::optional<std::int32_t> freeSpace(int drive) override
    {
        asked.push_back(drive);
        auto it = drives.find(drive);
        return it == drives.end() ? std::nullopt : std::optional<std::int32_t>(it->second.free);
    }
    std::optional<std::int32_t> totalSpace(int drive) override
    {
        auto it = drives.find(drive);
        return it == drives.end() ? std::nullopt : std::optional<std::int32_t>(it->second.total);
    }
    // The letter must be upper case to give the drive number: 'E' - 'A' + 1 is 5. Figures already
    // set for that drive are replaced.
    void makeCdrom(char letter) { drives[letter - 'A' + 1] = {0, CdromTotalSpace}; }
};

class FakeFreeMemory : public FreeMemory {
public:
    // Starts at 67,108,864 bytes; a test resets it to have the query give no figure.
    std::optional<std::int64_t> bytes = 64 * 1024 * 1024;
    std::optional<std::int64_t> freeBytes() override { return bytes; }
};

class FakeLauncher : public Launcher {
public:
    struct Launch {
        std::string commandLine;
        WindowStyle style;
        std::string directory;   // the fake file system's current directory at launch
    };
    std::vector<Launch> launches;
    std::string failWith;
    FakeFileSystem* fileSystem = nullptr;   // optional, to record the directory

    Result launch(const std::string& commandLine, WindowStyle style) override
    {
        // Recorded before the result is given, so a launch made to fail is listed too. The
        // directory is copied now, because the current folder may change later.
        launches.push_back({commandLine, style, fileSystem ? fileSystem->current : std::string()});
        return {failWith};
    }
};

// Dat lists that name what a test says, at once, and record what was asked.
class FakeListedDiscs : public ListedDiscs {
public:
    bool lists = false;                 // whether the folders hold dat files
    ListedAnswer answer;
    // A search that hashes until it is stopped, 42 of 100 bytes hashed.
    bool hashUntilStopped = false;
    std::vector<std::vector<std::string>> asked;   // the folders of each search (on the search's thread)

    bool holdsLists(const std::vector<std::string>&) override { return lists; }
    ListedAnswer findDataDisc(const std::vector<std::string>& folders, char, ListedSearch& search) override
    {
        return find(folders, search);
    }
    ListedAnswer findAudioDisc(const std::vector<std::string>& folders, const TrackTable&, ListedSearch& search) override
    {
        return find(folders, search);
    }

private:
    ListedAnswer find(const std::vector<std::string>& folders, ListedSearch& search)
    {
        asked.push_back(folders);
        if (!hashUntilStopped)
            return answer;
        search.toHash = 100;
        search.hashed = 42;
        while (!search.stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ListedAnswer stopped;
        stopped.stopped = true;
        return stopped;
    }
};

// The start directory: the fake file system's current folder, as a portable
// set-up has it, unless the test names a folder or a failure.
class FakeDataFolder : public DataFolder {
public:
    FakeFileSystem* fileSystem = nullptr;
    std::optional<std::string> folder;
    std::string error;

    Location locate() override
    {
        // A set error wins even when a folder is named as well.
        if (!error.empty())
            return Location::none(error);
        // The current folder is read at each call, so a directory change between two calls changes
        // the answer unless the test named a folder.
        return Location::at(folder.value_or(fileSystem ? fileSystem->current : std::string()));
    }
};

class FakeDialogs : public Dialogs {
public:
    struct Asked {
        std::string prompt;
        std::string title;
        std::string defaultAnswer;
    };
    std::deque<std::string> inputAnswers;   // taken in order; "" when none left
    std::deque<int> messageAnswers;         // taken in order; No when none left
    std::vector<Asked> inputs;
    std::vector<Asked> messages;            // prompt = text, title = title
    std::vector<std::string> errors;
    std::function<void()> onInput;          // runs when an input box opens

    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) override
    {
        inputs.push_back({prompt, title, defaultAnswer});
        // Runs after the request is recorded and before an answer is taken, so the callback can
        // inspect the request or still queue its answer.
        if (onInput)
            onInput();
        if (inputAnswers.empty())
            return {};
        // Copied before the pop, which destroys the element that front() refers to.
        std::string answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }
    int messageBox(const std::string& text, int, const std::string& title) override
    {
        messages.push_back({text, title, {}});
        if (messageAnswers.empty())
            return No;
        int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    void reportError(const std::string& text) override { errors.push_back(text); }
};

class FakeFileDialog : public FileDialog {
public:
    struct Opened {
        std::string title;
        std::string initialDir;
    };
    std::deque<std::optional<std::string>> answers;  // nullopt = cancel
    std::vector<Opened> opened;
    FakeFileSystem* fileSystem = nullptr;            // a choice makes the chosen folder current here

    std::optional<std::string> openFile(const std::string& title, const std::string& initialDir) override
    {
        opened.push_back({title, initialDir});
        // A script that has run out acts like a cancel.
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (answer && fileSystem) {
            const auto slash = answer->find_last_of("/\\");
            // Keeps the part before the last separator of either kind: "/discs/a.exe" gives
            // "/discs", "/a.exe" gives "/", and a bare name gives an empty folder. It sets current
            // directly, so nothing is added to calls and failDirectoryChanges has no effect.
            fileSystem->current = slash == std::string::npos ? std::string() : (slash == 0 ? std::string("/") : answer->substr(0, slash));
        }
        return answer;
    }
};

class FakeHelpEngine : public HelpEngine {
public:
    std::vector<int> shown;   // 0 for the contents, else the context number
    void showContents() override { shown.push_back(0); }
    void showTopic(int contextNumber) override { shown.push_back(contextNumber); }
};

class FakeClipboard : public Clipboard {
public:
    std::string contents;
    std::string text() override { return contents; }
};

class FakeModifierState : public ModifierState {
public:
    int held = 0;
    int current() override { return held; }
};

class FakeDriveMount : public DriveMount {
public:
    std::vector<char> asked;
    std::string failWith;
    bool noMedium = false;   // the failure is that there is no medium
    Readiness makeReady(char letter) override
    {
        asked.push_back(letter);
        if (failWith.empty())
            return {};
        return {Result::failure(failWith), noMedium};
    }
    std::map<char, std::string> unmounted;
    std::string notMounted(char letter) const override
    {
        const auto found = unmounted.find(letter);
        return found == unmounted.end() ? std::string() : found->second;
    }
};

class FakeFailureNotice : public FailureNotice {
public:
    std::vector<std::string> told;
    std::function<void()> whenTold;   // e.g. to see what had happened by then
    void tell(const std::string& text) override
    {
        // Added before the callback runs, so whenTold already finds this text in the list.
        told.push_back(text);
        if (whenTold)
            whenTold();
    }
};

// The set of discs a test names: disc 1 of a later disc's set per drive.
class FakeDiscSets : public DiscSets {
public:
    std::map<char, FirstDisc> firstDiscs;

    [[nodiscard]] std::optional<FirstDisc> firstDiscOf(char letter) override
    {
        const auto found = firstDiscs.find(letter);
        return found == firstDiscs.end() ? std::nullopt : std::optional(found->second);
    }
};

// All fakes together, with the Services bundle pointing at them.
struct FakeServices {
    FakeFileSystem fileSystem;
    InMemoryDataFiles dataFiles;
    FakeDataFolder dataFolder;
    FakeCdAudioDevice cdAudio;
    FakeDiskSpace diskSpace;
    FakeFreeMemory freeMemory;
    FakeLauncher launcher;
    FakeDialogs dialogs;
    FakeFileDialog fileDialog;
    FakeHelpEngine help;
    FakeClipboard clipboard;
    FakeModifierState modifiers;
    FakeDriveMount driveMount;
    FakeFailureNotice failureNotice;
    FakeListedDiscs listedDiscs;
    FakeDiscSets discSets;
    // Must stay below the fakes: members are initialised in declaration order, and this one is
    // made from the object that holds them.
    Services services = ServicesOf(*this);

    FakeServices()
    {
        // Joins the three fakes to the one file system, so a folder chosen in the dialog is the
        // one the next launch records.
        launcher.fileSystem = &fileSystem;
        fileDialog.fileSystem = &fileSystem;
        dataFolder.fileSystem = &fileSystem;
    }
    // A copy would hold pointers to the fakes of the object it was copied from. Deleting the copy
    // operations also leaves the struct without implicit moves.
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};
