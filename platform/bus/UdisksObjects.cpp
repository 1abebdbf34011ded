// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UdisksObjects.h"

#include "UdisksNames.h"

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace rivo {

namespace {

// A byte string (ay, NUL-terminated) as text; "" when it is longer than a
// path can be. Each reader answers 1 when it read, 0 at the end of the
// container it reads in, a negative errno when it cannot.
int ReadByteString(sd_bus_message* message, std::string& text)
{
    const void* bytes = nullptr;
    std::size_t size = 0;
    const int r = sd_bus_message_read_array(message, 'y', &bytes, &size);
    if (r <= 0)
        return r;
    const char* chars = static_cast<const char*>(bytes);
    // Trailing NULs are dropped, so the nine bytes of "/dev/sr0" and its terminator give eight
    // characters. An empty array ends the loop before any byte is touched.
    while (size > 0 && chars[size - 1] == '\0')
        --size;
    // Text that is too long still returns 1: the array has been consumed, so the reader stands at
    // the next value and the rest of the message can be read.
    text = size <= LongestUdisksText ? std::string(chars, size) : std::string();
    return 1;
}

// Serves both 's' and 'o', which sd-bus hands out as pointers into the message; the text is copied
// so that it outlives it.
int ReadText(sd_bus_message* message, char type, std::string& text)
{
    const char* value = nullptr;
    const int r = sd_bus_message_read_basic(message, type, &value);
    if (r <= 0)
        return r;
    const std::size_t size = value ? std::strlen(value) : 0;
    text = size <= LongestUdisksText ? std::string(value, size) : std::string();
    return 1;
}

// aay or as: at most MostListed of them, the rest read past.
int ReadList(sd_bus_message* message, const char* item, std::vector<std::string>& list)
{
    int r = sd_bus_message_enter_container(message, 'a', item);
    if (r < 0)
        return r;
    if (r == 0)
        return -EBADMSG;   // no such argument: the message has ended
    list.clear();
    std::string text;
    // The item signature picks the reader: "ay" starts with 'a' and takes ReadByteString, "s"
    // takes ReadText. Each reader assigns text afresh, so moving it into the list beforehand does
    // no harm.
    while ((r = item[0] == 'a' ? ReadByteString(message, text) : ReadText(message, 's', text)) > 0) {
        // Items that are empty or beyond the limit are dropped only after they have been read,
        // because sd-bus refuses to leave an array that still has unread items.
        if (!text.empty() && list.size() < MostListed)
            list.push_back(std::move(text));
    }
    if (r < 0)
        return r;
    return sd_bus_message_exit_container(message);
}

// A dictionary a{ENTRY}: each entry entered, handed to readEntry (which
// reads its key and its value), and left again.
template <typename ReadEntry>
int ReadDictionary(sd_bus_message* message, const char* entry, ReadEntry readEntry)
{
    // For the entry "sv" this gives "{sv}", the element type of the array; the entries themselves
    // are then entered with the bare "sv".
    const std::string entries = std::string("{") + entry + "}";
    int r = sd_bus_message_enter_container(message, 'a', entries.c_str());
    if (r < 0)
        return r;
    if (r == 0)
        return -EBADMSG;   // no such argument: the message has ended
    // Entering gives 0 once the array has no further entry, which ends the loop normally.
    // readEntry must consume both key and value, or leaving the entry fails and the whole read
    // with it.
    while ((r = sd_bus_message_enter_container(message, 'e', entry)) > 0) {
        if ((r = readEntry()) < 0 || (r = sd_bus_message_exit_container(message)) < 0)
            return r;
    }
    if (r < 0)
        return r;
    return sd_bus_message_exit_container(message);
}

int ReadBool(sd_bus_message* message, bool& value)
{
    // sd-bus writes a D-Bus boolean as an int, so it needs an int to write to; a bool's address
    // would be too small.
    int b = 0;
    const int r = sd_bus_message_read_basic(message, 'b', &b);
    if (r >= 0)
        value = b != 0;
    return r < 0 ? r : 0;
}

int ReadUint(sd_bus_message* message, std::uint32_t& value)
{
    const int r = sd_bus_message_read_basic(message, 'u', &value);
    return r < 0 ? r : 0;
}

// One property's value, when the variant holds the type expected.
template <typename Read>
int ReadVariant(sd_bus_message* message, const char* contents, const char* expected, Read read)
{
    // A variant of another type is read past and the field keeps its default, so one unexpected
    // property does not fail the whole listing.
    if (std::strcmp(contents, expected) != 0)
        return sd_bus_message_skip(message, "v");
    int r = sd_bus_message_enter_container(message, 'v', expected);
    if (r < 0)
        return r;
    if ((r = read()) < 0)
        return r;
    return sd_bus_message_exit_container(message);
}

// One property Rivo reads: its name, its D-Bus type and the member of its
// interface's part that takes it. Each part's table is the whole of what is
// read of that interface, and of what is noted as changed.
template <typename Part>
struct PropertyRow {
    const char* name;
    const char* type;
    int (*read)(sd_bus_message*, Part&);
};

template <auto Member>
int Bytes(sd_bus_message* message, auto& part)
{
    return ReadByteString(message, part.*Member);
}
template <auto Member>
int Text(sd_bus_message* message, auto& part)
{
    return ReadText(message, 's', part.*Member);
}
template <auto Member>
int ObjectPath(sd_bus_message* message, auto& part)
{
    return ReadText(message, 'o', part.*Member);
}
template <auto Member>
int Flag(sd_bus_message* message, auto& part)
{
    return ReadBool(message, part.*Member);
}
template <auto Member>
int Number(sd_bus_message* message, auto& part)
{
    return ReadUint(message, part.*Member);
}
template <auto Member>
int Texts(sd_bus_message* message, auto& part)
{
    return ReadList(message, "s", part.*Member);
}
template <auto Member>
int ByteStrings(sd_bus_message* message, auto& part)
{
    return ReadList(message, "ay", part.*Member);
}

using B = UdisksBlock;
using D = UdisksDrive;
using F = UdisksFilesystem;
using L = UdisksLoop;

constexpr PropertyRow<B> BlockProperties[] = {
    // name                   type    member
    {"Device",                "ay",   Bytes<&B::device>},
    {"PreferredDevice",       "ay",   Bytes<&B::preferredDevice>},
    {"Drive",                 "o",    ObjectPath<&B::drive>},
    {"IdUUID",                "s",    Text<&B::idUuid>},
    {"IdLabel",               "s",    Text<&B::idLabel>},
};
constexpr PropertyRow<D> DriveProperties[] = {
    {"Optical",               "b",    Flag<&D::optical>},
    {"MediaAvailable",        "b",    Flag<&D::mediaAvailable>},
    {"MediaChangeDetected",   "b",    Flag<&D::mediaChangeDetected>},
    {"MediaCompatibility",    "as",   Texts<&D::mediaCompatibility>},
    {"OpticalNumAudioTracks", "u",    Number<&D::opticalNumAudioTracks>},
};
constexpr PropertyRow<F> FilesystemProperties[] = {
    {"MountPoints",           "aay",  ByteStrings<&F::mountPoints>},
};
constexpr PropertyRow<L> LoopProperties[] = {
    {"BackingFile",           "ay",   Bytes<&L::backingFile>},
};

template <typename Part>
constexpr const auto& PropertiesOf()
{
    if constexpr (std::is_same_v<Part, B>)
        return BlockProperties;
    else if constexpr (std::is_same_v<Part, D>)
        return DriveProperties;
    else if constexpr (std::is_same_v<Part, F>)
        return FilesystemProperties;
    else
        return LoopProperties;
}

template <typename Part>
const PropertyRow<Part>* RowNamed(const std::string& name)
{
    for (const PropertyRow<Part>& row : PropertiesOf<Part>())
        if (name == row.name)
            return &row;
    return nullptr;
}

// Whether any interface's table names the property.
bool IsRead(const std::string& name)
{
    return RowNamed<B>(name) || RowNamed<D>(name) || RowNamed<F>(name) || RowNamed<L>(name);
}

// One property's value into its member, when its table names it and the
// variant holds the table's type; anything else is read past.
template <typename Part>
int ReadProperty(sd_bus_message* message, const std::string& name, const char* contents, Part& part)
{
    const PropertyRow<Part>* row = RowNamed<Part>(name);
    if (!row)
        return sd_bus_message_skip(message, "v");
    return ReadVariant(message, contents, row->type, [&] { return row->read(message, part); });
}

// a{sv} into one interface's part; names, when given, gets each name read.
template <typename Part>
int ReadProperties(sd_bus_message* message, Part& part, std::set<std::string>* names = nullptr)
{
    return ReadDictionary(message, "sv", [&] {
        std::string name;
        int r = ReadText(message, 's', name);
        if (r < 0)
            return r;
        char type = 0;
        const char* contents = nullptr;
        // Peeking does not move the reader. For the entry "Optical" with a boolean, type is 'v'
        // and contents is "b", which ReadVariant then compares with the type it expects.
        if ((r = sd_bus_message_peek_type(message, &type, &contents)) < 0)
            return r;
        if (type != 'v' || !contents)
            return -EBADMSG;
        if ((r = ReadProperty(message, name, contents, part)) < 0)
            return r;
        // A name counts once its entry has been read, even if no value was stored:
        // MediaChangeDetected is noted here although the drive's ReadProperty skips it.
        if (names && IsRead(name))
            names->insert(name);
        return 0;
    });
}

// The part is filled only after all its properties were read, so a failure leaves the optional as
// it was. An interface with no known property still sets it, and that presence is what tells that
// an object has, say, a file system.
template <typename Part>
int ReadPart(sd_bus_message* message, std::optional<Part>& part, std::set<std::string>* names = nullptr)
{
    Part read;
    const int r = ReadProperties(message, read, names);
    if (r >= 0)
        part = std::move(read);
    return r;
}

// One interface's properties into its part of the object; those of any
// other interface read past.
int ReadInterface(sd_bus_message* message, const std::string& interface, UdisksObject& object,
                  std::set<std::string>* names = nullptr)
{
    if (interface == Udisks2::BlockInterface)
        return ReadPart(message, object.block, names);
    if (interface == Udisks2::DriveInterface)
        return ReadPart(message, object.drive, names);
    if (interface == Udisks2::FilesystemInterface)
        return ReadPart(message, object.filesystem, names);
    if (interface == Udisks2::LoopInterface)
        return ReadPart(message, object.loop, names);
    return sd_bus_message_skip(message, "a{sv}");
}

} // namespace

// The message must stand at an a{sa{sv}}. That is so inside each entry of ReadUdisksObjects and,
// in an InterfacesAdded signal, once the object path has been read.
int ReadUdisksInterfaces(sd_bus_message* message, UdisksObject& object)
{
    return ReadDictionary(message, "sa{sv}", [&] {
        std::string interface;
        const int r = ReadText(message, 's', interface);
        return r < 0 ? r : ReadInterface(message, interface, object);
    });
}

int ReadUdisksObjects(sd_bus_message* message, UdisksObjects& objects)
{
    objects.clear();
    return ReadDictionary(message, "oa{sa{sv}}", [&] {
        std::string path;
        int r = ReadText(message, 'o', path);
        if (r < 0)
            return r;
        // Objects over the limit, or whose path came out empty, are read past, not treated as
        // errors, so those already gathered are kept and the array can still be left.
        if (objects.size() >= MostUdisksObjects || path.empty())
            return sd_bus_message_skip(message, "a{sa{sv}}");
        UdisksObject object;
        if ((r = ReadUdisksInterfaces(message, object)) < 0)
            return r;
        // Stored even when none of its interfaces is known; such an object simply has no part set.
        objects[path] = std::move(object);
        return 0;
    });
}

// Reads the body of a PropertiesChanged signal in its order: the interface name, the changed
// properties with their values, then the names of those without. Only the part belonging to that
// interface is filled in values.
int ReadUdisksChange(sd_bus_message* message, UdisksChange& change)
{
    int r = ReadText(message, 's', change.interface);
    if (r < 0 || (r = ReadInterface(message, change.interface, change.values, &change.names)) < 0)
        return r;
    // The properties named as changed whose values are not carried.
    if ((r = sd_bus_message_enter_container(message, 'a', "s")) < 0)
        return r;
    const char* name = nullptr;
    while ((r = sd_bus_message_read_basic(message, 's', &name)) > 0) {
        // Names outside IsRead are dropped, so a change that touches only properties of no
        // interest leaves both name sets as they were.
        if (IsRead(name))
            change.invalidated.insert(name);
    }
    if (r < 0)
        return r;
    return sd_bus_message_exit_container(message);
}

} // namespace rivo
