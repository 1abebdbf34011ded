// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventTimer.h"
#include "FolderWatch.h"

#include <systemd/sd-event.h>

#include <functional>
#include <memory>
#include <string>

namespace rivo {

// The file a bus address names as its socket ("unix:path=/run/dbus/
// system_bus_socket"), the first unix path of the address list; "" for an
// address that names none (an abstract socket, TCP).
[[nodiscard]] std::string BusSocketPath(const std::string& address);
// The system bus's socket: DBUS_SYSTEM_BUS_ADDRESS's, else the system's own.
[[nodiscard]] std::string SystemBusSocketPath();

// Waits for a bus that is not there yet: its socket's folder (or, while that
// does not exist, the nearest folder above it) is watched with inotify, and
// each change that leaves the socket there asks `connect`; a socket there
// whose bus does not answer yet is asked again a few times, each wait twice
// the one before, then again at the folder's next change. Nothing wakes it
// while nothing changes. Once `connect` answers true the wait is over.
class BusSocketWait {
public:
    // connect: true once the bus is reached.
    BusSocketWait(sd_event* events, std::string socket, std::function<bool()> connect);
    BusSocketWait(const BusSocketWait&) = delete;
    BusSocketWait& operator=(const BusSocketWait&) = delete;

    [[nodiscard]] bool waiting() const { return !done_; }

private:
    void watchFolder();
    void changed();
    void tryConnect();

    sd_event* events_;
    std::string socket_;
    std::function<bool()> connect_;
    std::unique_ptr<FolderWatch> watched_;
    std::string watchedFolder_;
    EventTimer retry_;
    int attempts_ = 0;
    bool done_ = false;
};

} // namespace rivo
