// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rivo {

// What a save's lock file says of the copy of Rivo that holds it: one line,
// "HOST PID TIME TOKEN" (TIME in seconds since the epoch, TOKEN the holder's
// own random mark, so that it knows the file for its own).
struct LockHolder {
    std::string host;
    long pid = 0;
    std::int64_t since = 0;
    std::string token;

    bool operator==(const LockHolder&) const = default;
};

[[nodiscard]] std::string FormatLockHolder(const LockHolder& holder);
// nullopt for bytes that are no such line (a lock file being written, or
// not one of Rivo's).
[[nodiscard]] std::optional<LockHolder> ParseLockHolder(std::string_view bytes);

// How long a lock file of another machine's stands: no save takes that long,
// so one older than this was left by a copy that was ended while it saved.
inline constexpr std::int64_t LockStandsSeconds = 120;

// Whether a lock file left by `holder` may be taken over, at `now`, by a copy
// running on `thisHost`: one of this machine's whose process is gone
// (`alive` says), or any older than LockStandsSeconds (a process of that
// number that is alive then is another, which took the number over).
[[nodiscard]] bool LockIsStale(const LockHolder& holder, std::string_view thisHost, std::int64_t now, bool (*alive)(long pid));

// The lock every save in a folder holds: flock on the folder itself, for the
// copies of Rivo on this machine and this mount, and beside it the lock file
// RIVO.LCK, made with O_CREAT|O_EXCL (atomic on local, NFS and SFTP file
// systems alike), for copies on other machines or other mounts of the folder,
// whose flock never meets this one. A lock file left behind is taken over
// by the rules of LockIsStale.
class SaveLock {
public:
    static constexpr const char* FileName = "RIVO.LCK";
    static constexpr auto Patience = std::chrono::seconds(10);

    struct Outcome {
        int error = 0;                      // 0: held; else the errno that stopped it (EWOULDBLOCK: busy)
        std::optional<LockHolder> holder;   // busy: who held it all the while, when its file says
    };

    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock() { release(); }

    [[nodiscard]] Outcome acquire(const std::filesystem::path& folder, std::chrono::steady_clock::duration patience = Patience);
    // Whether the lock file is still this lock's, as a save checks it before
    // it puts its file in place.
    [[nodiscard]] bool stillHeld() const;
    // The folder, open, for syncing a rename in it.
    [[nodiscard]] int folderFd() const { return folderFd_; }
    void release();

private:
    int folderFd_ = -1;
    std::filesystem::path lockFile_;
    std::string mine_;   // what this lock wrote in it
};

// This machine's name as lock files record it.
[[nodiscard]] std::string ThisHost();

} // namespace rivo
