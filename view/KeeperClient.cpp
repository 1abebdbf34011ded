// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeeperClient.h"

#include "DriveEntries.h"
#include "DriveKeeper.h"
#include "ViewChild.h"

#include "platform/linux/DriveTable.h"
#include "platform/linux/LaunchRecord.h"
#include "platform/linux/MountTable.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace rivo {

namespace {

constexpr int KeeperReadyWithinMs = 30000;

// The keepers' lock, held while it lives.
class KeepersLock {
public:
    explicit KeepersLock(const std::string& folder)
        : fd_(folder.empty() ? -1 : ::open((folder + "/keepers.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~KeepersLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    KeepersLock(const KeepersLock&) = delete;
    KeepersLock& operator=(const KeepersLock&) = delete;

private:
    int fd_;
};

// The drive's record when a keeper still keeps it; what a killed keeper
// left is undone.
std::optional<LaunchRecord> KeptRecord(const std::string& folder, char letter)
{
    std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
    if (record && KeeperRuns(*record))
        return record;
    if (record && record->keeper > 0) {
        GiveBackDrive(DosdevicesFolder(), letter, ViewPrefix(folder, letter));
        ClearStaleViews(folder, letter);
        ::unlink((folder + "/change-" + std::string(1, letter)).c_str());
        record->keeper = 0;
        record->keeperStarted = 0;
        record->view.clear();
        if (!StillRuns(*record))
            record->session = 0;
        WriteLaunchRecord(*record);
    }
    return std::nullopt;
}

std::string ReadAll(int fd, int waitMs)
{
    std::string text;
    char buffer[1024];
    while (text.size() < 8192) {
        pollfd wait {fd, POLLIN, 0};
        const int ready = poll(&wait, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 1)
            break;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.find('\n') != std::string::npos && waitMs > 0)
            break;
    }
    return text;
}

std::string Trimmed(std::string text, const std::string& prefix)
{
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Starts a keeper in a session of its own (it outlives its starter) and
// waits until it says the drive holds the disc.
KeptDrive StartKeeper(const std::string& program, char letter, const std::string& image, long holder,
                      const std::string& mode)
{
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {"", std::string("Could not start the drive's keeper: ") + std::strerror(errno) + ".", true};
    if (pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {"", std::string("Could not start the drive's keeper: ") + std::strerror(errno) + ".", true};
    }
    std::vector<std::string> words {program, std::string(1, letter), image, std::to_string(holder)};
    if (!mode.empty())
        words.push_back(mode);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // Nothing of the starter's but the standard three: a pipe its own starter waits on is not held open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return {"", "Could not start the drive's keeper " + program + ": " + std::strerror(spawned) + ".", true};
    }
    const std::string said = ReadAll(out[0], KeeperReadyWithinMs);
    ::close(out[0]);
    if (said == "ready\n") {
        ::close(err[0]);
        // Not waited for: it outlives this process, whose end hands it to init.
        const std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
        return {record ? record->view : std::string(), record ? std::string() : "The drive's keeper kept no record.", false};
    }
    std::string error = Trimmed(ReadAll(err[0], 0), "rivo-keep: ");
    ::close(err[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (error.empty())
        error = "The drive's keeper ended before the drive held the disc.";
    return {"", error, WIFEXITED(status) && WEXITSTATUS(status) == ViewUnavailable};
}

// One command to the drive's keeper and its answer ("ok ...", "error ...");
// nullopt when it took none: it is ending (it closes its socket first).
std::optional<std::string> Ask(const std::string& folder, char letter, const std::string& command)
{
    const std::string path = KeeperSocketPath(folder, letter);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string line = command + "\n";
        if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
            const std::string said = ReadAll(fd, KeeperReadyWithinMs);
            if (!said.empty() && said.back() == '\n')
                answer = said.substr(0, said.size() - 1);
        }
    }
    ::close(fd);
    return answer;
}

// Waits (at most 10 s) for a keeper that took no command to end.
void WaitForKeeperEnd(long keeper)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(keeper), 0));
    if (pidfd < 0)
        return;
    pollfd wait {pidfd, POLLIN, 0};
    while (poll(&wait, 1, 10000) < 0 && errno == EINTR) {
    }
    ::close(pidfd);
}

// The drive's running keeper, asked `command`; one that is ending is waited
// for, and nullopt then stands for no keeper (what it left is undone).
std::optional<std::string> AskKeeper(const std::string& folder, char letter, const std::string& command)
{
    const std::optional<LaunchRecord> kept = KeptRecord(folder, letter);
    if (!kept)
        return std::nullopt;
    if (std::optional<std::string> answer = Ask(folder, letter, command))
        return answer;
    WaitForKeeperEnd(kept->keeper);
    (void)KeptRecord(folder, letter);
    return std::nullopt;
}

KeptDrive FromAnswer(const std::string& answer)
{
    if (answer.compare(0, 3, "ok ") == 0)
        return {answer.substr(3), {}, false};
    if (answer == "ok")
        return {"", {}, false};
    return {"", answer.compare(0, 6, "error ") == 0 ? answer.substr(6) : answer, false};
}

bool HasNewline(const std::string& text)
{
    return text.find('\n') != std::string::npos;
}

} // namespace

KeptDrive KeepImageInDrive(const std::string& keeperProgram, char letter, const std::string& image, long holder)
{
    const std::string folder = LaunchRecordFolder();
    if (folder.empty())
        return {"", "There is no folder for Rivo's runtime files: XDG_RUNTIME_DIR is not set.", true};
    if (HasNewline(image))
        return {"", "The image " + image + " could not be opened as a disc: its name holds a line break. Rename it, then try again.", false};
    KeepersLock lock(folder);
    if (const std::optional<LaunchRecord> kept = KeptRecord(folder, letter)) {
        if (kept->medium != image && !SameFile(kept->medium, image))
            return {"", "Drive " + std::string(1, letter) + ": holds another disc (" + kept->medium +
                            ") for a program that still runs.", false};
        if (const std::optional<std::string> answer = AskKeeper(folder, letter, "hold " + std::to_string(holder)))
            return FromAnswer(*answer);
    }
    return StartKeeper(keeperProgram, letter, image, holder, "");
}

KeptDrive InsertImageInDrive(const std::string& keeperProgram, char letter, const std::string& image)
{
    const std::string folder = LaunchRecordFolder();
    if (folder.empty())
        return {"", "There is no folder for Rivo's runtime files: XDG_RUNTIME_DIR is not set.", true};
    if (HasNewline(image))
        return {"", "The image " + image + " could not be opened as a disc: its name holds a line break. Rename it, then try again.", false};
    KeepersLock lock(folder);
    if (const std::optional<std::string> answer = AskKeeper(folder, letter, "insert " + image))
        return FromAnswer(*answer);
    // Kept while a program launched from the drive runs, else until ejected.
    const std::optional<LaunchRecord> running = RunningFrom(letter);
    return StartKeeper(keeperProgram, letter, image, 0, running ? "" : "--until-ejected");
}

KeptDrive KeepDeviceInDrive(const std::string& keeperProgram, char letter, const std::string& device, long holder)
{
    const std::string folder = LaunchRecordFolder();
    if (folder.empty())
        return {"", "There is no folder for Rivo's runtime files: XDG_RUNTIME_DIR is not set.", true};
    if (HasNewline(device))
        return {"", "The device's name holds a line break.", false};
    KeepersLock lock(folder);
    if (const std::optional<LaunchRecord> kept = KeptRecord(folder, letter)) {
        if (!kept->view.empty() || kept->medium != device)
            return {"", "Drive " + std::string(1, letter) + ": is kept for another disc.", false};
        if (const std::optional<std::string> answer = AskKeeper(folder, letter, "hold " + std::to_string(holder)))
            return FromAnswer(*answer);
    }
    return StartKeeper(keeperProgram, letter, device, holder, "--device");
}

void HoldKeptDevice(char letter, const std::string& device, long holder)
{
    const std::string folder = LaunchRecordFolder();
    if (folder.empty())
        return;
    KeepersLock lock(folder);
    const std::optional<LaunchRecord> kept = KeptRecord(folder, letter);
    if (kept && kept->view.empty() && kept->medium == device)
        (void)AskKeeper(folder, letter, "hold " + std::to_string(holder));
}

std::optional<Result> EjectKeptDrive(char letter)
{
    const std::string folder = LaunchRecordFolder();
    if (folder.empty())
        return std::nullopt;
    KeepersLock lock(folder);
    const std::optional<LaunchRecord> kept = KeptRecord(folder, letter);
    if (!kept)
        return std::nullopt;
    const std::optional<std::string> answer = AskKeeper(folder, letter, "eject");
    if (answer && !FromAnswer(*answer).error.empty())
        return Result::failure(FromAnswer(*answer).error);
    // The keeper gives the drive back as it ends.
    WaitForKeeperEnd(kept->keeper);
    return Result::success();
}

std::optional<std::string> KeptImage(char letter, const std::string& root)
{
    const std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
    if (root.empty() || !record || record->view != root || !KeeperRuns(*record))
        return std::nullopt;
    return record->medium;
}

} // namespace rivo
