// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateBus.h"

#include "TempDir.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Builds a throwaway message bus in one folder: socket, configuration and logs all live there. The
// constructor probes for dbusmock, writes the configuration and starts the daemon; servers then
// run as child processes given environment(), which names this bus as session and system bus
// alike. busmock.py, run through mock(), reports by its exit code whether a server came up. The
// logs are read back whole, and a log that does not exist yet reads as an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

PrivateBus::PrivateBus(const fs::path& folder) : folder_(folder)
{
    fs::create_directories(folder_);
    // A missing interpreter or module leaves ready_ false and address_ empty, so the start
    // functions return false without launching anything.
    if (!fs::exists(RIVO_TEST_PYTHON) || RunCommand(std::string(RIVO_TEST_PYTHON) + " -c 'import dbusmock' 2>/dev/null") != 0)
        return;
    const fs::path socket = folder_ / "bus";
    address_ = "unix:path=" + socket.string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the daemon reads it. The policy lets any client own any name, which the mocks need to
    // pose as system services.
    std::ofstream(folder_ / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>" << address_ << "</listen>\n"
           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    ready_ = startDaemon();
}

bool PrivateBus::startDaemon()
{
    const fs::path socket = folder_ / "bus";
    // With --nofork the daemon stays the direct child, so killing the Process kills the bus
    // itself.
    daemon_ = std::make_unique<Process>(
        std::vector<std::string> {"dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + (folder_ / "bus.conf").string()},
        folder_.string(), std::map<std::string, std::string> {}, (folder_ / "daemon.log").string());
    // started() tells only that the fork worked; the socket file shows that the daemon got as far
    // as listening.
    WaitFor([&socket] { return fs::exists(socket); });
    return daemon_->started() && fs::exists(socket);
}

void PrivateBus::stopMocks()
{
    mocks_.clear();
}

bool PrivateBus::restart()
{
    mocks_.clear();
    daemon_.reset();
    // A daemon ended by SIGKILL leaves its socket file behind. Were it kept, startDaemon() would
    // find it at once and report success before the new daemon listens.
    fs::remove(folder_ / "bus");
    return startDaemon();
}

PrivateBus::~PrivateBus()
{
    // The servers are clients of the bus, so they end before the daemon does.
    mocks_.clear();
    daemon_.reset();
}

std::map<std::string, std::string> PrivateBus::environment() const
{
    return {{"DBUS_SESSION_BUS_ADDRESS", address_}, {"DBUS_SYSTEM_BUS_ADDRESS", address_}};
}

bool PrivateBus::startMock(const std::vector<std::string>& arguments, const std::string& name, const std::string& bus)
{
    std::vector<std::string> argv = {RIVO_TEST_PYTHON, "-m", "dbusmock"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The process is kept even when the wait below fails; stopMocks(), restart() or the destructor
    // ends it.
    mocks_.push_back(std::make_unique<Process>(argv, folder_.string(), environment(),
                                               (folder_ / ("mock-" + name + ".out")).string()));
    return mock({"wait", name, bus});
}

bool PrivateBus::startNotifications(const std::string& capabilities)
{
    std::vector<std::string> arguments = {"--template", "notification_daemon", "-l", (folder_ / "notifications.log").string()};
    if (!capabilities.empty())
        arguments.insert(arguments.end(), {"-p", "{\"capabilities\": \"" + capabilities + "\"}"});
    return ready_ && startMock(arguments, "org.freedesktop.Notifications", "session");
}

std::string PrivateBus::notifications() const
{
    return ReadAll(folder_ / "notifications.log");
}

bool PrivateBus::startUdisks()
{
    // --system picks the system bus, which environment() has pointed at this daemon, so the
    // machine's real udisks2 is not touched.
    return ready_ && startMock({"--system", "-m", "-l", (folder_ / "udisks.log").string(), "org.freedesktop.UDisks2",
                                "/org/freedesktop/UDisks2", "org.freedesktop.UDisks2.Mock"},
                               "org.freedesktop.UDisks2", "system");
}

std::string PrivateBus::udisksCalls() const
{
    return ReadAll(folder_ / "udisks.log");
}

bool PrivateBus::mock(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> argv = {RIVO_TEST_PYTHON, std::string(RIVO_SOURCE_DIR) + "/tests/support/busmock.py"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const RunResult result = RunProgram(argv, folder_.string(), environment(), 40s);
    if (result.exitCode != 0)
        std::fprintf(stderr, "busmock.py failed: %s\n", result.output.c_str());
    // Cleared on failure, so that no output of an earlier call is taken for this one's.
    lastOutput_ = result.exitCode == 0 ? result.output : std::string();
    return result.exitCode == 0;
}

std::string PrivateBus::mockOutput(const std::vector<std::string>& arguments) const
{
    return mock(arguments) ? lastOutput_ : std::string();
}
