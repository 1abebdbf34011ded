// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keeper sleeps in poll() on: its signals (a signalfd), its socket, an
// inotify watch of the launch records' folder (a launch from the drive
// rewrites the drive's record), a pidfd for each process it follows, and
// one for each of its views. A launch names a session leader: when it
// ends, any process left in its session is followed next, until none is.

#include "DriveKeeper.h"

#include "DriveEntries.h"
#include "ViewChild.h"

#include "core/ShownText.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LaunchRecord.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

// Holds one drive for as long as something uses it, and puts it back afterwards. Keeper::run()
// clears what a dead keeper left, opens its three event sources, mounts the first view, points the
// drive's entry at it, writes the record and prints "ready"; loop() then serves events until
// ending_ is set, and end() undoes the steps. It all runs on one thread, so a slow step delays the
// others. The last of views_ is the disc now in the drive, and followed_ holds the processes that
// keep the drive in use.
extern char** environ;

namespace rivo {

namespace {

// Checked before a read of up to 1024 bytes, so a command can reach 8191 + 1024 = 9215 bytes
// before reading stops.
constexpr std::size_t LongestCommand = 8192;
// The processes a keeper follows at once (start-ups holding it, programs).
constexpr std::size_t MaxFollowed = 64;

// A pidfd turns readable in poll() when its process ends, and stays tied to that process even if
// the number is used again. The result is -1 when the process is already gone.
int PidFd(long pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
}

// ended() closes the pidfd when it drops the entry.
struct Followed {
    long pid = 0;
    int pidfd = -1;
    long session = 0; // followed on through its session once it ends; 0 for the process alone
};

// Holds for capitals only: there is no range check here, unlike in the drive entries' own Lower.
std::string Lower(char letter)
{
    return std::string(1, static_cast<char>(letter - 'A' + 'a'));
}

// Whether the prefix's registry already makes the letter a CD-ROM drive.
bool RegistryHasCdrom(const std::string& prefix, char letter)
{
    std::ifstream in(prefix + "/system.reg");
    std::string line;
    bool inDrives = false;
    const std::string wanted = "\"" + Lower(letter) + ":\"=\"cdrom\"";
    // The line limit bounds the time a huge file can take from the keeper's start.
    for (int lines = 0; std::getline(in, line) && lines < 1000000; ++lines) {
        if (!line.empty() && line[0] == '[')
            inDrives = line.compare(0, 25, "[Software\\\\Wine\\\\Drives]") == 0;
        else if (inDrives && line.compare(0, wanted.size(), wanted) == 0)
            return true;
    }
    return false;
}

std::string WinePrefix()
{
    const std::string dosdevices = DosdevicesFolder();
    return dosdevices.empty() ? std::string() : std::filesystem::path(dosdevices).parent_path().string();
}

// Makes the letter a CD-ROM drive in the prefix's registry, once, through
// Wine's own reg where Wine is installed and the prefix has its registry;
// not waited for.
pid_t MarkCdromDrive(char letter)
{
    // A prefix without its registry is not Wine's yet: Wine makes one at its first start.
    const std::string prefix = WinePrefix();
    struct stat st {};
    // -1 stands for no child, so that end() has nothing to reap.
    if (prefix.empty() || ::stat((prefix + "/system.reg").c_str(), &st) != 0 || RegistryHasCdrom(prefix, letter))
        return -1;
    std::string wine;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size() && wine.empty();) {
        // With "/usr/bin:/bin" the first folder ends at 8 and the second at 13, the string's size,
        // which makes start 14 and ends the loop. An empty folder between two colons is skipped.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/wine";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            wine = candidate;
        start = end + 1;
    }
    if (wine.empty())
        return -1;
    std::vector<std::string> words {wine, "reg", "add", "HKLM\\Software\\Wine\\Drives", "/v", Lower(letter) + ":",
                                    "/t", "REG_SZ", "/d", "cdrom", "/f"};
    // The pointers lead into the strings of words, which must not change or go away before
    // posix_spawn has returned.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // run() still has its first stdout and stderr at this point; without these actions the child
    // would hold them open after the keeper has let go of them.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The keeper's signals come through its signalfd: the child gets them as usual.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // openSignals() ignores SIGPIPE, and an ignored signal stays ignored across exec unless it is
    // reset here.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    pid_t pid = -1;
    // posix_spawn returns an error number rather than setting errno, and may leave pid undefined
    // when it fails.
    if (posix_spawn(&pid, wine.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

class Keeper {
public:
    explicit Keeper(const KeeperStart& start)
        : start_(start), folder_(LaunchRecordFolder()), dosdevices_(DosdevicesFolder())
    {
    }

    // Returns the exit status: 0 once a drive was served and given back, else what fail() returns.
    // It is meant to run once for a Keeper.
    int run()
    {
        // A start-up's drive without Wine is the view alone, for native
        // programs; a disc put in a drive needs the drive's entries.
        if (const std::string problem = MissingPrefixProblem(); !problem.empty()) {
            if (start_.holder <= 0)
                return fail(problem);
            entries_ = false;
        }
        if (folder_.empty())
            return fail("There is no folder for Rivo's runtime files: XDG_RUNTIME_DIR is not set.", ViewUnavailable);
        // A keeper of this drive killed before left its entries and views behind.
        if (entries_)
            GiveBackDrive(dosdevices_, start_.letter, ViewPrefix(folder_, start_.letter));
        // Cleared after the entries are given back, so that x: does not name a view that is being
        // cleared.
        ClearStaleViews(folder_, start_.letter);
        // The chain stops at the first step that fails, so errno still tells of that one.
        if (!openSignals() || !openSocket() || !openRecordWatch())
            return fail(std::string("The drive's keeper could not start: ") + std::strerror(errno) + ".", ViewUnavailable);

        // A device needs no view: views_ stays empty and the entries are left alone, which insert,
        // hold and the record allow for.
        if (start_.device) {
            entries_ = false;
        } else {
            StartedView started = StartView(start_.viewProgram, start_.image, nextMountPoint());
            if (!started.view)
                return fail(started.error, started.unavailable ? ViewUnavailable : 1);
            views_.push_back(*started.view);
            if (const Result taken = entries_ ? TakeDrive(dosdevices_, start_.letter, views_.back().mountPoint) : Result::success();
                !taken.ok()) {
                // TakeDrive may have set an entry aside before it failed, so the drive is given
                // back here too, before its view ends.
                GiveBackDrive(dosdevices_, start_.letter, ViewPrefix(folder_, start_.letter));
                EndView(views_.back());
                return fail(taken.error);
            }
        }
        writeRecord(start_.image);
        if (entries_)
            registry_ = MarkCdromDrive(start_.letter);
        if (start_.holder > 0)
            follow(start_.holder, false);
        // A launch recorded before the watch was opened raises no event, so the record is read
        // once here.
        followLaunch();
        std::fputs("ready\n", stdout);
        // Text to a pipe or file waits in stdio's buffer; it must be out before the descriptor is
        // pointed at /dev/null.
        std::fflush(stdout);
        // Lets go of the starter's output, so that one reading it to its end is not kept waiting
        // while the drive is held.
        if (const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC); none >= 0) {
            ::dup2(none, STDOUT_FILENO);
            ::dup2(none, STDERR_FILENO);
            ::close(none);
        }
        loop();
        end();
        return 0;
    }

private:
    int fail(const std::string& message, int status = 1)
    {
        std::fprintf(stderr, "rivo-keep: %s\n", ShownText(message).c_str());
        // The path is removed only once openSocket() got a socket; a failure before that leaves
        // whatever is there.
        if (socket_ >= 0)
            ::unlink(KeeperSocketPath(folder_, start_.letter).c_str());
        return status;
    }

    // The signals must be blocked to arrive through the signalfd; unblocked, they would end the
    // process before end() gives the drive back. SIGPIPE is ignored so that writing to a client
    // that hung up is just a failed write.
    bool openSignals()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGHUP);
        if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0)
            return false;
        ::signal(SIGPIPE, SIG_IGN);
        // loop() reads until nothing is left, which would hang without SFD_NONBLOCK.
        signals_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
        return signals_ >= 0;
    }

    bool openSocket()
    {
        const std::string path = KeeperSocketPath(folder_, start_.letter);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The path needs room for its closing null: Linux has 108 bytes there, so 107 characters
        // fit and 108 do not.
        if (path.size() >= sizeof address.sun_path) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket_ < 0)
            return false;
        // Started under the keepers' lock: a socket there is a dead keeper's.
        ::unlink(path.c_str());
        return ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 8) == 0;
    }

    bool openRecordWatch()
    {
        records_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        // The folder is watched, not the record: a record replaced by a rename is a new file,
        // which a watch on the old one would miss.
        return records_ >= 0 && inotify_add_watch(records_, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0;
    }

    // The third view of keeper 812 for drive D ends in "view-D-812-3". The counter moves on even
    // when the view then fails to start, so a name is not used twice, and the prefix is how
    // GiveBackDrive knows a view's link.
    std::string nextMountPoint()
    {
        return ViewPrefix(folder_, start_.letter) + std::to_string(getpid()) + "-" + std::to_string(++views_made_);
    }

    void writeRecord(const std::string& image)
    {
        // Starts from the record that is there, so what it says of a launch outlives a change of
        // disc. Call it after views_ has changed, as the view is taken from its last entry.
        LaunchRecord record = ReadLaunchRecord(start_.letter).value_or(LaunchRecord {start_.letter, 0, 0, {}, {}, {}, 0, 0, {}});
        if (record.session > 0 && !StillRuns(record))
            record.session = 0;
        record.medium = image;
        record.keeper = getpid();
        // The start time goes with the pid because a pid can later belong to another process.
        record.keeperStarted = ProcessStartTime(getpid());
        record.view = views_.empty() ? std::string() : views_.back().mountPoint;
        WriteLaunchRecord(record);
    }

    void clearRecord()
    {
        std::optional<LaunchRecord> record = ReadLaunchRecord(start_.letter);
        // Another keeper may have written the record since; then it is not this one's to clear.
        if (!record || record->keeper != getpid())
            return;
        record->keeper = 0;
        record->keeperStarted = 0;
        record->view.clear();
        if (!StillRuns(*record))
            record->session = 0;
        WriteLaunchRecord(*record);
    }

    bool following(long pid) const
    {
        return std::any_of(followed_.begin(), followed_.end(), [pid](const Followed& f) { return f.pid == pid; });
    }

    // Does nothing for a process already followed, one that has ended, or when the list is full.
    // With `session` set, the session is looked up now, while the process can still be asked.
    void follow(long pid, bool session)
    {
        if (pid <= 0 || following(pid) || followed_.size() >= MaxFollowed)
            return;
        const int fd = PidFd(pid);
        if (fd >= 0)
            followed_.push_back({pid, fd, session ? SessionOf(pid) : 0});
    }

    // The program the drive's record says was launched from it, while it runs.
    void followLaunch()
    {
        const std::optional<LaunchRecord> record = ReadLaunchRecord(start_.letter);
        if (record && record->session > 0 && !following(record->session) && StillRuns(*record)) {
            // A start time of 0 is taken to mean the leader has ended; a process left in its
            // session then stands in for it.
            if (ProcessStartTime(record->session) != 0)
                follow(record->session, true);
            else if (const long member = ProcessOfSession(record->session))
                followed_.push_back({member, PidFd(member), record->session});
        }
    }

    // A followed process has ended: its session's next process is followed.
    void ended(std::size_t at)
    {
        // A copy, since the erase below would leave a reference pointing at another entry or none.
        const Followed gone = followed_[at];
        ::close(gone.pidfd);
        followed_.erase(followed_.begin() + static_cast<std::ptrdiff_t>(at));
        // The process found may end before its pidfd is opened, so the search is repeated, up to
        // 100 times. A session of 0 skips it, and nothing takes the place of a process followed
        // alone.
        for (int tries = 0; gone.session > 0 && tries < 100; ++tries) {
            const long next = ProcessOfSession(gone.session);
            if (next <= 0)
                break;
            const int fd = PidFd(next);
            if (fd >= 0) {
                followed_.push_back({next, fd, gone.session});
                break;
            }
        }
    }

    void loop()
    {
        while (!ending_) {
            // Slots 0 to 2 are fixed, followed processes start at 3 and views come after them:
            // with two followed and one view, they are 3, 4 and 5.
            std::vector<pollfd> fds {{signals_, POLLIN, 0}, {socket_, POLLIN, 0}, {records_, POLLIN, 0}};
            for (const Followed& f : followed_)
                fds.push_back({f.pidfd, POLLIN, 0});
            for (const ViewChild& view : views_)
                fds.push_back({view.pidfd, POLLIN, 0});
            // What is added while the answers below are given comes after these.
            const std::size_t followedCount = followed_.size();
            const std::size_t viewCount = views_.size();
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                // Leaving the loop still leads run() to end(), so the drive is given back.
                return;
            }
            if (fds[0].revents) {
                signalfd_siginfo info {};
                while (::read(signals_, &info, sizeof info) == sizeof info)
                    ending_ = true;
            }
            if (fds[2].revents) {
                char events[4096];
                // The events' contents do not matter, as the record is read again; they are
                // drained so that poll() can sleep.
                while (::read(records_, events, sizeof events) > 0) {
                }
                followLaunch();
            }
            if (fds[1].revents)
                answer();
            // Views and followed processes that ended, last first.
            for (std::size_t i = viewCount; i-- > 0;) {
                // Going from the last to the first, an erase moves only entries already looked at.
                if (fds[3 + followedCount + i].revents) {
                    // Compared with the size now, not viewCount: if an insert in this round made
                    // one view into two, the old one at 0 is not the current one, and its end does
                    // not end the drive.
                    const bool current = i + 1 == views_.size();
                    ReapView(views_[i]);
                    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(i));
                    if (current)
                        ending_ = true; // the disc's view is gone: the drive holds nothing
                }
            }
            for (std::size_t i = followedCount; i-- > 0;)
                if (fds[3 + i].revents)
                    ended(i);
            // The record is read once more before giving up, for a launch written after the last
            // look.
            if (followed_.empty() && !start_.untilEjected) {
                followLaunch();
                if (followed_.empty())
                    ending_ = true;
            }
        }
    }

    // One command from a process of the same user, answered on its connection.
    void answer()
    {
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        ucred peer {};
        socklen_t length = sizeof peer;
        // The accepted connection blocks, and nothing else is served meanwhile; a client that
        // sends nothing is dropped after two seconds.
        timeval limit {2, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string command;
        // Nothing is read from another user's process: its command stays empty and it gets the
        // error reply.
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid()) {
            char buffer[1024];
            while (command.find('\n') == std::string::npos && command.size() < LongestCommand) {
                const ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                command.append(buffer, static_cast<std::size_t>(got));
            }
        }
        std::string reply = "error The drive's keeper did not understand the command.\n";
        if (const std::size_t end = command.find('\n'); end != std::string::npos) {
            // What follows the first newline is dropped: a connection carries one command.
            command.resize(end);
            reply = handle(command) + "\n";
        }
        const ssize_t written = ::write(connection, reply.data(), reply.size());
        (void)written;
        ::close(connection);
    }

    // Gives the reply without its newline, which answer() adds.
    std::string handle(const std::string& command)
    {
        if (command.compare(0, 5, "hold ") == 0) {
            char* end = nullptr;
            const long pid = std::strtol(command.c_str() + 5, &end, 10);
            if (end && *end == '\0' && pid > 0)
                follow(pid, false);
            return views_.empty() ? std::string("ok") : "ok " + views_.back().mountPoint;
        }
        if (command == "eject") {
            // The reply goes out first and end() runs after this round, so "ok" means the eject
            // was accepted, not that the drive is already back.
            ending_ = true;
            return "ok";
        }
        if (command.compare(0, 7, "insert ") == 0)
            return start_.device ? "error The drive holds a disc of its own." : insert(command.substr(7));
        return "error The drive's keeper did not understand the command.";
    }

    // The new disc's view is mounted first; x: is switched to it in one
    // rename, with the drive's change file written before and removed
    // after; the old view is released once x: no longer names it.
    std::string insert(const std::string& image)
    {
        StartedView started = StartView(start_.viewProgram, image, nextMountPoint());
        // Nothing of the old disc has been touched yet, so it stays in the drive.
        if (!started.view)
            return "error " + started.error;
        const std::string change = folder_ + "/change-" + std::string(1, start_.letter);
        {
            // The block closes the stream, which writes the text out before x: is switched.
            std::ofstream out(change, std::ios::trunc);
            out << "insert " << image << "\nview " << started.view->mountPoint << "\n";
        }
        if (const Result switched = entries_ ? SwitchDrive(dosdevices_, start_.letter, started.view->mountPoint) : Result::success();
            !switched.ok()) {
            EndView(*started.view);
            ::unlink(change.c_str());
            return "error " + switched.error;
        }
        // Must come before writeRecord(), which records the last view's mount point.
        views_.push_back(*started.view);
        writeRecord(image);
        ::unlink(change.c_str());
        // The disc before is second from the end; there is one, as a device's drive refuses
        // insert. Its entry stays in views_ until loop() sees its process end and reaps it.
        ReleaseView(views_[views_.size() - 2]);
        return "ok " + views_.back().mountPoint;
    }

    void end()
    {
        // No command is taken from now on: one that comes waits for the end.
        ::close(socket_);
        socket_ = -1;
        ::unlink(KeeperSocketPath(folder_, start_.letter).c_str());
        // The entries go back before the views end, so x: does not point at a view that is gone.
        if (entries_)
            GiveBackDrive(dosdevices_, start_.letter, ViewPrefix(folder_, start_.letter));
        clearRecord();
        for (ViewChild& view : views_)
            EndView(view);
        // Called last, when the entries, the record and the views are done with.
        if (start_.release)
            start_.release();
        // Reaps the registry child if it has ended; one still running is not waited for.
        if (registry_ > 0)
            ::waitpid(registry_, nullptr, WNOHANG);
    }

    const KeeperStart start_;
    const std::string folder_;
    const std::string dosdevices_;
    int signals_ = -1;
    int socket_ = -1;
    int records_ = -1;
    std::vector<Followed> followed_;
    // In the order they were started; those before the last were released and are waiting to be
    // reaped.
    std::vector<ViewChild> views_;
    int views_made_ = 0;
    bool ending_ = false;
    bool entries_ = true; // the drive's dosdevices entries are the keeper's to change
    pid_t registry_ = -1;
};

} // namespace

std::string KeeperSocketPath(const std::string& folder, char letter)
{
    return folder + "/keeper-" + std::string(1, letter);
}

// The closing "-" sets the letter off from the pid that follows. Mount points are made from this
// prefix and recognised by it, so a change would keep a new keeper from finding what an older one
// left.
std::string ViewPrefix(const std::string& folder, char letter)
{
    return folder + "/view-" + std::string(1, letter) + "-";
}

// Gives the sentence for the first thing found missing, from the outside in: the setting, the
// prefix, then its dosdevices folder; "" when all are there.
std::string MissingPrefixProblem()
{
    const char* prefix = std::getenv("WINEPREFIX");
    const std::string dosdevices = DosdevicesFolder();
    if (dosdevices.empty())
        return "There is no drive table: neither WINEPREFIX nor HOME is set. Set HOME, or WINEPREFIX to your Wine "
               "prefix, and try again.";
    const std::string folder = std::filesystem::path(dosdevices).parent_path().string();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "Wine has no prefix at " + std::string(prefix && *prefix ? folder : "~/.wine") +
               " yet: run winecfg once, then try again.";
    if (::stat(dosdevices.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "There is no drive table at " + dosdevices + ". Run winecfg once to make Wine's dosdevices folder "
               "there, or set WINEPREFIX to the Wine prefix that has one.";
    return "";
}

// Returns only when the drive was given back or could not be started. The signal changes made on
// the way are not undone, so the calling process should have nothing else to serve.
int RunDriveKeeper(const KeeperStart& start)
{
    Keeper keeper(start);
    return keeper.run();
}

} // namespace rivo
