// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real rivo-view as a process: started on an image and a mount point,
// waited for until it says it is mounted (or ends), told to end.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

inline std::string ViewProgram()
{
    return (std::filesystem::path(RIVO_BINARY).parent_path() / "rivo-view").string();
}

// Why FUSE cannot be used here; "" when a test can mount a view.
inline std::string FuseUnavailable()
{
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return "/dev/fuse cannot be opened here: FUSE tests need the fuse module and access to /dev/fuse";
    ::close(fd);
    if (getuid() != 0 && ::access("/usr/bin/fusermount3", X_OK) != 0)
        return "fusermount3 (Debian's fuse3) is not installed";
    return "";
}

class ViewProcess {
public:
    ViewProcess(const std::string& image, const std::string& mountPoint)
    {
        int out[2];
        int err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        std::vector<std::string> words {ViewProgram(), image, mountPoint};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~ViewProcess()
    {
        end();
        if (out_ >= 0)
            ::close(out_);
        if (err_ >= 0)
            ::close(err_);
    }
    ViewProcess(const ViewProcess&) = delete;
    ViewProcess& operator=(const ViewProcess&) = delete;

    // Whether the view said it is mounted within 20 s.
    bool ready()
    {
        pollfd wait {out_, POLLIN, 0};
        if (poll(&wait, 1, 20000) != 1)
            return false;
        char line[6] = {};
        return ::read(out_, line, sizeof line) == 6 && std::string(line, 6) == "ready\n";
    }
    // Ends the view (SIGTERM) and returns its exit status.
    std::optional<int> end()
    {
        if (pid_ <= 0)
            return status_;
        ::kill(pid_, SIGTERM);
        return wait();
    }
    // Waits for the view to end by itself.
    std::optional<int> wait()
    {
        if (pid_ <= 0)
            return status_;
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
            status_ = WEXITSTATUS(status);
        pid_ = -1;
        return status_;
    }
    // What it wrote on standard error, once it has ended.
    std::string errors()
    {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
    [[nodiscard]] int pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::optional<int> status_;
};
