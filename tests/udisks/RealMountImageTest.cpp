// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Udisks2::MountImage, the code path `rivo E` takes for an image, beside the
// real udisksd (run through with_real_udisks.sh): the images are ext2 file
// systems made with mke2fs, which any kernel that loop-mounts anything has,
// so the mount, its reuse and the loop device's autoclear are seen to work
// where the kernel cannot mount an ISO image.
#include "platform/bus/Udisks2.h"
#include "platform/linux/MountTable.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

using namespace rivo;

namespace rivo::Udisks2 {
// Failures name the outcome.
void PrintTo(MountOutcome::State state, std::ostream* out)
{
    constexpr const char* names[] = {"Mounted", "NoFileSystem", "NoService", "Failed"};
    *out << names[static_cast<int>(state)];
}
} // namespace rivo::Udisks2

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

// The loop devices the kernel has attached to the image, as /dev/loopN.
std::vector<std::string> LoopDevicesOver(const fs::path& image)
{
    std::vector<std::string> devices;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/block", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("loop", 0) == 0 && ReadText(entry.path() / "loop/backing_file") == fs::canonical(image, ec).string())
            devices.push_back("/dev/" + name);
    }
    return devices;
}

std::string Sysfs(const std::string& device, const std::string& attribute)
{
    return ReadText(fs::path("/sys/block") / fs::path(device).filename() / attribute);
}

// Looks until the condition holds, for at most 30 s.
bool Eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// What the file manager's unmount does.
std::string Unmount(const BusConnection& bus, const std::string& block)
{
    return CallMethod(bus, Udisks2::Service, block, Udisks2::FilesystemInterface, "Unmount", AppendNoOptions).error;
}

bool HasFilesystem(const BusConnection& bus, const std::string& block)
{
    const Udisks2::Objects listed = Udisks2::List(bus);
    const auto found = listed.value.find(block);
    return found != listed.value.end() && found->second.filesystem.has_value();
}

class RealMountImage : public testing::Test {
protected:
    // An ext2 image holding RUN.TXT.
    fs::path MakeImage(const std::string& name)
    {
        const fs::path content = dir_.path() / (name + ".content");
        fs::create_directories(content);
        std::ofstream(content / "RUN.TXT") << "1234567890";
        const fs::path image = dir_.path() / name;
        const RunResult made =
            RunProgram({MKE2FS_PATH, "-q", "-F", "-t", "ext2", "-L", "RIVOREAL", "-d", content.string(), image.string(),
                        "1024"},
                       dir_.str());
        EXPECT_EQ(made.exitCode, 0) << made.output;
        return image;
    }

    std::optional<std::string> BlockOf(const fs::path& image) const
    {
        return Udisks2::BlockOf(Udisks2::List(bus_).value, image.string());
    }

    BusConnection bus_ = Udisks2::SystemBus();
    TempDir dir_;
};

TEST_F(RealMountImage, MountsReadOnlyUnderMediaKeepsTheLoopDeviceWhileMountedReusesItAndFreesItAtTheUnmount)
{
    const fs::path image = MakeImage("game.img");
    ASSERT_TRUE(LoopDevicesOver(image).empty());

    const Udisks2::MountOutcome first = Udisks2::MountImage(bus_, image.string());
    ASSERT_EQ(first.state, Udisks2::MountOutcome::State::Mounted) << first.error;
    EXPECT_EQ(first.mountPoint.rfind("/media/", 0), 0u) << first.mountPoint;
    EXPECT_EQ(ReadText(fs::path(first.mountPoint) / "RUN.TXT"), "1234567890");

    const std::vector<std::string> loops = LoopDevicesOver(image);
    ASSERT_EQ(loops.size(), 1u);
    const std::string loop = loops.front();
    const MountTable table = MountTable::read();
    const MountEntry* mounted = table.atMountPoint(first.mountPoint);
    ASSERT_NE(mounted, nullptr);
    EXPECT_TRUE(SameFile(mounted->source, loop)) << mounted->source << " is mounted, not " << loop;
    EXPECT_EQ(mounted->type, "ext2");
    struct statvfs volume {};
    ASSERT_EQ(statvfs(first.mountPoint.c_str(), &volume), 0);
    EXPECT_TRUE(volume.f_flag & ST_RDONLY) << "the image is mounted writable";
    EXPECT_EQ(Sysfs(loop, "ro"), "1") << loop << " was set up writable";
    EXPECT_EQ(Sysfs(loop, "loop/autoclear"), "1") << loop << " has no autoclear";

    // Autoclear set before the mount would have detached it by now, at the
    // probe's last close; set after it, the device stays while mounted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(LoopDevicesOver(image), loops);

    // A second start finds the loop device and its mount.
    const Udisks2::MountOutcome second = Udisks2::MountImage(bus_, image.string());
    ASSERT_EQ(second.state, Udisks2::MountOutcome::State::Mounted) << second.error;
    EXPECT_EQ(second.mountPoint, first.mountPoint);
    EXPECT_EQ(LoopDevicesOver(image), loops);

    const std::optional<std::string> block = BlockOf(image);
    ASSERT_TRUE(block);
    EXPECT_EQ(Unmount(bus_, *block), "");
    EXPECT_TRUE(Eventually([&] { return LoopDevicesOver(image).empty(); })) << loop << " stayed after the unmount";
    EXPECT_TRUE(Eventually([&] { return !BlockOf(image); })) << "udisks2 still lists a loop device over the image";
}

TEST_F(RealMountImage, ALoopDeviceSetUpElsewhereIsMountedWhereItIsAndLeftAsItWas)
{
    const fs::path image = MakeImage("set-up.img");
    const Udisks2::Answer setUp = Udisks2::LoopSetup(bus_, image.string());
    ASSERT_EQ(setUp.error, "");
    const std::string block = setUp.value;
    ASSERT_TRUE(Eventually([&] { return HasFilesystem(bus_, block); }));
    const std::vector<std::string> loops = LoopDevicesOver(image);
    ASSERT_EQ(loops.size(), 1u);

    const Udisks2::MountOutcome outcome = Udisks2::MountImage(bus_, image.string());
    ASSERT_EQ(outcome.state, Udisks2::MountOutcome::State::Mounted) << outcome.error;
    EXPECT_EQ(ReadText(fs::path(outcome.mountPoint) / "RUN.TXT"), "1234567890");
    EXPECT_EQ(LoopDevicesOver(image), loops);
    // Whoever set it up decides when it goes.
    EXPECT_EQ(Sysfs(loops.front(), "loop/autoclear"), "0");

    EXPECT_EQ(Unmount(bus_, block), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(LoopDevicesOver(image), loops);
    EXPECT_TRUE(Udisks2::DeleteLoop(bus_, block).ok());
    EXPECT_TRUE(Eventually([&] { return LoopDevicesOver(image).empty(); }));
}

TEST_F(RealMountImage, AnImageWithNoFileSystemFailsAndLeavesNoLoopDevice)
{
    const fs::path image = dir_.write("blank.img", std::string(1024 * 1024, '\0'));

    const Udisks2::MountOutcome outcome = Udisks2::MountImage(bus_, image.string());
    EXPECT_EQ(outcome.state, Udisks2::MountOutcome::State::Failed);
    EXPECT_EQ(outcome.error, "udisks2 found no file system on its loop device");
    EXPECT_TRUE(Eventually([&] { return LoopDevicesOver(image).empty(); }));
}

bool KernelMounts(const std::string& type)
{
    std::ifstream filesystems("/proc/filesystems");
    std::string line;
    while (std::getline(filesystems, line)) {
        if (line.substr(line.find_last_of(" \t") + 1) == type)
            return true;
    }
    return false;
}

} // namespace

// Skipped (77), saying why, where it cannot run; it never talks to the
// machine's own udisksd.
int main(int argc, char** argv)
{
    const char* skipped = nullptr;
    if (std::getenv("RIVO_PRIVATE_UDISKS") == nullptr || std::string(std::getenv("RIVO_PRIVATE_UDISKS")) != "1")
        skipped = "runs only through with_real_udisks.sh, beside a private udisksd";
    else if (std::string(MKE2FS_PATH).empty())
        skipped = "no mke2fs (e2fsprogs) to make the images with";
    else if (!KernelMounts("ext2"))
        skipped = "the kernel cannot mount ext2 (not in /proc/filesystems)";
    if (skipped) {
        std::cout << "SKIPPED: " << skipped << '\n';
        return 77;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
