// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewChild.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// Runs rivo-view as a child process and looks after its mount point from creation to removal.
// StartView makes the folder, spawns the child with two pipes and takes the view as mounted once
// the child says "ready"; if that fails, it hands back the child's error text. A started view ends
// at once through EndView, which reaps it too, or through ReleaseView, which ReapView must follow
// once pidfd turns readable. ClearStaleViews removes what an earlier keeper left.
extern char** environ;

namespace rivo {

namespace {

constexpr int ReadyWithinMs = 20000;
constexpr int EndWithinMs = 5000;

// Gives -1 when no pidfd can be had; StartView still returns the view then. The child is not yet
// reaped at this point, so its pid cannot have passed to another process.
int PidFd(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

pid_t Spawn(const std::vector<std::string>& words, int out, int err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // Added after the two dup2 actions, as actions run in the order added: closing first would
    // take away the pipe ends they copy from.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The keeper's signals come through its signalfd: the child gets them as usual.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[1024];
    for (ssize_t got; text.size() < 8192 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// A hang-up counts as readable too, so a child that dies without a word ends the wait at once.
// After a signal the wait begins again with the full time.
bool WaitReadable(int fd, int ms)
{
    pollfd wait {fd, POLLIN, 0};
    int got = 0;
    while ((got = poll(&wait, 1, ms)) < 0 && errno == EINTR) {
    }
    return got == 1;
}

} // namespace

StartedView StartView(const std::string& program, const std::string& image, const std::string& mountPoint)
{
    if (::mkdir(mountPoint.c_str(), 0700) != 0 && errno != EEXIST)
        return {std::nullopt, "Could not make the folder " + mountPoint + ": " + std::strerror(errno) + ".", true};
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {std::nullopt, "Could not start the view of " + image + ": " + std::strerror(errno) + ".", true};
    if (pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {std::nullopt, "Could not start the view of " + image + ": " + std::strerror(errno) + ".", true};
    }
    ViewChild view {Spawn({program, image, mountPoint}, out[1], err[1]), -1, image, mountPoint};
    ::close(out[1]);
    ::close(err[1]);
    // ReadAll reads on until end of file, which comes because the parent has closed its own write
    // ends and rivo-view points its output at /dev/null after "ready".
    std::string said;
    if (view.pid > 0 && WaitReadable(out[0], ReadyWithinMs))
        said = ReadAll(out[0]);
    ::close(out[0]);
    if (said != "ready\n") {
        std::string error;
        bool unavailable = view.pid <= 0;
        if (view.pid > 0) {
            // A view that ended by itself keeps its own status.
            ::kill(view.pid, SIGKILL);
            error = ReadAll(err[0]);
            int status = 0;
            ::waitpid(view.pid, &status, 0);
            // Status 3 gives true. Status 1, an unreadable image, gives false, and so does a view
            // killed above after 20 s, since a death by signal is no exit.
            unavailable = WIFEXITED(status) && WEXITSTATUS(status) == ViewUnavailable;
        }
        ::close(err[0]);
        ::rmdir(mountPoint.c_str());
        const std::string prefix = "rivo-view: ";
        if (error.compare(0, prefix.size(), prefix) == 0)
            error.erase(0, prefix.size());
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        if (error.empty())
            error = "The image " + image + " could not be opened as a disc: its view did not start. Try again.";
        return {std::nullopt, error, unavailable};
    }
    ::close(err[0]);
    view.pidfd = PidFd(view.pid);
    return {view, {}, false};
}

void LazyUnmount(const std::string& mountPoint)
{
    if (geteuid() == 0) {
        ::umount2(mountPoint.c_str(), MNT_DETACH);
        return;
    }
    const pid_t pid = Spawn({"/usr/bin/fusermount3", "-u", "-z", "-q", mountPoint}, -1, -1);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
}

void ReleaseView(const ViewChild& view)
{
    LazyUnmount(view.mountPoint);
}

// Blocks until the child is gone, so it belongs after the view's end or a kill. Setting both
// fields to -1 lets a second call skip the wait and the close.
void ReapView(ViewChild& view)
{
    if (view.pid > 0)
        ::waitpid(view.pid, nullptr, 0);
    if (view.pidfd >= 0)
        ::close(view.pidfd);
    view.pid = -1;
    view.pidfd = -1;
    ::rmdir(view.mountPoint.c_str());
}

void EndView(ViewChild& view)
{
    if (view.pid > 0) {
        ::kill(view.pid, SIGTERM);
        // Without a pidfd there is nothing to wait on, so the kill follows at once. A killed view
        // cannot unmount itself, and ReapView's rmdir fails on a folder still mounted, so the
        // unmount is done here.
        if (view.pidfd < 0 || !WaitReadable(view.pidfd, EndWithinMs)) {
            ::kill(view.pid, SIGKILL);
            LazyUnmount(view.mountPoint);
        }
    }
    ReapView(view);
}

void ClearStaleViews(const std::string& folder, char letter)
{
    const std::string prefix = "view-" + std::string(1, letter) + "-";
    struct stat parent {};
    if (::stat(folder.c_str(), &parent) != 0)
        return;
    std::vector<std::string> views;
    if (DIR* entries = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(entries))
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                views.push_back(folder + "/" + entry->d_name);
        ::closedir(entries);
    }
    for (const std::string& view : views) {
        // A live mount is known by a device number other than the parent folder's. A plain
        // leftover folder shares that number and goes straight to rmdir, which removes it only
        // when empty.
        struct stat st {};
        // A FUSE mount whose server has gone answers "not connected".
        if (::stat(view.c_str(), &st) != 0 ? errno == ENOTCONN : st.st_dev != parent.st_dev)
            LazyUnmount(view);
        ::rmdir(view.c_str());
    }
}

} // namespace rivo
