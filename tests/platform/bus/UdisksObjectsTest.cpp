// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how udisks2's answers are read: the properties Rivo uses, of the
// types udisks2 gives them; anything else (another type, another shape, an
// answer far larger than any machine's) neither crashes the reader nor
// grows what it keeps.
#include "platform/bus/UdisksObjects.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

using namespace rivo;

namespace {

// A signal made here and read back as if it had come from the bus.
class Message {
public:
    // The fill function appends the body while the message is still open; sealing then ends
    // writing, and rewinding puts the read position at the start. Failures are EXPECTs because
    // googletest's ASSERT macros cannot be used in a constructor.
    explicit Message(const std::function<void(sd_bus_message*)>& fill)
    {
        int ends[2] = {-1, -1};
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        other_ = ends[1];
        // Messages are made only on a bus that has started; this one never talks.
        EXPECT_GE(sd_bus_new(&bus_), 0);
        // From here the bus owns ends[0] and closes it itself, which is why the destructor closes
        // only the other end.
        EXPECT_GE(sd_bus_set_fd(bus_, ends[0], ends[0]), 0);
        EXPECT_GE(sd_bus_start(bus_), 0);
        EXPECT_GE(sd_bus_message_new_signal(bus_, &message_, "/org/freedesktop/UDisks2", "org.rivo.Test", "Answer"), 0);
        fill(message_);
        EXPECT_GE(sd_bus_message_seal(message_, 1, 0), 0);
        EXPECT_GE(sd_bus_message_rewind(message_, true), 0);
    }
    ~Message()
    {
        sd_bus_message_unref(message_);
        sd_bus_unref(bus_);
        close(other_);
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    // The pointer is borrowed and valid only as long as this object. Reading moves a position
    // inside the message, so a second read needs a rewind first.
    [[nodiscard]] sd_bus_message* get() const { return message_; }

private:
    sd_bus* bus_ = nullptr;
    sd_bus_message* message_ = nullptr;
    int other_ = -1;
};

// The type is 'a' for an array, 'e' for a dictionary entry or 'v' for a variant, and contents is
// the signature inside it, without outer braces for an entry. A failed ASSERT leaves only this
// helper; the caller goes on.
void Open(sd_bus_message* m, char type, const char* contents)
{
    ASSERT_GE(sd_bus_message_open_container(m, type, contents), 0);
}

// Closes the innermost open container, so every Open needs its Close in reverse order.
void Close(sd_bus_message* m)
{
    ASSERT_GE(sd_bus_message_close_container(m), 0);
}

// a{oa{sa{sv}}} with one object whose interfaces `interfaces` appends (as {sa{sv}} entries).
void OneObject(sd_bus_message* m, const char* path, const std::function<void(sd_bus_message*)>& interfaces)
{
    Open(m, 'a', "{oa{sa{sv}}}");
    Open(m, 'e', "oa{sa{sv}}");
    ASSERT_GE(sd_bus_message_append(m, "o", path), 0);
    Open(m, 'a', "{sa{sv}}");
    // Called with the interface array open; the callback may append any number of entries but must
    // close whatever it opens.
    interfaces(m);
    Close(m);
    Close(m);
    Close(m);
}

// Needs an open array of {sa{sv}} entries, such as the one OneObject provides, and hands the
// callback an open a{sv} to fill.
void Interface(sd_bus_message* m, const char* name, const std::function<void(sd_bus_message*)>& properties)
{
    Open(m, 'e', "sa{sv}");
    ASSERT_GE(sd_bus_message_append(m, "s", name), 0);
    Open(m, 'a', "{sv}");
    properties(m);
    Close(m);
    Close(m);
}

// Sends exactly the bytes given, embedded zeros included, and adds no terminator, so the caller
// decides whether the text ends in a zero.
void ByteProperty(sd_bus_message* m, const char* name, const std::string& bytes)
{
    Open(m, 'e', "sv");
    ASSERT_GE(sd_bus_message_append(m, "s", name), 0);
    Open(m, 'v', "ay");
    ASSERT_GE(sd_bus_message_append_array(m, 'y', bytes.data(), bytes.size()), 0);
    Close(m);
    Close(m);
}

TEST(UdisksObjects, ReadsTheBlockDriveFilesystemAndLoopPropertiesOfEachObject)
{
    const Message answer([](sd_bus_message* m) {
        OneObject(m, "/org/freedesktop/UDisks2/block_devices/loop0", [](sd_bus_message* m) {
            Interface(m, "org.freedesktop.UDisks2.Block", [](sd_bus_message* m) {
                // The length 11 keeps the trailing zero byte, which the reader has to drop to give
                // "/dev/loop0".
                ByteProperty(m, "Device", std::string("/dev/loop0\0", 11));
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "Drive", "o", "/org/freedesktop/UDisks2/drives/cd0"), 0);
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "IdLabel", "s", "GAME"), 0);
                // The append call is variadic and 't' takes 64 bits from its arguments, so the
                // value must be a 64-bit integer.
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "Size", "t", uint64_t(1) << 20), 0);
            });
            Interface(m, "org.freedesktop.UDisks2.Filesystem", [](sd_bus_message* m) {
                Open(m, 'e', "sv");
                ASSERT_GE(sd_bus_message_append(m, "s", "MountPoints"), 0);
                Open(m, 'v', "aay");
                Open(m, 'a', "ay");
                ASSERT_GE(sd_bus_message_append_array(m, 'y', "/media/GAME\0", 12), 0);
                Close(m);
                Close(m);
                Close(m);
            });
            // No trailing zero here, unlike Device above: the reader must accept both forms.
            Interface(m, "org.freedesktop.UDisks2.Loop", [](sd_bus_message* m) { ByteProperty(m, "BackingFile", "/tmp/game.iso"); });
            // No expectation looks for this interface; with it present the read must still
            // succeed.
            Interface(m, "org.freedesktop.UDisks2.Partition", [](sd_bus_message* m) {
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "Number", "u", 1u), 0);
            });
        });
    });
    UdisksObjects objects;
    ASSERT_GE(ReadUdisksObjects(answer.get(), objects), 0);
    ASSERT_EQ(objects.size(), 1u);
    const UdisksObject& loop = objects.begin()->second;
    // Checked before the parts are dereferenced below; an interface that did not arrive would
    // leave its part unset.
    ASSERT_TRUE(loop.block && loop.filesystem && loop.loop);
    // The block names a drive, but this object carried no Drive interface itself, so its own drive
    // part stays unset.
    EXPECT_FALSE(loop.drive);
    EXPECT_EQ(loop.block->device, "/dev/loop0");
    EXPECT_EQ(loop.block->drive, "/org/freedesktop/UDisks2/drives/cd0");
    EXPECT_EQ(loop.block->idLabel, "GAME");
    EXPECT_EQ(loop.filesystem->mountPoints, std::vector<std::string> {"/media/GAME"});
    EXPECT_EQ(loop.loop->backingFile, "/tmp/game.iso");
}

TEST(UdisksObjects, APropertyOfAnotherTypeIsLeftOutAndTheRestRead)
{
    const Message answer([](sd_bus_message* m) {
        OneObject(m, "/org/freedesktop/UDisks2/drives/cd0", [](sd_bus_message* m) {
            Interface(m, "org.freedesktop.UDisks2.Drive", [](sd_bus_message* m) {
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "MediaAvailable", "s", "yes"), 0);
                // The one property of the right type sits between wrong ones, so it is read only
                // if the reader skips a wrong value whole and stays in step.
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "Optical", "b", 1), 0);
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "MediaCompatibility", "s", "optical_cd"), 0);
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "OpticalNumAudioTracks", "s", "9"), 0);
            });
            Interface(m, "org.freedesktop.UDisks2.Block", [](sd_bus_message* m) {
                // The text looks right but the type is not: Device should be a byte array and
                // Drive an object path, so both stay empty.
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "Device", "s", "/dev/sr0"), 0);
                ASSERT_GE(sd_bus_message_append(m, "{sv}", "Drive", "s", "/org/freedesktop/UDisks2/drives/cd0"), 0);
            });
        });
    });
    UdisksObjects objects;
    ASSERT_GE(ReadUdisksObjects(answer.get(), objects), 0);
    const UdisksObject& drive = objects.at("/org/freedesktop/UDisks2/drives/cd0");
    ASSERT_TRUE(drive.drive && drive.block);
    EXPECT_TRUE(drive.drive->optical);
    EXPECT_FALSE(drive.drive->mediaAvailable);
    EXPECT_TRUE(drive.drive->mediaCompatibility.empty());
    EXPECT_EQ(drive.drive->opticalNumAudioTracks, 0u);
    EXPECT_EQ(drive.block->device, "");
    EXPECT_EQ(drive.block->drive, "");
}

TEST(UdisksObjects, AnAnswerOfAnotherShapeIsRefused)
{
    // In turn: a lone string, an empty body, a property list without objects around it, and
    // objects whose interfaces hold strings instead of properties. The lone string matches the
    // first field of a change, so ReadUdisksChange can refuse it only for what is missing after
    // it.
    const std::function<void(sd_bus_message*)> shapes[] = {
        [](sd_bus_message* m) { ASSERT_GE(sd_bus_message_append(m, "s", "no objects"), 0); },
        [](sd_bus_message*) {},
        [](sd_bus_message* m) { ASSERT_GE(sd_bus_message_append(m, "a{sv}", 1, "Device", "s", "/dev/sr0"), 0); },
        [](sd_bus_message* m) { ASSERT_GE(sd_bus_message_append(m, "a{oa{ss}}", 1, "/o", 1, "a", "b"), 0); },
    };
    for (const auto& shape : shapes) {
        const Message answer(shape);
        UdisksObjects objects;
        EXPECT_LT(ReadUdisksObjects(answer.get(), objects), 0);
        UdisksObject interfaces;
        // A refused read may stop partway, so each reader starts again from the beginning.
        sd_bus_message_rewind(answer.get(), true);
        EXPECT_LT(ReadUdisksInterfaces(answer.get(), interfaces), 0);
        UdisksChange change;
        sd_bus_message_rewind(answer.get(), true);
        EXPECT_LT(ReadUdisksChange(answer.get(), change), 0);
    }
}

TEST(UdisksObjects, WhatIsKeptIsBoundedWhateverTheAnswerHolds)
{
    const Message answer([](sd_bus_message* m) {
        // Built by hand instead of with OneObject, because the outer array has to stay open for
        // the many objects that follow.
        Open(m, 'a', "{oa{sa{sv}}}");
        Open(m, 'e', "oa{sa{sv}}");
        ASSERT_GE(sd_bus_message_append(m, "o", "/first"), 0);
        Open(m, 'a', "{sa{sv}}");
        Interface(m, "org.freedesktop.UDisks2.Block", [](sd_bus_message* m) {
            // One byte over the limit. The expected result is an empty text, not a shortened one,
            // since a cut path would name something else.
            ByteProperty(m, "Device", std::string(LongestUdisksText + 1, 'd'));
        });
        Interface(m, "org.freedesktop.UDisks2.Filesystem", [](sd_bus_message* m) {
            Open(m, 'e', "sv");
            ASSERT_GE(sd_bus_message_append(m, "s", "MountPoints"), 0);
            Open(m, 'v', "aay");
            Open(m, 'a', "ay");
            // Ten times the limit on list entries; exactly MostListed of them may be kept.
            for (std::size_t i = 0; i < MostListed * 10; ++i)
                ASSERT_GE(sd_bus_message_append_array(m, 'y', "/media/x", 8), 0);
            Close(m);
            Close(m);
            Close(m);
        });
        Close(m);
        Close(m);
        // Together with "/first" this sends 501 objects more than may be kept.
        for (std::size_t i = 0; i < MostUdisksObjects + 500; ++i) {
            const std::string path = "/org/freedesktop/UDisks2/block_devices/b" + std::to_string(i);
            // The two 1s are element counts: one interface in the object and one property in the
            // interface.
            ASSERT_GE(sd_bus_message_append(m, "{oa{sa{sv}}}", path.c_str(), 1, "org.freedesktop.UDisks2.Block", 1,
                                            "IdLabel", "s", "X"),
                      0);
        }
        Close(m);
    });
    UdisksObjects objects;
    // Going over a limit is no error: the read succeeds and the excess is dropped.
    ASSERT_GE(ReadUdisksObjects(answer.get(), objects), 0);
    EXPECT_EQ(objects.size(), MostUdisksObjects);
    // The first object sent must still be there, so later arrivals do not push out earlier ones.
    ASSERT_EQ(objects.count("/first"), 1u);
    const UdisksObject& first = objects.at("/first");
    ASSERT_TRUE(first.block && first.filesystem);
    EXPECT_EQ(first.block->device, "") << "longer than any path";
    EXPECT_EQ(first.filesystem->mountPoints.size(), MostListed);
}

TEST(UdisksObjects, AChangeTellsTheValuesItCarriesApartFromThoseItOnlyNames)
{
    const Message signal([](sd_bus_message* m) {
        // The body has the layout of the standard PropertiesChanged signal: interface, changed
        // values, then names sent without a value. The first 2 counts the value pairs, the second
        // the bare names.
        ASSERT_GE(sd_bus_message_append(m, "sa{sv}as", "org.freedesktop.UDisks2.Drive", 2, "MediaAvailable", "b", 1,
                                        "Vendor", "s", "X", 2, "OpticalNumAudioTracks", "Model"),
                  0);
    });
    UdisksChange change;
    ASSERT_GE(ReadUdisksChange(signal.get(), change), 0);
    EXPECT_EQ(change.interface, "org.freedesktop.UDisks2.Drive");
    // Vendor arrived with a value and Model as a bare name, yet neither is listed: both sets leave
    // out properties the reader does not use.
    EXPECT_EQ(change.names, std::set<std::string> {"MediaAvailable"});
    EXPECT_EQ(change.invalidated, std::set<std::string> {"OpticalNumAudioTracks"});
    // The values land in the part that belongs to the named interface, here the drive.
    ASSERT_TRUE(change.values.drive);
    EXPECT_TRUE(change.values.drive->mediaAvailable);
}

} // namespace
