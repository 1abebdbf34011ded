// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Udisks2.h"

#include "base/Sentence.h"
#include "platform/linux/MountTable.h"

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace rivo {

namespace Udisks2 {

namespace {

// The caller must have checked object.block, which is read unconditionally. A loop device answers
// to its own device names and to the image behind it: with /dev/loop0 over disc.iso, either path
// finds the same object.
bool NamesSource(const UdisksObject& object, const std::string& source)
{
    for (const std::string* device : {&object.block->device, &object.block->preferredDevice}) {
        if (!device->empty() && SameFile(*device, source))
            return true;
    }
    return object.loop && !object.loop->backingFile.empty() && SameFile(object.loop->backingFile, source);
}

// The pointer leads into `objects`, so it is good only as long as that map is kept; null when the
// path is not listed.
const UdisksObject* Find(const UdisksObjects& objects, const std::string& path)
{
    const auto found = objects.find(path);
    return found == objects.end() ? nullptr : &found->second;
}

// False both for a block that is not listed and for one listed without a file system.
bool HasFilesystem(const UdisksObjects& objects, const std::string& path)
{
    const UdisksObject* object = Find(objects, path);
    return object && object->filesystem;
}

// Waits for one object's Filesystem interface: udisks2 adds it once the
// device's file system has been probed, announced by InterfacesAdded on the
// object manager or by a change of the object's properties.
class FilesystemWait {
public:
    FilesystemWait(const BusConnection& bus, const std::string& block) : bus_(bus), block_(block)
    {
        // Matched before the first look, so nothing that comes between is missed.
        sd_bus_match_signal(bus_.get(), &added_, Service, Root, "org.freedesktop.DBus.ObjectManager",
                            "InterfacesAdded", &FilesystemWait::interfacesAdded, this);
        // This match is bound to the block's own path, whereas InterfacesAdded comes from the
        // object manager and names its object in the message.
        sd_bus_match_signal(bus_.get(), &changed_, Service, block_.c_str(), "org.freedesktop.DBus.Properties",
                            "PropertiesChanged", &FilesystemWait::propertiesChanged, this);
    }
    ~FilesystemWait()
    {
        // Dropping the slots ends the matches, so later signals on the shared bus cannot call into
        // an object that is gone.
        sd_bus_slot_unref(added_);
        sd_bus_slot_unref(changed_);
    }
    // A copy would release the same two slots again, and the callbacks would still point at the
    // first object.
    FilesystemWait(const FilesystemWait&) = delete;
    FilesystemWait& operator=(const FilesystemWait&) = delete;

    bool wait(int withinMs)
    {
        // A slot left null means its match was not made, and a wait without it could miss the
        // announcement.
        if (!added_ || !changed_)
            return false;
        // Covers a file system that was there before the matches. Signals that arrive during this
        // call are queued by sd-bus and handled in ProcessUntil below.
        found_ = HasFilesystem(List(bus_).value, block_);
        // Milliseconds become microseconds: 5000 gives 5,000,000. If found_ is already set, this
        // returns true without waiting.
        return ProcessUntil(bus_.get(), static_cast<std::uint64_t>(withinMs) * 1000, [this] { return found_; });
    }

private:
    static int interfacesAdded(sd_bus_message* message, void* self, sd_bus_error*)
    {
        auto* wait = static_cast<FilesystemWait*>(self);
        const char* path = nullptr;
        UdisksObject added;
        // The path has to be read first, since the interfaces follow it in the message. Other
        // objects appear on the same signal, hence the comparison with block_.
        if (sd_bus_message_read_basic(message, 'o', &path) > 0 && wait->block_ == path &&
            ReadUdisksInterfaces(message, added) >= 0 && added.filesystem)
            wait->found_ = true;
        return 0;
    }
    static int propertiesChanged(sd_bus_message*, void* self, sd_bus_error*)
    {
        auto* wait = static_cast<FilesystemWait*>(self);
        // The signal's contents are not read; the objects are listed afresh instead. found_ is set
        // and not cleared, so a listing without the file system cannot undo an earlier success.
        if (HasFilesystem(List(wait->bus_).value, wait->block_))
            wait->found_ = true;
        return 0;
    }

    // A copy that shares the connection and holds its own reference, so the bus outlives the
    // slots.
    BusConnection bus_;
    std::string block_;
    sd_bus_slot* added_ = nullptr;
    sd_bus_slot* changed_ = nullptr;
    bool found_ = false;
};

} // namespace

BusConnection SystemBus()
{
    // Kept between calls, so later calls reuse one connection; a lost one, or one that could not
    // be opened, is tried again at the next call. The caller's copy shares the same bus, not a
    // second connection.
    static BusConnection bus;
    if (!bus.connected())
        bus = OpenSystemBus();
    return bus;
}

// A failure and an empty list differ: the first says that udisks2 could not be asked, the second
// that it lists nothing.
Objects List(const BusConnection& bus)
{
    if (!bus.connected())
        return Objects::failure("there is no system bus");
    const BusReply reply = CallMethod(bus, Service, Root, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
    if (!reply.message)
        return Objects::failure(reply);
    Objects listed;
    if (ReadUdisksObjects(reply.message.get(), listed.value) < 0)
        return Objects::failure("udisks2 gave an answer that is not a list of its objects");
    return listed;
}

// Gives the first match in the map's order. Objects without a block interface, such as drives, are
// skipped, which also meets the precondition of NamesSource.
std::optional<std::string> BlockOf(const UdisksObjects& objects, const std::string& source)
{
    for (const auto& [path, object] : objects) {
        if (object.block && NamesSource(object, source))
            return path;
    }
    return std::nullopt;
}

// Compares object paths exactly. A drive of "/" would gather the blocks that belong to no drive,
// so it should be sorted out beforehand, as EjectDevice does.
std::vector<std::string> BlocksOfDrive(const UdisksObjects& objects, const std::string& drive)
{
    std::vector<std::string> blocks;
    for (const auto& [path, object] : objects) {
        if (object.block && object.block->drive == drive)
            blocks.push_back(path);
    }
    return blocks;
}

Answer LoopSetup(const BusConnection& bus, const std::string& image)
{
    // Opened for reading alone, in step with the read-only option of the call below.
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Answer::failure("the image cannot be opened");
    // The descriptor goes to udisks2 with the call ('h'); it is duplicated into the message.
    const BusReply reply =
        CallMethod(bus, Service, std::string(Root) + "/Manager", "org.freedesktop.UDisks2.Manager", "LoopSetup",
                   [fd](sd_bus_message* call) { return sd_bus_message_append(call, "ha{sv}", fd, 1, "read-only", "b", 1); });
    ::close(fd);
    if (!reply.message)
        return Answer::failure(reply);
    const char* loop = nullptr;
    // A reply without a usable path counts as a failure, so on success the caller has an object
    // path to wait for and mount.
    if (sd_bus_message_read_basic(reply.message.get(), 'o', &loop) <= 0 || !loop || !*loop)
        return Answer::failure("udisks2 gave no loop device");
    return Answer::success(loop);
}

bool WaitForFilesystem(const BusConnection& bus, const std::string& block, int withinMs)
{
    // The matches live as long as this local object, so they are gone when the function returns,
    // found or not.
    FilesystemWait wait(bus, block);
    return wait.wait(withinMs);
}

Answer Mount(const BusConnection& bus, const std::string& block)
{
    const BusReply reply = CallMethod(bus, Service, block, FilesystemInterface, "Mount", AppendNoOptions);
    if (!reply.message)
        return Answer::failure(reply);
    const char* point = nullptr;
    // An empty mount point is turned into a failure, so a successful answer names a folder.
    if (sd_bus_message_read_basic(reply.message.get(), 's', &point) <= 0 || !point || !*point)
        return Answer::failure("udisks2 gave no mount point");
    return Answer::success(point);
}

Result SetAutoclear(const BusConnection& bus, const std::string& loop)
{
    // The arguments are true and an empty dictionary of options. The reply is cut down to its
    // Result, since the method's answer carries nothing that is used.
    return CallMethod(bus, Service, loop, LoopInterface, "SetAutoclear",
                      [](sd_bus_message* call) { return sd_bus_message_append(call, "ba{sv}", 1, 0); });
}

Result DeleteLoop(const BusConnection& bus, const std::string& loop)
{
    return CallMethod(bus, Service, loop, LoopInterface, "Delete", AppendNoOptions);
}

namespace {

constexpr int FilesystemWithinMs = 5000;

MountOutcome Outcome(MountOutcome::State state, std::string mountPoint, const Result& result = Result::success())
{
    MountOutcome outcome;
    // Assigns just the Result part, with its error and error name; the state and mount point are
    // filled in separately below.
    static_cast<Result&>(outcome) = result;
    outcome.state = state;
    outcome.mountPoint = std::move(mountPoint);
    return outcome;
}

MountOutcome Failed(const Result& failed)
{
    return Outcome(MountOutcome::State::Failed, {}, failed);
}

// For failures worded here; those that come from udisks2 take the overload above and keep their
// D-Bus error name.
MountOutcome Failed(const std::string& error)
{
    return Failed(Result::failure(error));
}

MountOutcome Mounted(std::string mountPoint)
{
    return Outcome(MountOutcome::State::Mounted, std::move(mountPoint));
}

// Mounts a block udisks2 lists with a file system, or uses its mount point.
MountOutcome MountListed(const BusConnection& bus, const std::string& block, const UdisksObject& listed)
{
    // A file system the desktop has already mounted is used where it is, because udisks2 refuses
    // to mount it a second time. With several mount points the first is taken.
    if (listed.filesystem && !listed.filesystem->mountPoints.empty())
        return Mounted(listed.filesystem->mountPoints.front());
    const Answer mounted = Mount(bus, block);
    if (!mounted.ok())
        return Failed(mounted);
    return Mounted(mounted.value);
}

// Fills `none` only when it returns nullopt, and the caller then returns `none` as its own
// outcome. NoService keeps "udisks2 could not be asked" apart from a mount that was tried and
// failed.
std::optional<Objects> ListedOrNone(const BusConnection& bus, MountOutcome& none)
{
    Objects listed = List(bus);
    if (listed.ok())
        return listed;
    none = Outcome(MountOutcome::State::NoService, {}, listed);
    return std::nullopt;
}

} // namespace

MountOutcome MountDevice(const BusConnection& bus, const std::string& device)
{
    MountOutcome none;
    const std::optional<Objects> listed = ListedOrNone(bus, none);
    if (!listed)
        return none;
    const std::optional<std::string> block = BlockOf(listed->value, device);
    if (!block)
        return Failed(Sentence("udisks2 does not know " + device));
    // at() cannot throw, because BlockOf took the path from this same map.
    const UdisksObject& object = listed->value.at(*block);
    // A state of its own with no error: the device is known, but there is nothing on it to mount.
    if (!object.filesystem)
        return Outcome(MountOutcome::State::NoFileSystem, {});
    return MountListed(bus, *block, object);
}

MountOutcome MountImage(const BusConnection& bus, const std::string& image)
{
    MountOutcome none;
    const std::optional<Objects> listed = ListedOrNone(bus, none);
    if (!listed)
        return none;
    // The loop device an earlier run (or the file manager) set up over this image.
    bool setUpHere = false;
    std::optional<std::string> loop = BlockOf(listed->value, image);
    // With a file system already listed there is nothing to wait for, and the loop device stays as
    // its creator set it up.
    if (loop && listed->value.at(*loop).filesystem)
        return MountListed(bus, *loop, listed->value.at(*loop));
    // A loop device found without a file system skips this step and is waited for below; setUpHere
    // stays false, so it is neither deleted on failure nor set to autoclear.
    if (!loop) {
        const Answer made = LoopSetup(bus, image);
        if (!made.ok())
            return Failed(made);
        loop = made.value;
        setUpHere = true;
    }
    // A loop device set up for a mount that then fails is not left behind.
    const auto failedHere = [&](const Result& failed) {
        // The mount's own failure is the one to tell; a refused clean-up
        // leaves a read-only loop device that autoclear would not have freed either.
        if (setUpHere)
            (void)DeleteLoop(bus, *loop);
        return Failed(failed);
    };
    // udisks2 answers LoopSetup before the device has been probed, so a mount asked for at once
    // could find no Filesystem interface.
    if (!WaitForFilesystem(bus, *loop, FilesystemWithinMs))
        return failedHere(Result::failure("udisks2 found no file system on its loop device"));
    const Answer mounted = Mount(bus, *loop);
    if (!mounted.ok())
        return failedHere(mounted);
    // Set only now: before the mount, the kernel would detach the device at
    // the probe's last close. A udisks2 that refuses still leaves it mounted,
    // and the release deletes the loop device itself.
    if (setUpHere)
        (void)SetAutoclear(bus, *loop);
    return Mounted(mounted.value);
}

namespace {

// The mount point goes along with the failure where one is known, so the caller can still tell
// which folder was concerned.
Released ReleaseFailed(const Result& failed, std::string mountPoint = {})
{
    Released released;
    static_cast<Result&>(released) = failed;
    released.value = std::move(mountPoint);
    return released;
}

// Unmounts every mount of a block's file system.
Released UnmountBlock(const BusConnection& bus, const UdisksObjects& objects, const std::string& block)
{
    // Returned unchanged when nothing is mounted: a success with an empty value, so releasing an
    // unmounted medium is no error.
    Released released;
    const UdisksObject* object = Find(objects, block);
    if (!object || !object->filesystem || object->filesystem->mountPoints.empty())
        return released;
    // Taken from the listing made before the unmount; a later one would no longer have it.
    released.value = object->filesystem->mountPoints.front();
    const BusReply reply = CallMethod(bus, Service, block, FilesystemInterface, "Unmount", AppendNoOptions);
    if (!reply.message)
        return ReleaseFailed(reply, released.value);
    return released;
}

} // namespace

Released ReleaseImage(const BusConnection& bus, const std::string& image)
{
    const Objects listed = List(bus);
    if (!listed.ok())
        return ReleaseFailed(listed);
    const std::optional<std::string> block = BlockOf(listed.value, image);
    // An image without a loop device has nothing to release, which is a success. The loop check
    // also keeps an ordinary block device that matches the path from being unmounted here.
    if (!block || !listed.value.at(*block).loop)
        return {};
    Released released = UnmountBlock(bus, listed.value, *block);
    if (!released.ok())
        return released;
    // A loop device set to clear itself has gone with the unmount; any other is deleted.
    const Objects after = List(bus);
    // `listed` still shows the state before the unmount, hence the second listing. If that one
    // fails, nothing is deleted and the unmount's success stands.
    const std::optional<std::string> left = after.ok() ? BlockOf(after.value, image) : std::nullopt;
    if (left) {
        const Result deleted = DeleteLoop(bus, *left);
        if (!deleted.ok())
            return ReleaseFailed(Result::failure("udisks2 does not free the loop device of " + image + ": " + deleted.error,
                                                 deleted.errorName),
                                 released.value);
    }
    return released;
}

Released EjectDevice(const BusConnection& bus, const std::string& device)
{
    const Objects listed = List(bus);
    if (!listed.ok())
        return ReleaseFailed(listed);
    const std::optional<std::string> block = BlockOf(listed.value, device);
    if (!block)
        return ReleaseFailed(Result::failure("udisks2 does not know " + device));
    // The file system is unmounted before the drive is told to eject; a refused unmount, say
    // because a program holds a file open, ends here with the disc still in.
    Released released = UnmountBlock(bus, listed.value, *block);
    if (!released.ok())
        return released;
    const std::string drive = listed.value.at(*block).block->drive;
    // udisks2 gives "/" as the drive of a block that has none, a loop device for one. The unmount
    // is already done by now, so the failure carries the former mount point.
    if (drive.empty() || drive == "/")
        return ReleaseFailed(Result::failure(device + " is in no drive that udisks2 can eject"), released.value);
    const BusReply reply = CallMethod(bus, Service, drive, DriveInterface, "Eject", AppendNoOptions);
    if (!reply.message)
        return ReleaseFailed(reply, released.value);
    return released;
}

Released UnmountDevice(const BusConnection& bus, const std::string& device)
{
    const Objects listed = List(bus);
    if (!listed.ok())
        return ReleaseFailed(listed);
    const std::optional<std::string> block = BlockOf(listed.value, device);
    // Unlike an image without a loop device in ReleaseImage, a device that udisks2 does not list
    // is a failure; one that is listed but not mounted succeeds with an empty value.
    if (!block)
        return ReleaseFailed(Result::failure("udisks2 does not know " + device));
    return UnmountBlock(bus, listed.value, *block);
}

} // namespace Udisks2

} // namespace rivo
