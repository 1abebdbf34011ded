// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusSocketWait.h"
#include "platform/bus/Udisks2.h"

#include <systemd/sd-event.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rivo {

// Watches udisks2 on the system bus for a disc arriving in an optical drive:
// the drive's MediaAvailable turning true (MediaChangeDetected and changes
// of its block device make it look again), a drive that comes with a disc
// in it, started once its block device is listed, or a disc swapped with no
// empty phase: the block device's IdUUID (or, without one, its IdLabel)
// changing from one disc's to another's while the medium stays available.
// Each disc counts one insertion; a disc already in when the watch starts is
// left alone. Without a system bus at the start it says so once and waits
// for the bus's socket to appear (BusSocketWait: no timer while nothing
// happens), then watches as if it had been there; an address whose socket
// cannot be watched (an abstract one) leaves optical drives unwatched, and
// says so. When udisks2 goes away and comes back (its name's owner), the
// drives are listed afresh (what is in them then is left alone); when the
// bus itself goes, the loop ends with exit status 1 so that the watcher's
// unit restarts it. Signals of another shape than udisks2's are ignored.
class UdisksWatch {
public:
    using Inserted = std::function<void(const std::string& device)>;

    UdisksWatch(sd_event* events, Inserted inserted);
    ~UdisksWatch();
    UdisksWatch(const UdisksWatch&) = delete;
    UdisksWatch& operator=(const UdisksWatch&) = delete;

private:
    struct Medium {
        bool counted = false;   // the medium in the drive has been told
        std::string identity;   // its block's IdUUID or IdLabel, "" before udisks2 has probed it
    };

    static int propertiesChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    static int interfacesAdded(sd_bus_message* message, void* self, sd_bus_error* error);
    static int interfacesRemoved(sd_bus_message* message, void* self, sd_bus_error* error);
    static int ownerChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    static int disconnected(sd_bus_message* message, void* self, sd_bus_error* error);
    // Connects to the system bus and starts the watch; false when there is none yet.
    bool connect();
    void listDrives();
    void arrived(const std::string& drive);
    void lookAgain(const std::string& drive);
    [[nodiscard]] static bool isOpticalDrive(const UdisksDrive& drive);
    [[nodiscard]] static std::string identityOf(const UdisksObjects& objects, const std::string& drive);

    sd_event* events_;
    Inserted inserted_;
    BusConnection bus_;
    std::unique_ptr<BusSocketWait> busWait_;   // while there is no system bus yet
    bool waitedForBus_ = false;
    std::vector<sd_bus_slot*> matches_;
    std::map<std::string, Medium> present_;   // optical drive object -> what is in it
};

} // namespace rivo
