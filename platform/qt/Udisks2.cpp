// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Udisks2.h"

#include "base/Sentence.h"
#include "platform/linux/MountTable.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

// These stand outside the namespaces, as Qt requires, and ahead of the code that puts the types
// into a QVariant or registers them.
Q_DECLARE_METATYPE(rivo::Udisks2::InterfaceProperties)
Q_DECLARE_METATYPE(rivo::Udisks2::ManagedObjects)

namespace rivo {

namespace Udisks2 {

namespace {

// The limit for one blocking call, not for a whole operation: the calling thread stands still for
// up to this long at each call, and an operation such as ReleaseImage() makes several.
constexpr int AnswerWithinMs = 3000;

// Callers test the result for emptiness to tell success from failure, so an error that carries no
// message gives its name instead. An empty result says only that the reply is no error; its
// arguments still have to be checked.
QString ErrorOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return {};
}

// Lets one search serve devices and images alike: a device matches by either of its device names,
// an image by the file behind its loop device. The empty checks matter because a missing property
// reads as an empty string, as BackingFile does for a block that is no loop device.
bool NamesSource(const QVariantMap& block, const QVariantMap& loop, const std::string& source)
{
    for (const char* key : {"Device", "PreferredDevice"}) {
        const std::string device = ByteString(block.value(key));
        if (!device.empty() && SameFile(device, source))
            return true;
    }
    const std::string backing = ByteString(loop.value("BackingFile"));
    return !backing.empty() && SameFile(backing, source);
}

// Waits for one object's Filesystem interface: udisks2 adds it once the
// device's file system has been probed, announced by InterfacesAdded on the
// object manager or by a change of the object's properties.
class FilesystemWait : public QObject {
    Q_OBJECT
public:
    FilesystemWait(const QDBusConnection& bus, const QDBusObjectPath& block) : bus_(bus), block_(block)
    {
        // Connected before the first look, so nothing that comes between is missed.
        bus_.connect(Service, Root, "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", this,
                     SLOT(interfacesAdded(QDBusMessage)));
        bus_.connect(Service, block_.path(), "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                     SLOT(propertiesChanged(QDBusMessage)));
    }
    ~FilesystemWait() override
    {
        // The arguments must equal those given to connect(), or the match is not found and stays
        // in place.
        bus_.disconnect(Service, Root, "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", this,
                        SLOT(interfacesAdded(QDBusMessage)));
        bus_.disconnect(Service, block_.path(), "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                        SLOT(propertiesChanged(QDBusMessage)));
    }

    // True when the file system is there already or turns up in time. The loop's exit code carries
    // the answer: 0 from the slots, 1 from the timer. The timer starts after the first look, so
    // with 5000 ms and a first call that takes 1000 ms the wait lasts about 6000 ms.
    bool wait(int withinMs)
    {
        if (hasFilesystem())
            return true;
        // With loop_ as its context, the timer's call is dropped once this object is gone, so a
        // wait that ended early is not touched afterwards.
        QTimer::singleShot(withinMs, &loop_, [this] { loop_.exit(1); });
        return loop_.exec() == 0;
    }

private slots:
    // The signal comes from the object manager for any object, so the path is compared first. Its
    // second argument maps the added interfaces to their properties.
    void interfacesAdded(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>() != block_)
            return;
        const InterfaceProperties added = qdbus_cast<InterfaceProperties>(arguments.at(1));
        if (added.contains(FilesystemInterface))
            loop_.exit(0);
    }
    // The signal's content is not read: the object is listed afresh, and the wait ends only if the
    // interface is really there.
    void propertiesChanged(const QDBusMessage&)
    {
        if (hasFilesystem())
            loop_.exit(0);
    }

private:
    // Fetches the whole object list for one object. A failed call gives an empty list and so reads
    // as no file system yet, which lets the wait go on.
    [[nodiscard]] bool hasFilesystem() const
    {
        const Objects listed = List(bus_);
        return listed.objects.value(block_).contains(FilesystemInterface);
    }

    QDBusConnection bus_;
    QDBusObjectPath block_;
    QEventLoop loop_;
};

} // namespace

void RegisterTypes()
{
    qDBusRegisterMetaType<InterfaceProperties>();
    qDBusRegisterMetaType<ManagedObjects>();
}

// Every connection handed out here has the D-Bus types registered first; registering them again
// does no harm.
QDBusConnection SystemBus()
{
    RegisterTypes();
    return QDBusConnection::systemBus();
}

// Either the objects or the error is filled in, so an empty error means the list is valid, even if
// it holds nothing.
Objects List(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return {{}, QStringLiteral("there is no system bus")};
    const QDBusMessage call = QDBusMessage::createMethodCall(Service, Root, "org.freedesktop.DBus.ObjectManager",
                                                             "GetManagedObjects");
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    if (const QString error = ErrorOf(reply); !error.isEmpty())
        return {{}, error};
    if (reply.arguments().isEmpty())
        return {{}, QStringLiteral("udisks2 gave no answer")};
    return {qdbus_cast<ManagedObjects>(reply.arguments().first()), {}};
}

// udisks2 sends paths as byte arrays with a closing zero byte: the 9 bytes of "/dev/sr0" and its
// zero become 8 characters. Without the trimming, comparisons and file calls would get a name with
// a zero inside it.
std::string ByteString(const QVariant& value)
{
    QByteArray bytes = value.toByteArray();
    // A value nested in a D-Bus reply can still be in its wire form, which toByteArray() cannot
    // read.
    if (value.canConvert<QDBusArgument>())
        bytes = qdbus_cast<QByteArray>(value.value<QDBusArgument>());
    while (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    return bytes.toStdString();
}

// An empty result covers both a file system that is not mounted and a map without the property.
std::vector<std::string> MountPoints(const QVariantMap& filesystem)
{
    const QVariant value = filesystem.value("MountPoints");
    QList<QByteArray> points;
    if (value.canConvert<QDBusArgument>())
        points = qdbus_cast<QList<QByteArray>>(value.value<QDBusArgument>());
    else
        points = value.value<QList<QByteArray>>();
    std::vector<std::string> result;
    for (const QByteArray& point : points) {
        const std::string text = ByteString(point);
        if (!text.empty())
            result.push_back(text);
    }
    return result;
}

// Finds the object for a device node or an image file. Only objects with the Block interface are
// compared; one without a Loop interface passes an empty map on, which cannot match an image.
std::optional<QDBusObjectPath> BlockOf(const ManagedObjects& objects, const std::string& source)
{
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it.value().contains(BlockInterface) &&
            NamesSource(it.value().value(BlockInterface), it.value().value(LoopInterface), source))
            return it.key();
    }
    return std::nullopt;
}

// A drive can have several blocks, for instance a disk and its partitions. The caller must pass a
// real drive: udisks2 gives "/" to blocks that belong to none, so that path would gather unrelated
// devices.
std::vector<QDBusObjectPath> BlocksOfDrive(const ManagedObjects& objects, const QDBusObjectPath& drive)
{
    std::vector<QDBusObjectPath> blocks;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (!it.value().contains(BlockInterface))
            continue;
        if (it.value().value(BlockInterface).value("Drive").value<QDBusObjectPath>() == drive)
            blocks.push_back(it.key());
    }
    return blocks;
}

// Gives the object path of the new loop device, not its device node. The image is passed as an
// open descriptor, so udisks2 needs no path to it, and the device is set up read-only to match the
// way the file is opened.
Answer LoopSetup(const QDBusConnection& bus, const std::string& image)
{
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{}, QStringLiteral("the image cannot be opened")};
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Root + "/Manager", "org.freedesktop.UDisks2.Manager",
                                                       "LoopSetup");
    // QDBusUnixFileDescriptor holds a duplicate of the descriptor, so this function still has to
    // close its own, and does so before any of the returns below.
    call << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << QVariantMap {{"read-only", true}};
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    ::close(fd);
    if (const QString error = ErrorOf(reply); !error.isEmpty())
        return {{}, error};
    if (reply.arguments().isEmpty())
        return {{}, QStringLiteral("udisks2 gave no loop device")};
    const QString loop = reply.arguments().first().value<QDBusObjectPath>().path();
    if (loop.isEmpty())
        return {{}, QStringLiteral("udisks2 gave no loop device")};
    return {loop, {}};
}

// Runs a nested event loop, so the thread's other timers and signals are handled during the wait.
// A caller must be ready for its own handlers to run before this returns.
bool WaitForFilesystem(const QDBusConnection& bus, const QDBusObjectPath& block, int withinMs)
{
    FilesystemWait wait(bus, block);
    return wait.wait(withinMs);
}

Answer Mount(const QDBusConnection& bus, const QDBusObjectPath& block)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, block.path(), FilesystemInterface, "Mount");
    call << QVariantMap {};
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    if (const QString error = ErrorOf(reply); !error.isEmpty())
        return {{}, error};
    // value(0) on an empty argument list gives an invalid QVariant and so an empty string, which
    // the next check turns into an error.
    const QString point = reply.arguments().value(0).toString();
    if (point.isEmpty())
        return {{}, QStringLiteral("udisks2 gave no mount point")};
    return {point, {}};
}

// Asks that the loop device be freed when its last user closes it, so that an unmount is enough to
// get rid of it.
bool SetAutoclear(const QDBusConnection& bus, const QDBusObjectPath& loop)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, loop.path(), LoopInterface, "SetAutoclear");
    call << true << QVariantMap {};
    return ErrorOf(bus.call(call, QDBus::Block, AnswerWithinMs)).isEmpty();
}

bool DeleteLoop(const QDBusConnection& bus, const QDBusObjectPath& loop)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, loop.path(), LoopInterface, "Delete");
    call << QVariantMap {};
    return ErrorOf(bus.call(call, QDBus::Block, AnswerWithinMs)).isEmpty();
}

namespace {

// Longer than a single call may take, since a new loop device has to be probed before its file
// system is announced.
constexpr int FilesystemWithinMs = 5000;

MountOutcome Failed(const QString& error)
{
    return {MountOutcome::State::Failed, {}, error.toStdString()};
}

// Mounts a block udisks2 lists with a file system, or uses its mount point.
MountOutcome MountListed(const QDBusConnection& bus, const QDBusObjectPath& block, const InterfaceProperties& listed)
{
    const std::vector<std::string> points = MountPoints(listed.value(FilesystemInterface));
    // An existing mount is used as it stands, because asking udisks2 to mount it again would give
    // an error. With several mount points the first one is taken.
    if (!points.empty())
        return {MountOutcome::State::Mounted, points.front(), {}};
    const Answer mounted = Mount(bus, block);
    if (!mounted.error.isEmpty())
        return Failed(mounted.error);
    return {MountOutcome::State::Mounted, mounted.value.toStdString(), {}};
}

// On failure the reason is put in none, which the caller returns as it is. NoService keeps a
// missing bus or service apart from a mount that failed.
std::optional<Objects> ListedOrNone(const QDBusConnection& bus, MountOutcome& none)
{
    Objects listed = List(bus);
    if (listed.error.isEmpty())
        return listed;
    none = {MountOutcome::State::NoService, {}, listed.error.toStdString()};
    return std::nullopt;
}

} // namespace

// A known device without a file system is an outcome of its own, with no error text, so callers
// can tell it from a failure.
MountOutcome MountDevice(const QDBusConnection& bus, const std::string& device)
{
    MountOutcome none;
    const std::optional<Objects> listed = ListedOrNone(bus, none);
    if (!listed)
        return none;
    const std::optional<QDBusObjectPath> block = BlockOf(listed->objects, device);
    if (!block)
        return Failed(QString::fromStdString(Sentence("udisks2 does not know " + device)));
    const InterfaceProperties& interfaces = listed->objects.value(*block);
    if (!interfaces.contains(FilesystemInterface))
        return {MountOutcome::State::NoFileSystem, {}, {}};
    return MountListed(bus, *block, interfaces);
}

// Three cases: a loop device with a file system is used directly, one without is waited for, and
// with none a new one is set up. setUpHere is true only in the last case, and only then may this
// function delete the device or change its autoclear setting.
MountOutcome MountImage(const QDBusConnection& bus, const std::string& image)
{
    MountOutcome none;
    const std::optional<Objects> listed = ListedOrNone(bus, none);
    if (!listed)
        return none;
    // The loop device an earlier run (or the file manager) set up over this image.
    bool setUpHere = false;
    // Looking for an existing loop device first keeps a second mount of the same image from
    // setting up another device over it.
    std::optional<QDBusObjectPath> loop = BlockOf(listed->objects, image);
    if (loop && listed->objects.value(*loop).contains(FilesystemInterface))
        return MountListed(bus, *loop, listed->objects.value(*loop));
    if (!loop) {
        const Answer made = LoopSetup(bus, image);
        if (!made.error.isEmpty())
            return Failed(made.error);
        loop = QDBusObjectPath(made.value);
        setUpHere = true;
    }
    // A loop device set up for a mount that then fails is not left behind.
    const auto failedHere = [&](const QString& error) {
        if (setUpHere)
            DeleteLoop(bus, *loop);
        return Failed(error);
    };
    if (!WaitForFilesystem(bus, *loop, FilesystemWithinMs))
        return failedHere(QStringLiteral("udisks2 found no file system on its loop device"));
    const Answer mounted = Mount(bus, *loop);
    if (!mounted.error.isEmpty())
        return failedHere(mounted.error);
    // Set only now: before the mount, the kernel would detach the device at
    // the probe's last close. A udisks2 that refuses still leaves it mounted.
    if (setUpHere)
        SetAutoclear(bus, *loop);
    return {MountOutcome::State::Mounted, mounted.value.toStdString(), {}};
}

} // namespace Udisks2

namespace Udisks2 {

namespace {

// The name alone is not enough: a busy target can also come back under a general error name with
// only the message saying so.
bool IsBusy(const QDBusMessage& reply)
{
    return reply.errorName() == "org.freedesktop.UDisks2.Error.DeviceBusy" ||
           reply.errorMessage().contains("busy", Qt::CaseInsensitive);
}

// Unmounts every mount of a block's file system.
Released UnmountBlock(const QDBusConnection& bus, const ManagedObjects& objects, const QDBusObjectPath& block)
{
    // Nothing to unmount counts as success, with mountPoint left empty. When there was a mount,
    // mountPoint is filled in before the call, so a refusal also says which place is held.
    Released released;
    const InterfaceProperties interfaces = objects.value(block);
    if (!interfaces.contains(FilesystemInterface)) {
        released.ok = true;
        return released;
    }
    const std::vector<std::string> points = MountPoints(interfaces.value(FilesystemInterface));
    if (points.empty()) {
        released.ok = true;
        return released;
    }
    released.mountPoint = points.front();
    QDBusMessage call = QDBusMessage::createMethodCall(Service, block.path(), FilesystemInterface, "Unmount");
    call << QVariantMap {};
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    if (const QString error = ErrorOf(reply); !error.isEmpty()) {
        released.busy = IsBusy(reply);
        released.error = error.toStdString();
        return released;
    }
    released.ok = true;
    return released;
}

} // namespace

// An image without a loop device has nothing to release and gives ok. Otherwise the unmount comes
// first, and if it fails the loop device is left alone, so a busy image can be tried again later.
Released ReleaseImage(const QDBusConnection& bus, const std::string& image)
{
    const Objects listed = List(bus);
    if (!listed.error.isEmpty())
        return {false, false, {}, listed.error.toStdString()};
    const std::optional<QDBusObjectPath> block = BlockOf(listed.objects, image);
    if (!block || !listed.objects.value(*block).contains(LoopInterface))
        return {true, false, {}, {}};
    Released released = UnmountBlock(bus, listed.objects, *block);
    if (!released.ok)
        return released;
    // A loop device set to clear itself has gone with the unmount; any other is deleted.
    const Objects after = List(bus);
    // The first list is out of date once the unmount is done, so the device is looked up again in
    // a new one.
    const std::optional<QDBusObjectPath> left = after.error.isEmpty() ? BlockOf(after.objects, image) : std::nullopt;
    if (left && !DeleteLoop(bus, *left))
        return {false, false, released.mountPoint, "udisks2 does not free the loop device of " + image};
    return released;
}

// Unmounts first and ejects only if that worked. The block is merely what is mounted; the Eject
// call belongs to the drive object its Drive property points to.
Released EjectDevice(const QDBusConnection& bus, const std::string& device)
{
    const Objects listed = List(bus);
    if (!listed.error.isEmpty())
        return {false, false, {}, listed.error.toStdString()};
    const std::optional<QDBusObjectPath> block = BlockOf(listed.objects, device);
    if (!block)
        return {false, false, {}, "udisks2 does not know " + device};
    Released released = UnmountBlock(bus, listed.objects, *block);
    if (!released.ok)
        return released;
    const QDBusObjectPath drive =
        listed.objects.value(*block).value(BlockInterface).value("Drive").value<QDBusObjectPath>();
    // Empty when the property is missing, "/" when udisks2 knows of no drive, as for a loop
    // device. By now the unmount is done, so mountPoint is returned with the failure.
    if (drive.path().isEmpty() || drive.path() == "/")
        return {false, false, released.mountPoint, device + " is in no drive that udisks2 can eject"};
    QDBusMessage eject = QDBusMessage::createMethodCall(Service, drive.path(), DriveInterface, "Eject");
    eject << QVariantMap {};
    const QDBusMessage reply = bus.call(eject, QDBus::Block, AnswerWithinMs);
    if (const QString error = ErrorOf(reply); !error.isEmpty())
        return {false, IsBusy(reply), released.mountPoint, error.toStdString()};
    return released;
}

} // namespace Udisks2

} // namespace rivo

#include "Udisks2.moc"
