// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UdisksWatch.h"

#include "WatchLog.h"

#include <cstring>

namespace rivo {

namespace {

// Keeps one entry per optical drive in present_ and turns bus signals into calls of inserted_ with
// a device path. connect() opens the bus, subscribes, then has listDrives() take what is already
// in the drives as the starting state. From then on the sd-event loop runs the static handlers,
// which get the object back from their user data and add, reset or erase entries. Where a signal
// alone does not settle what a drive holds, lookAgain() asks udisks2 afresh and passes an
// uncounted medium on to arrived(), the one place that calls inserted_.
constexpr const char* ObjectManager = "org.freedesktop.DBus.ObjectManager";
// Written out as a rule because sd_bus_match_signal() takes no argument filter: with arg0 the bus
// sends the owner changes of this one name, not those of every program that comes and goes.
constexpr const char* OwnerOfUdisks = "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                      "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                      "arg0='org.freedesktop.UDisks2'";

} // namespace

UdisksWatch::UdisksWatch(sd_event* events, Inserted inserted) : events_(events), inserted_(std::move(inserted))
{
    if (connect())
        return;
    const std::string socket = SystemBusSocketPath();
    if (socket.empty()) {
        WatchLog("there is no system bus: optical drives are not watched");
        return;
    }
    WatchLog("there is no system bus yet: optical drives are watched once " + socket + " answers");
    // Set before the wait is made, so that the connect() it leads to logs that the bus has come.
    waitedForBus_ = true;
    busWait_ = std::make_unique<BusSocketWait>(events_, socket, [this] { return connect(); });
}

bool UdisksWatch::connect()
{
    bus_ = Udisks2::SystemBus();
    if (!bus_.connected() || sd_bus_attach_event(bus_.get(), events_, SD_EVENT_PRIORITY_NORMAL) < 0) {
        // Drops a connection that could not be attached to the loop, so that a later call starts
        // from an empty bus_.
        bus_ = {};
        return false;
    }
    // Each handler gets `this` as its user data, so the slots are kept in matches_ for the
    // destructor to release.
    const auto match = [this](const char* sender, const char* path, const char* interface, const char* member,
                              sd_bus_message_handler_t handler) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(bus_.get(), &slot, sender, path, interface, member, handler, this) >= 0)
            matches_.push_back(slot);
    };
    // No path is given, as drives and block devices each have their own object:
    // propertiesChanged() sorts them by interface.
    match(Udisks2::Service, nullptr, "org.freedesktop.DBus.Properties", "PropertiesChanged", &UdisksWatch::propertiesChanged);
    match(Udisks2::Service, Udisks2::Root, ObjectManager, "InterfacesAdded", &UdisksWatch::interfacesAdded);
    match(Udisks2::Service, Udisks2::Root, ObjectManager, "InterfacesRemoved", &UdisksWatch::interfacesRemoved);
    // What the D-Bus library tells once the bus has closed the connection.
    match(nullptr, "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local", "Disconnected", &UdisksWatch::disconnected);
    sd_bus_slot* owner = nullptr;
    if (sd_bus_add_match(bus_.get(), &owner, OwnerOfUdisks, &UdisksWatch::ownerChanged, this) >= 0)
        matches_.push_back(owner);
    if (waitedForBus_)
        WatchLog("the system bus is there now");
    // Listed after the matches are in place: a disc that goes in while the drives are being listed
    // still has its signal waiting, and if the listing has already counted it, that signal changes
    // nothing.
    listDrives();
    return true;
}

UdisksWatch::~UdisksWatch()
{
    // The slots go first, since their handlers point at this object; then the bus leaves the loop.
    // bus_ holds nothing if no connection was ever made.
    for (sd_bus_slot* slot : matches_)
        sd_bus_slot_unref(slot);
    if (bus_.get())
        sd_bus_detach_event(bus_.get());
}

void UdisksWatch::listDrives()
{
    const Udisks2::Objects listed = Udisks2::List(bus_);
    if (!listed.error.empty()) {
        WatchLog("udisks2 does not answer (" + listed.error + "): optical drives are watched once it does");
        return;
    }
    present_.clear();
    for (const auto& [path, object] : listed.value) {
        // A medium found here is entered as counted without a call of inserted_, which is what
        // leaves it alone; an empty drive is entered as uncounted, ready for its first disc.
        if (object.drive && isOpticalDrive(*object.drive))
            present_[path] = {object.drive->mediaAvailable, identityOf(listed.value, path)};
    }
    WatchLog("watching " + std::to_string(present_.size()) + " optical drive(s) through udisks2");
}

int UdisksWatch::disconnected(sd_bus_message*, void* self, sd_bus_error*)
{
    WatchLog("the system bus has gone away: the watch ends with a failure, to be started again");
    sd_event_exit(static_cast<UdisksWatch*>(self)->events_, 1);
    return 0;
}

int UdisksWatch::ownerChanged(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* watch = static_cast<UdisksWatch*>(self);
    const char* name = nullptr;
    const char* before = nullptr;
    const char* now = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &before, &now) < 0 || std::strcmp(name, Udisks2::Service) != 0)
        return 0;
    // An empty string stands for no owner: ":1.7" then "" means gone, "" then ":1.9" means back. A
    // change straight from one owner to another does neither.
    if (*before && !*now) {
        WatchLog("udisks2 has gone away: optical drives are watched again once it is back");
        watch->present_.clear();
    } else if (!*before && *now) {
        WatchLog("udisks2 is back");
        watch->listDrives();
    }
    return 0;
}

bool UdisksWatch::isOpticalDrive(const UdisksDrive& drive)
{
    if (drive.optical)
        return true;
    // Lets a drive be recognised by the media it accepts when the flag is not set. rfind at
    // position 0 is a prefix test: "optical_cd" passes, "flash_sd" does not.
    for (const std::string& kind : drive.mediaCompatibility)
        if (kind.rfind("optical", 0) == 0)
            return true;
    return false;
}

// The prefix keeps the two kinds apart: a UUID "A1" gives "uuid A1" and a label "A1" gives "label
// A1", which never compare equal. An empty result means not known, and lookAgain() does not take
// it for a change.
std::string UdisksWatch::identityOf(const UdisksObjects& objects, const std::string& drive)
{
    for (const std::string& path : Udisks2::BlocksOfDrive(objects, drive)) {
        const UdisksBlock& block = *objects.at(path).block;
        if (!block.idUuid.empty())
            return "uuid " + block.idUuid;
        if (!block.idLabel.empty())
            return "label " + block.idLabel;
    }
    return {};
}

int UdisksWatch::propertiesChanged(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* watch = static_cast<UdisksWatch*>(self);
    UdisksChange change;
    const char* path = sd_bus_message_get_path(message);
    if (!path || ReadUdisksChange(message, change) < 0)
        return 0;
    if (change.interface == Udisks2::DriveInterface && change.values.drive) {
        const std::string drive = path;
        if (change.names.count("MediaAvailable")) {
            if (change.values.drive->mediaAvailable)
                watch->lookAgain(drive);
            else if (watch->present_.count(drive))
                watch->present_[drive] = {};
        } else if (change.names.count("MediaChangeDetected") || change.names.count("OpticalNumAudioTracks") ||
                   change.invalidated.count("MediaAvailable")) {
            // These tell that something changed but not what the drive holds now; an invalidated
            // property comes without its new value. So udisks2 is asked.
            watch->lookAgain(drive);
        }
    } else if (change.interface == Udisks2::BlockInterface) {
        // The signal names the block device while present_ is keyed by drive, so the listing is
        // needed to get from one to the other.
        const Udisks2::Objects listed = Udisks2::List(watch->bus_);
        const auto found = listed.value.find(path);
        if (found != listed.value.end() && found->second.block)
            watch->lookAgain(found->second.block->drive);
    }
    return 0;
}

int UdisksWatch::interfacesAdded(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* watch = static_cast<UdisksWatch*>(self);
    const char* read = nullptr;
    UdisksObject interfaces;
    if (sd_bus_message_read_basic(message, 'o', &read) <= 0 || ReadUdisksInterfaces(message, interfaces) < 0)
        return 0;
    // Copied because the string read belongs to the message.
    const std::string path = read;
    if (interfaces.drive) {
        if (isOpticalDrive(*interfaces.drive) && watch->present_.size() < MostUdisksObjects) {
            // emplace leaves an existing entry as it is, so a drive announced twice does not lose
            // its count. If no block device is listed yet, arrived() leaves the medium uncounted
            // and the block device's own signal tries again.
            watch->present_.emplace(path, Medium {});
            if (interfaces.drive->mediaAvailable)
                watch->arrived(path);
        }
    } else if (interfaces.block) {
        // A drive is listed before its block device: the disc it came with
        // is started once the block device is there.
        watch->lookAgain(interfaces.block->drive);
    }
    return 0;
}

int UdisksWatch::interfacesRemoved(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* watch = static_cast<UdisksWatch*>(self);
    const char* path = nullptr;
    if (sd_bus_message_read_basic(message, 'o', &path) <= 0 || sd_bus_message_enter_container(message, 'a', "s") < 0)
        return 0;
    const char* interface = nullptr;
    while (sd_bus_message_read_basic(message, 's', &interface) > 0) {
        if (std::strcmp(interface, Udisks2::DriveInterface) == 0) {
            // Only the loss of the drive interface forgets the drive; if it comes back, it starts
            // uncounted.
            watch->present_.erase(path);
            break;
        }
    }
    return 0;
}

// Asks udisks2 what an optical drive holds now: no medium, the one already
// counted (whose identity may only now be known), or another one.
void UdisksWatch::lookAgain(const std::string& drive)
{
    const Udisks2::Objects listed = Udisks2::List(bus_);
    const auto found = listed.value.find(drive);
    if (found == listed.value.end() || !found->second.drive || !isOpticalDrive(*found->second.drive))
        return;
    const UdisksDrive& properties = *found->second.drive;
    // The limit holds back new drives only; one already in present_ is still followed when the map
    // is full.
    if (!present_.count(drive) && present_.size() >= MostUdisksObjects)
        return;
    Medium& medium = present_[drive];
    // Audio tracks count as a medium even where mediaAvailable is false.
    if (!properties.mediaAvailable && properties.opticalNumAudioTracks == 0) {
        medium = {};
        return;
    }
    const std::string identity = identityOf(listed.value, drive);
    // Both identities must be known to call it a swap. Counted as "uuid A" and now "uuid B": the
    // count is dropped and arrived() tells the new disc. From "" to "uuid A" is the same disc, now
    // identified, and from "uuid A" to "" changes nothing.
    if (medium.counted && !medium.identity.empty() && !identity.empty() && identity != medium.identity)
        medium.counted = false; // swapped with no empty phase
    if (medium.counted) {
        if (medium.identity.empty())
            medium.identity = identity;
        return;
    }
    arrived(drive);
}

void UdisksWatch::arrived(const std::string& drive)
{
    const auto known = present_.find(drive);
    if (known == present_.end() || known->second.counted)
        return; // not an optical drive, or its medium is already counted
    const Udisks2::Objects listed = Udisks2::List(bus_);
    for (const std::string& block : Udisks2::BlocksOfDrive(listed.value, drive)) {
        const UdisksBlock& properties = *listed.value.at(block).block;
        const std::string& device = properties.preferredDevice.empty() ? properties.device : properties.preferredDevice;
        if (!device.empty()) {
            // Counted before inserted_ is called, and only once a device path is found: with none,
            // the entry stays uncounted and a later signal can still tell the disc.
            known->second = {true, identityOf(listed.value, drive)};
            inserted_(device);
            return;
        }
    }
}

} // namespace rivo
