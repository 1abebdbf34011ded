// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LaunchRecord.h"

#include "MountTable.h"
#include "base/AsciiText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace rivo {

namespace {

// A record is a few short lines; anything longer is not one.
constexpr std::size_t LongestRecord = 8192;

// One file per drive, "drive-E" for 'E'. Callers check the letter with IsLetter first, so no other
// byte gets into the name.
std::string RecordPath(const std::string& folder, char letter)
{
    return folder + "/drive-" + std::string(1, letter);
}

// Upper case only: ReadLaunchRecord folds its letter beforehand, while ParseLaunchRecord and
// WriteLaunchRecord refuse a lower-case one.
bool IsLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit)
{
    // O_NOFOLLOW refuses a link as the last component, and O_NONBLOCK keeps the open from waiting
    // on a FIFO before fstat can turn it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string text;
    // Files under /proc report size 0 and so pass this check; the loop holds the limit again on
    // the bytes it really reads.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= limit) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0 || text.size() + static_cast<std::size_t>(got) > limit)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
    } else {
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return text;
}

// The whole text must be the number: "12x", " 12", an empty text and an overflow all fail. After
// "12x" the value may already hold 12, so it counts only when this returns true.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// What tells one process from a later one with the same number: the start time, in clock ticks
// since boot, differs when the kernel hands a pid out again.
struct ProcessStat {
    char state = 0;
    long session = 0;
    unsigned long long started = 0;
};

// /proc/PID/stat: the command name in parentheses may hold anything, so the
// fields are counted from its last ')'.
std::optional<ProcessStat> ReadStat(const std::string& file)
{
    const std::optional<std::string> text = ReadSmallFile(file, 4096);
    if (!text)
        return std::nullopt;
    const std::size_t close = text->rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view rest(*text);
    rest.remove_prefix(close + 1);
    ProcessStat stat;
    // Fields after the name, from 3 (state): 6 is the session, 22 the start time.
    for (int field = 3; field <= 22; ++field) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        // The last field may have no space after it, hence the size as the fallback. In "7 (sh) S
        // 1 7 7 0", field 3 is S, 4 is 1, 5 is 7 and 6, the session, is 7.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view value = rest.substr(0, end);
        // A text that ends before field 22 is refused, so a ProcessStat handed out has all three
        // values filled in.
        if (value.empty())
            return std::nullopt;
        if (field == 3)
            stat.state = value.front();
        else if (field == 6 && !ParseNumber(value, stat.session))
            return std::nullopt;
        else if (field == 22 && !ParseNumber(value, stat.started))
            return std::nullopt;
        rest.remove_prefix(end);
    }
    return stat;
}

// A process that has ended keeps its /proc entry until its parent collects it, so a readable stat
// alone does not mean it runs.
bool Alive(const ProcessStat& stat)
{
    return stat.state != 'Z' && stat.state != 'X' && stat.state != 'x';
}

} // namespace

// Makes the folder on first use, so readers create it too; "" means that no record can be kept or
// found.
std::string LaunchRecordFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value would depend on the current folder, and two processes could then look in
    // different places.
    if (!runtime || *runtime != '/')
        return {};
    struct stat st {};
    if (stat(runtime, &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    const std::string folder = std::string(runtime) + "/rivo";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // lstat, not stat: after EEXIST the name may be a link or belong to another user, and neither
    // is accepted.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return {};
    return folder;
}

// The counterpart of ParseLaunchRecord, one "key value" line per fact. It does not look for line
// breaks in the values; WriteLaunchRecord has turned those down before it calls.
std::string FormatLaunchRecord(const LaunchRecord& record)
{
    // An empty medium still gives "medium " with its space, which the parser needs to split the
    // line.
    std::string text = "drive " + std::string(1, record.letter) + "\nsession " + std::to_string(record.session) +
                       "\nstarted " + std::to_string(record.started) + "\nmedium " + record.medium + "\n";
    for (const std::string& image : record.mounted)
        text += "mounted " + image + "\n";
    if (!record.told.empty())
        text += "told " + record.told + "\n";
    if (record.keeper > 0)
        text += "keeper " + std::to_string(record.keeper) + " " + std::to_string(record.keeperStarted) + "\n";
    if (!record.view.empty())
        text += "view " + record.view + "\n";
    return text;
}

// Reads the lines in whatever order they come. A malformed value of a known key fails the whole
// record, while an unknown key is passed over.
std::optional<LaunchRecord> ParseLaunchRecord(const std::string& text)
{
    if (text.size() > LongestRecord)
        return std::nullopt;
    LaunchRecord record;
    bool haveStarted = false;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // cut short
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // Only the first space splits the line, so a path with spaces stays whole: "medium
        // /discs/My Game.iso" gives "/discs/My Game.iso".
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (key == "drive") {
            if (value.size() != 1 || !IsLetter(value.front()))
                return std::nullopt;
            record.letter = value.front();
        } else if (key == "session") {
            if (!ParseNumber(value, record.session))
                return std::nullopt;
        } else if (key == "started") {
            if (!ParseNumber(value, record.started))
                return std::nullopt;
            haveStarted = true;
        } else if (key == "medium") {
            record.medium = std::string(value);
        } else if (key == "mounted" && !value.empty() && record.mounted.size() < 26) {
            // An empty image, or one past the 26th, matches no branch and is dropped without
            // failing the record.
            record.mounted.emplace_back(value);
        } else if (key == "told") {
            record.told = std::string(value);
        } else if (key == "keeper") {
            const std::size_t blank = value.find(' ');
            // Two numbers, pid then start time: "keeper 812 5567" gives keeper 812, started at
            // 5567.
            if (blank == std::string_view::npos || !ParseNumber(value.substr(0, blank), record.keeper) ||
                !ParseNumber(value.substr(blank + 1), record.keeperStarted) || record.keeper <= 0)
                return std::nullopt;
        } else if (key == "view") {
            record.view = std::string(value);
        }
        // Any other line is one a later Rivo adds.
    }
    // A session of 0 is valid: NoteMountedImage writes such a record when nothing was launched
    // from the drive yet.
    if (!record.letter || record.session < 0 || !haveStarted)
        return std::nullopt;
    return record;
}

bool WriteLaunchRecord(const LaunchRecord& record)
{
    const std::string folder = LaunchRecordFolder();
    if (!IsLetter(record.letter) || folder.empty())
        return false;
    // A line break in a value would start a new line, which the parser would read as another key.
    if (record.medium.find('\n') != std::string::npos || record.told.find('\n') != std::string::npos ||
        record.view.find('\n') != std::string::npos)
        return false;
    for (const std::string& image : record.mounted)
        if (image.find('\n') != std::string::npos)
            return false;
    const std::string path = RecordPath(folder, record.letter);
    // With no session, image or keeper left there is nothing to remember, so the file goes; one
    // already missing counts as success.
    if (record.session <= 0 && record.mounted.empty() && record.keeper <= 0)
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    // Written beside the record and renamed over it, so a reader finds the old text or the new
    // one, not a half. The pid in the name keeps two writing processes apart.
    const std::string temporary = path + ".new" + std::to_string(getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const std::string text = FormatLaunchRecord(record);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the condition, so the descriptor is released even after a short write;
    // the rename happens only when both succeeded.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<LaunchRecord> ReadLaunchRecord(char letter)
{
    letter = UpperAscii(letter);
    const std::string folder = LaunchRecordFolder();
    if (!IsLetter(letter) || folder.empty())
        return std::nullopt;
    const std::optional<std::string> text = ReadSmallFile(RecordPath(folder, letter), LongestRecord);
    if (!text)
        return std::nullopt;
    std::optional<LaunchRecord> record = ParseLaunchRecord(*text);
    // The letter inside must agree with the file's name, so a record copied to another drive's
    // name is not believed.
    if (!record || record->letter != letter)
        return std::nullopt;
    return record;
}

// Adds the image to the drive's record and keeps the rest of it; an image already listed under the
// same text leaves the file untouched.
void NoteMountedImage(char letter, const std::string& image)
{
    letter = UpperAscii(letter);
    // Session 0 in the fresh record makes StillRuns answer false, so a mounted image alone does
    // not look like a running program.
    LaunchRecord record = ReadLaunchRecord(letter).value_or(LaunchRecord {letter, 0, 0, {}, {}, {}, 0, 0, {}});
    for (const std::string& listed : record.mounted)
        if (listed == image)
            return;
    record.mounted.push_back(image);
    WriteLaunchRecord(record);
}

// Replaces the drive's launch with a new one. A leader that has already gone is stored with start
// time 0, and StillRuns then goes by the processes left in its session.
bool RecordLaunch(char letter, long leader, const std::string& medium)
{
    letter = UpperAscii(letter);
    const std::optional<ProcessStat> stat = ReadStat("/proc/" + std::to_string(leader) + "/stat");
    LaunchRecord record {letter, leader, stat ? stat->started : 0, medium, {}, {}, 0, 0, {}};
    // Images, keeper and view belong to the drive and carry over; told starts empty again for the
    // new launch.
    if (const std::optional<LaunchRecord> before = ReadLaunchRecord(letter)) {
        record.mounted = before->mounted;
        record.keeper = before->keeper;
        record.keeperStarted = before->keeperStarted;
        record.view = before->view;
    }
    return WriteLaunchRecord(record);
}

// 0 stands for no live process, so a real start time of 0 is raised to 1 to stay distinct from it.
unsigned long long ProcessStartTime(long pid, const std::string& proc)
{
    if (pid <= 0)
        return 0;
    const std::optional<ProcessStat> stat = ReadStat(proc + "/" + std::to_string(pid) + "/stat");
    return stat && Alive(*stat) ? std::max(stat->started, 1ull) : 0;
}

// 0 for a process that is gone or has ended, as well as for a pid that is not positive.
long SessionOf(long pid, const std::string& proc)
{
    if (pid <= 0)
        return 0;
    const std::optional<ProcessStat> stat = ReadStat(proc + "/" + std::to_string(pid) + "/stat");
    return stat && Alive(*stat) ? stat->session : 0;
}

// Both sides are raised to at least 1, so a recorded 0 still matches a process started at 0, while
// a dead keeper's 0 matches nothing. A reused pid fails on its start time.
bool KeeperRuns(const LaunchRecord& record, const std::string& proc)
{
    return record.keeper > 0 && ProcessStartTime(record.keeper, proc) == std::max(record.keeperStarted, 1ull);
}

// Gives the first live member in the order /proc lists them, which need not be the leader; 0 when
// there is none.
long ProcessOfSession(long session, const std::string& proc)
{
    if (session <= 0)
        return 0;
    DIR* folder = ::opendir(proc.c_str());
    if (!folder)
        return 0;
    long found = 0;
    while (const dirent* item = ::readdir(folder)) {
        long pid = 0;
        // Skips entries such as "self" and "meminfo", leaving the folders named by a pid.
        if (!ParseNumber(std::string_view(item->d_name), pid))
            continue;
        const std::optional<ProcessStat> stat = ReadStat(proc + "/" + item->d_name + "/stat");
        if (stat && stat->session == session && Alive(*stat)) {
            found = pid;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

// Asks the leader first, which costs one file, and goes through all of /proc only when that does
// not settle it.
bool StillRuns(const LaunchRecord& record, const std::string& proc)
{
    if (record.session <= 0)
        return false; // no session, or the kernel's own
    // The leader itself, when it is the process that was launched.
    if (const std::optional<ProcessStat> leader = ReadStat(proc + "/" + std::to_string(record.session) + "/stat")) {
        // A leader that has ended but is not yet collected fails Alive and falls through to the
        // scan, since its children may still run.
        if (leader->started == record.started && Alive(*leader))
            return true;
        // For session 500 started at 90, a pid 500 started at 700 in session 300 is a stranger.
        // Were its session 500 as well, the scan would decide.
        if (leader->started != record.started && leader->session != record.session)
            return false; // the number is another process's now, so the session is gone
    }
    // Else any process left in its session. A session's number is not given
    // to a new process while one of its members lives.
    DIR* folder = ::opendir(proc.c_str());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent* item = ::readdir(folder)) {
        long pid = 0;
        if (!ParseNumber(std::string_view(item->d_name), pid))
            continue;
        const std::optional<ProcessStat> stat = ReadStat(proc + "/" + item->d_name + "/stat");
        // A process that exits between the listing and this read gives no stat and is passed over.
        if (stat && stat->session == record.session && Alive(*stat)) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

// The record of a launch that has ended gives nullopt here, but its file stays, as it may still
// list mounted images or a keeper.
std::optional<LaunchRecord> RunningFrom(char letter)
{
    std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
    if (record && record->session > 0 && StillRuns(*record))
        return record;
    return std::nullopt;
}

// Tries the drives in letter order, so the lowest letter wins when two run from the same medium.
std::optional<LaunchRecord> RunningFromMedium(const std::string& medium)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<LaunchRecord> record = RunningFrom(letter);
        // Equal texts settle it without asking SameFile, and a record with an empty medium is not
        // matched at all.
        if (record && !record->medium.empty() && (record->medium == medium || SameFile(record->medium, medium)))
            return record;
    }
    return std::nullopt;
}

} // namespace rivo
