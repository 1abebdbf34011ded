// Temporary: placeholders until the Linux services land.
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxDataFiles.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/LinuxFreeMemory.h"
#include "platform/linux/LinuxLauncher.h"

#include <unistd.h>

// Defines the Linux services with fixed answers, so that code using them links and runs without
// touching drives, discs or programs. Lookups report nothing found, actions report failure, and
// sizes come back as nullopt. Two things do real work: the current folder is asked of the system,
// and DriveTable::add stores its drive, though the lookups do not consult what is stored.
DriveTable DriveTable::FromSystem() { return {}; }
// A second drive with the same letter replaces the first.
void DriveTable::add(Drive drive) { drives_[drive.letter] = drive; }
std::optional<Drive> DriveTable::drive(char) const { return std::nullopt; }
std::optional<std::string> DriveTable::resolvePath(const std::string&) const { return std::nullopt; }

LinuxFileSystem::LinuxFileSystem(const DriveTable& drives) : drives_(drives) {}
std::optional<std::string> LinuxFileSystem::volumeLabel(const std::string&) { return std::nullopt; }
std::optional<std::vector<std::string>> LinuxFileSystem::rootFileNames(const std::string&) { return std::nullopt; }
std::optional<std::int64_t> LinuxFileSystem::fileSize(const std::string&) { return std::nullopt; }
// getcwd gives null when it fails, for example when the path does not fit in the 4096 bytes; the
// result is then "". The text is copied into the returned string before the buffer goes.
std::string LinuxFileSystem::currentDirectory() { char b[4096]; return getcwd(b, sizeof b) ? b : ""; }
bool LinuxFileSystem::makeDriveCurrent(const std::string&) { return false; }
bool LinuxFileSystem::makeDirectoryCurrent(const std::string&) { return false; }

// Defined ahead of the constructor and destructor so that Impl is a complete type in both.
struct LinuxCdAudioDevice::Impl {};
LinuxCdAudioDevice::LinuxCdAudioDevice(const DriveTable& drives) : drives_(drives) {}
LinuxCdAudioDevice::~LinuxCdAudioDevice() = default;
bool LinuxCdAudioDevice::open() { return false; }
int LinuxCdAudioDevice::trackCount() { return 0; }
std::int32_t LinuxCdAudioDevice::trackPosition(int) { return 0; }
std::int32_t LinuxCdAudioDevice::trackLength(int) { return 0; }
bool LinuxCdAudioDevice::play() { return false; }
void LinuxCdAudioDevice::close() {}

LinuxDiskSpace::LinuxDiskSpace(const DriveTable& drives) : drives_(drives) {}
// nullopt keeps "not known" apart from 0, which would read as a full disk.
std::optional<std::int32_t> LinuxDiskSpace::freeSpace(int) { return std::nullopt; }
std::optional<std::int32_t> LinuxDiskSpace::totalSpace(int) { return std::nullopt; }

// The path is only stored here; freeBytes does not open it.
LinuxFreeMemory::LinuxFreeMemory(std::string path) : meminfoPath_(std::move(path)) {}
std::optional<std::int64_t> LinuxFreeMemory::freeBytes() { return std::nullopt; }

std::vector<std::string> SplitCommandLine(const std::string&) { return {}; }
// The launcher keeps a reference, not a copy, so the drive table must outlive it.
LinuxLauncher::LinuxLauncher(const DriveTable& drives) : drives_(drives) {}
std::string LinuxLauncher::launch(const std::string&, WindowStyle) { return "not available"; }

LinuxDataFiles::LinuxDataFiles(const std::string& startDir) : startDir_(startDir) {}
DataFiles::ReadResult LinuxDataFiles::read(const std::string&) { return {}; }
// The failure tells the caller that nothing was written.
WriteResult LinuxDataFiles::replace(const std::string&, std::string_view) { return WriteResult::failure("not available"); }
