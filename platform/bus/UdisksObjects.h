// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rivo {

// What Rivo reads of udisks2's objects: the few properties of the Block,
// Drive, Filesystem and Loop interfaces it uses, read from its answers
// (GetManagedObjects, InterfacesAdded, PropertiesChanged). udisks2's answer
// is outside input: a property of another type than udisks2 gives it is
// left out, a malformed answer is refused, and what is kept is bounded (so
// many objects, so many mount points, so long a path) whatever the answer
// holds. A member read is its row in the property tables of
// UdisksObjects.cpp (name, D-Bus type, member), and only those rows are read.
struct UdisksBlock {
    std::string device;            // Device, a byte string
    std::string preferredDevice;   // PreferredDevice
    std::string drive;             // Drive, an object path ("/" for none)
    std::string idUuid;
    std::string idLabel;
};
struct UdisksDrive {
    bool optical = false;
    bool mediaAvailable = false;
    bool mediaChangeDetected = false;
    std::vector<std::string> mediaCompatibility;
    std::uint32_t opticalNumAudioTracks = 0;
};
struct UdisksFilesystem {
    std::vector<std::string> mountPoints;
};
struct UdisksLoop {
    std::string backingFile;
};
struct UdisksObject {
    std::optional<UdisksBlock> block;
    std::optional<UdisksDrive> drive;
    std::optional<UdisksFilesystem> filesystem;
    std::optional<UdisksLoop> loop;
};
// Object path -> its interfaces.
using UdisksObjects = std::map<std::string, UdisksObject>;

inline constexpr std::size_t MostUdisksObjects = 4096;
inline constexpr std::size_t MostListed = 64;          // mount points, media kinds
inline constexpr std::size_t LongestUdisksText = 4096;  // a device, a path, a label

// Each reads one argument of a message, from where the message is read; 0
// when it was read, a negative errno when the message holds no such
// argument or a malformed one.
// a{oa{sa{sv}}}, GetManagedObjects' answer.
int ReadUdisksObjects(sd_bus_message* message, UdisksObjects& objects);
// a{sa{sv}}, an object's interfaces (InterfacesAdded's second argument).
int ReadUdisksInterfaces(sd_bus_message* message, UdisksObject& object);

// PropertiesChanged's arguments (sa{sv}as): the interface, the names of the
// properties whose new values it carries and of those it names as changed
// without a value (of the properties Rivo reads), and the values.
struct UdisksChange {
    std::string interface;
    std::set<std::string> names;
    std::set<std::string> invalidated;
    UdisksObject values;   // the interface's own part, filled with the values carried
};
int ReadUdisksChange(sd_bus_message* message, UdisksChange& change);

} // namespace rivo
