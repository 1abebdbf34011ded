// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SshfsMount.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Joins an sshfs client to a local sftp-server with two crossed pipes, then watches the kernel's
// mount table until the mount appears. The constructor does all of this and leaves the outcome in
// mounted_ and problem_; the process ids it stores are what the destructor later reaps. Teardown
// follows the dependencies: unmount, then client, then server.
extern char** environ;

namespace {

constexpr const char* SftpServer = "/usr/lib/openssh/sftp-server";
constexpr const char* Sshfs = "/usr/bin/sshfs";

// Compares the second field of a table line as plain text, so the folder must be spelled as the
// kernel lists it: absolute, with no symbolic links.
bool IsMountPoint(const std::filesystem::path& folder)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string device;
    std::string point;
    std::string rest;
    while (mounts >> device >> point && std::getline(mounts, rest))
        if (point == folder.string())
            return true;
    return false;
}

// Starts argv with the given descriptors as its standard input and output.
pid_t Spawn(const std::vector<std::string>& argv, int in, int out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies on 0 and 1 lose close-on-exec, so they outlive the exec while the pipe ends they
    // came from close.
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Gives the child up to 200 waits of 25 ms, 5 s in all, and sets the caller's pid to -1 so that a
// second call does nothing.
void Reap(pid_t& pid)
{
    if (pid <= 0)
        return;
    int status = 0;
    // sshfs ends once it is unmounted, and the server once its pipe closes;
    // one that has not after a while is ended.
    for (int waited = 0; waited < 200 && waitpid(pid, &status, WNOHANG) == 0; ++waited)
        poll(nullptr, 0, 25);
    // For a child already collected in the loop this returns -1, not 0, so its old pid is not
    // signalled.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

} // namespace

SshfsMount::SshfsMount(const std::filesystem::path& folder, const std::filesystem::path& mountPoint) : mountPoint_(mountPoint)
{
    if (access(SftpServer, X_OK) != 0 || access(Sshfs, X_OK) != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
        problem_ = "sshfs, openssh-sftp-server or /dev/fuse is missing";
        return;
    }
    std::filesystem::create_directories(mountPoint);
    int toServer[2];
    int toClient[2];
    if (pipe2(toServer, O_CLOEXEC) != 0)
        return;
    if (pipe2(toClient, O_CLOEXEC) != 0) {
        ::close(toServer[0]);
        ::close(toServer[1]);
        return;
    }
    server_ = Spawn({SftpServer}, toServer[0], toClient[1]);
    client_ = Spawn({Sshfs, "-f", "-o", "passive", ":" + folder.string(), mountPoint.string()}, toClient[0], toServer[1]);
    // The parent's copies must go, or the server would not see its input end when sshfs exits.
    for (int fd : {toServer[0], toServer[1], toClient[0], toClient[1]})
        ::close(fd);
    if (server_ < 0 || client_ < 0) {
        problem_ = "sshfs or sftp-server did not start";
        return;
    }
    // The mount table tells of every mount (poll's POLLPRI on it).
    const int table = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(mounted_ = IsMountPoint(mountPoint)) && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(client_, &status, WNOHANG) == client_) {
            // Already reaped, so the destructor must not wait for this pid again.
            client_ = -1;
            break;
        }
        // If the table did not open, poll ignores the negative descriptor and this is a plain 100
        // ms pause.
        pollfd watch {table, POLLPRI, 0};
        poll(&watch, 1, 100);
    }
    if (table >= 0)
        ::close(table);
    if (!mounted_)
        problem_ = "sshfs could not mount " + folder.string() + " (FUSE may be refused here)";
}

SshfsMount::~SshfsMount()
{
    if (mounted_) {
        const pid_t unmount = [&] {
            const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            // With -z the mount is detached even while something still uses it.
            const pid_t pid = Spawn({"/usr/bin/fusermount3", "-u", "-z", mountPoint_.string()}, null, null);
            ::close(null);
            return pid;
        }();
        pid_t waited = unmount;
        Reap(waited);
    }
    Reap(client_);
    Reap(server_);
}
