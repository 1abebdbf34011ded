// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

// A folder mounted again through the real sshfs, which speaks SFTP over
// pipes to a local sftp-server (sshfs -o passive): no network, no ssh. What
// a program sees there is what it sees on a shared folder mounted with
// sshfs: no inode-change time of the server's, locks that stay on this
// mount. `mounted()` is false where sshfs, sftp-server or FUSE are missing.
class SshfsMount {
public:
    SshfsMount(const std::filesystem::path& folder, const std::filesystem::path& mountPoint);
    ~SshfsMount();
    SshfsMount(const SshfsMount&) = delete;
    SshfsMount& operator=(const SshfsMount&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    // Why it is not mounted, for the test's skip.
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    std::filesystem::path mountPoint_;
    pid_t server_ = -1;
    pid_t client_ = -1;
    bool mounted_ = false;
    std::string problem_;
};
