// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusSocketWait.h"

#include "base/AsciiText.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace rivo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The system's own bus, as the D-Bus library falls back to it.
constexpr const char* SystemBusDefault = "unix:path=/run/dbus/system_bus_socket";
// A socket there whose bus does not answer yet is asked again after these.
constexpr auto FirstRetry = 100ms;
constexpr int MostRetries = 6;   // the last after 3.2 s, 6.3 s in all

// A D-Bus address value with its %xx escapes undone; "" when one is broken.
std::string Unescaped(const std::string& value)
{
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            plain += value[i];
            continue;
        }
        if (i + 2 >= value.size())
            return {};
        const int high = HexDigitValue(value[i + 1]);
        const int low = HexDigitValue(value[i + 2]);
        if (high < 0 || low < 0)
            return {};
        // "%2F" gives 2 * 16 + 15 = 47, the slash.
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return plain;
}

// Starts with `from` itself and climbs: with /run/dbus missing but /run there, it gives /run. The
// root is its own parent, so without the break the climb would not end.
std::string NearestFolder(const fs::path& from)
{
    std::error_code ec;
    for (fs::path folder = from; !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_directory(folder, ec))
            return folder.string();
        if (folder == folder.parent_path())
            break;
    }
    return {};
}

} // namespace

// For "tcp:host=a;unix:path=/run/b" the first entry is passed over and the second gives /run/b. A
// search that finds no further separator is cut to the text's length, so the last piece ends there
// and the next start lies past the end, which stops the loop.
std::string BusSocketPath(const std::string& address)
{
    std::size_t start = 0;
    while (start <= address.size()) {
        const std::size_t end = std::min(address.find(';', start), address.size());
        const std::string entry = address.substr(start, end - start);
        if (entry.rfind("unix:", 0) == 0) {
            std::size_t key = 5;
            while (key < entry.size()) {
                const std::size_t next = std::min(entry.find(',', key), entry.size());
                const std::string pair = entry.substr(key, next - key);
                if (pair.rfind("path=", 0) == 0) {
                    const std::string path = Unescaped(pair.substr(5));
                    if (!path.empty() && path.front() == '/')
                        return path;
                }
                key = next + 1;
            }
        }
        start = end + 1;
    }
    return {};
}

std::string SystemBusSocketPath()
{
    // An empty variable counts as unset, but one that is set and names no unix path gives "", not
    // the default.
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return BusSocketPath(address && *address ? address : SystemBusDefault);
}

BusSocketWait::BusSocketWait(sd_event* events, std::string socket, std::function<bool()> connect)
    : events_(events), socket_(std::move(socket)), connect_(std::move(connect)), retry_(events, [this] { tryConnect(); })
{
    watchFolder();
    // Made between the first look and the watch: asked at once.
    changed();
}

void BusSocketWait::watchFolder()
{
    const std::string folder = NearestFolder(fs::path(socket_).parent_path());
    // A socket path with no existing folder above it, such as "", ends here with nothing watched.
    if (folder.empty()) {
        watched_.reset();
        watchedFolder_.clear();
        return;
    }
    if (folder == watchedFolder_ && watched_ && watched_->watching())
        return;
    watchedFolder_ = folder;
    watched_ = std::make_unique<FolderWatch>(events_, folder, [this] { changed(); });
}

void BusSocketWait::changed()
{
    if (done_)
        return;
    // The watch comes before the look: a socket made after the look still raises a change, while
    // the other order could miss one made in between. This also moves the watch down as missing
    // folders appear.
    watchFolder();
    struct stat st {};
    if (::stat(socket_.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return;
    // Each change that finds the socket there starts the retries afresh from 100 ms.
    attempts_ = 0;
    retry_.stop();
    tryConnect();
}

void BusSocketWait::tryConnect()
{
    if (done_)
        return;
    if (connect_()) {
        done_ = true;
        retry_.stop();
        watched_.reset();
        return;
    }
    // The shift gives waits of 100, 200, 400, 800, 1600 and 3200 ms. After the sixth retry no
    // timer is set, and only a change in the watched folder leads to another try.
    if (attempts_ < MostRetries) {
        retry_.start(FirstRetry * (1 << attempts_));
        ++attempts_;
    }
}

} // namespace rivo
