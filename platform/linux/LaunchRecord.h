// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rivo {

// Which program Rivo launched from which drive, kept while it runs in
// $XDG_RUNTIME_DIR/rivo/drive-X (one small file per drive letter, readable by
// every copy of Rivo of the same user, gone at log-out). The program runs in a
// session of its own: it "still runs" while any process of that session is
// left, so a program that hands over to a child and ends still counts. A
// record whose session has ended is stale and is removed when read.
struct LaunchRecord {
    char letter = 0;                 // the drive, 'A' to 'Z'
    long session = 0;                // the session's id: the launched program's process id
    unsigned long long started = 0;  // that process's start time (clock ticks after boot)
    std::string medium;              // the drive's medium (device, image) or root folder
    // Disc images Rivo mounted for this drive (start-up, --insert) that are
    // to be unmounted once nothing uses them any more.
    std::vector<std::string> mounted;
    // The medium the user was last told is in the drive (by --insert), so
    // that the watcher does not tell it again.
    std::string told;
    // The process that keeps the drive's disc image in a view of its own
    // (rivo-keep), its start time, and the view's mount point: the drive's
    // x: names it while it runs. 0 and "" for none.
    long keeper = 0;
    unsigned long long keeperStarted = 0;
    std::string view;
};

// The folder of the records; "" when XDG_RUNTIME_DIR is not set or is no folder.
[[nodiscard]] std::string LaunchRecordFolder();

// Records that `leader` was launched from the drive, written whole (a new file
// renamed over the old); images the drive's record lists as mounted stay
// listed. False when there is no runtime folder or it fails.
bool RecordLaunch(char letter, long leader, const std::string& medium);
// Writes a drive's record whole; a record with neither session nor mounts
// is removed.
bool WriteLaunchRecord(const LaunchRecord& record);
// Adds an image Rivo has just mounted for the drive to its record.
void NoteMountedImage(char letter, const std::string& image);
// The drive's record as it is, running or not; nullopt when there is none.
[[nodiscard]] std::optional<LaunchRecord> ReadLaunchRecord(char letter);

// The record of a drive whose program still runs; nullopt otherwise.
[[nodiscard]] std::optional<LaunchRecord> RunningFrom(char letter);
// The record of a running program whose drive's medium is this device or image.
[[nodiscard]] std::optional<LaunchRecord> RunningFromMedium(const std::string& medium);

// Whether the record's keeper still runs (the same process, not another
// that took its number).
[[nodiscard]] bool KeeperRuns(const LaunchRecord& record, const std::string& proc = "/proc");
// A process's start time (clock ticks after boot); 0 when it does not run.
[[nodiscard]] unsigned long long ProcessStartTime(long pid, const std::string& proc = "/proc");
// The session a process is in; 0 when it does not run.
[[nodiscard]] long SessionOf(long pid, const std::string& proc = "/proc");
// A live process of the session other than those listed; 0 when none is left.
[[nodiscard]] long ProcessOfSession(long session, const std::string& proc = "/proc");

// Whether any process of the record's session is left.
[[nodiscard]] bool StillRuns(const LaunchRecord& record, const std::string& proc = "/proc");

// A record's text, and back; nullopt for anything that is not one.
[[nodiscard]] std::string FormatLaunchRecord(const LaunchRecord& record);
[[nodiscard]] std::optional<LaunchRecord> ParseLaunchRecord(const std::string& text);

} // namespace rivo
