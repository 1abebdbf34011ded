// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxListedDiscs.h"

#include "base/AsciiText.h"
#include "disc/MediumSource.h"
#include "disc/RawSector.h"
#include "disc/SheetTrackFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rivo {

namespace {

// Looks up a drive's data disc, or a table of audio tracks, in dat lists read from folders. Both
// searches take the lock and get the index from indexOf, which reads the lists again only when the
// folders asked for differ from those last read. For a data disc, TrackFilesOf then gives each
// track file's size with a function that hashes it, so no content is hashed while the files are
// gathered. Those functions add to search.hashed as they go and give up once search.stop is set.
constexpr std::size_t ReadPiece = 1 << 20;
// 64 sectors of 2048 bytes make reads of 131072 bytes; a stop is noticed between two such pieces.
constexpr std::size_t SectorsAPiece = 64;


// A file opened for reading only if it is a regular one: a FIFO or device
// named like a file would block the read or never end.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path, bool deviceToo = false)
    {
        // O_NONBLOCK makes the open of a FIFO return at once instead of waiting for a writer. The
        // type is then checked on the descriptor, not the path, so the file checked is the file
        // read even if the path is replaced meanwhile.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !(S_ISREG(st.st_mode) || (deviceToo && S_ISBLK(st.st_mode))))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) {
            // A seek to the end also measures a block device, whose st_size is 0. The offset must
            // go back to 0 because the reads below start from it.
            const off_t end = lseek(fd_, 0, SEEK_END);
            size_ = end < 0 ? -1 : end;
            lseek(fd_, 0, SEEK_SET);
        }
    }
    ~ReadOnlyFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    [[nodiscard]] bool ok() const { return fd_ >= 0 && size_ >= 0; }
    [[nodiscard]] std::int64_t size() const { return size_; }
    // Fills the buffer wholly; false at an error or a short end.
    bool readFully(void* into, std::size_t bytes)
    {
        auto* at = static_cast<char*>(into);
        while (bytes > 0) {
            const ssize_t got = ::read(fd_, at, bytes);
            // A signal that interrupts the read has transferred nothing, so the same piece is
            // asked for again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            bytes -= static_cast<std::size_t>(got);
        }
        return true;
    }
    // An ISO 9660 volume descriptor at block 16, read here: the disc
    // reader's own look keeps what it read for the start-up's thread.
    [[nodiscard]] bool holdsIsoVolume() const
    {
        // Byte 0 is the descriptor's type, so the identifier is compared from byte 1. pread leaves
        // the file offset where it is, and a file shorter than 16 * 2048 + 6 = 32774 bytes fails
        // the length check.
        char identifier[6] {};
        return ::pread(fd_, identifier, sizeof identifier, 16 * UserDataBytes) == static_cast<ssize_t>(sizeof identifier) &&
               std::memcmp(identifier + 1, "CD001", 5) == 0;
    }
    // May return fewer bytes than asked for; 0 is the end of the file, and below 0 errno holds the
    // reason.
    ssize_t readSome(void* into, std::size_t bytes)
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into, bytes);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    int fd_ = -1;
    std::int64_t size_ = -1;
};

// A track file hashed as it is.
std::optional<Sha1Digest> HashFile(const std::string& path, ListedSearch& search)
{
    ReadOnlyFile file(path);
    if (!file.ok())
        return std::nullopt;
    Sha1 sha;
    std::vector<char> buffer(ReadPiece);
    for (;;) {
        // A stop gives the same nullopt as a read error; findDataDisc tells them apart by looking
        // at search.stop itself.
        if (search.stop)
            return std::nullopt;
        const ssize_t got = file.readSome(buffer.data(), buffer.size());
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        sha.update(buffer.data(), static_cast<std::size_t>(got));
        search.hashed += static_cast<std::uint64_t>(got);
    }
    return sha.digest();
}

// An image's or a drive's 2048-byte sectors hashed in their raw form,
// sector after sector as it is made: nothing is written out.
std::optional<Sha1Digest> HashRawForm(const std::string& source, ListedSearch& search)
{
    ReadOnlyFile file(source, true);
    if (!file.ok())
        return std::nullopt;
    // Counts whole sectors only; TrackFilesOf has already turned away sources whose size is no
    // multiple of a sector.
    const auto sectors = static_cast<std::uint64_t>(file.size()) / UserDataBytes;
    Sha1 sha;
    std::vector<std::uint8_t> user(SectorsAPiece * UserDataBytes);
    std::array<std::uint8_t, RawSectorBytes> raw {};
    for (std::uint64_t sector = 0; sector < sectors;) {
        if (search.stop)
            return std::nullopt;
        // The last piece may be shorter: 100 sectors are read as 64 and then 36.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(SectorsAPiece, sectors - sector));
        if (!file.readFully(user.data(), count * UserDataBytes))
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i, ++sector) {
            // A raw sector carries its own address in its header, so the encoder needs the
            // sector's number, counted from 0 at the start of the source. The same user data at
            // another place gives other raw bytes.
            EncodeMode1Sector(static_cast<std::uint32_t>(sector),
                              std::span<const std::uint8_t, UserDataBytes>(user.data() + i * UserDataBytes, UserDataBytes),
                              raw);
            sha.update(raw.data(), raw.size());
        }
        // Counted in raw bytes, not in bytes read, to agree with the raw size that findDataDisc
        // puts into search.toHash.
        search.hashed += count * RawSectorBytes;
    }
    return sha.digest();
}

// The disc's track files as the match takes them.
std::vector<DiscTrackFile> TrackFilesOf(const std::string& source, ListedSearch& search)
{
    std::vector<DiscTrackFile> files;
    if (EndsWithIgnoringAsciiCase(source, ".cue")) {
        for (const std::string& path : CueTrackFiles(source)) {
            struct stat st {};
            // One track file that is missing or not regular empties the whole result, so that a
            // part of a disc is not matched as if it were all of it.
            if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return {};
            // The path is copied into the function but the search is held by reference, so the
            // function must not be called after the search is gone.
            files.push_back({static_cast<std::int64_t>(st.st_size), [path, &search] { return HashFile(path, search); }});
        }
        return files;
    }
    const MediumKind kind = ClassifyMedium(source);
    if (kind != MediumKind::OpticalDevice && kind != MediumKind::DiscImage)
        return {};
    ReadOnlyFile file(source, true);
    // The raw form can be made only from whole 2048-byte sectors, and a source without an ISO 9660
    // volume is not taken for a data disc.
    if (!file.ok() || file.size() == 0 || file.size() % static_cast<std::int64_t>(UserDataBytes) != 0 ||
        !file.holdsIsoVolume())
        return {};
    // The size the lists are asked for is that of the raw form: 2048000 bytes are 1000 sectors,
    // which at 2352 bytes each make 2352000. The division is exact after the check above.
    const std::int64_t rawSize = file.size() / static_cast<std::int64_t>(UserDataBytes) * static_cast<std::int64_t>(RawSectorBytes);
    files.push_back({rawSize, [source, &search] { return HashRawForm(source, search); }});
    return files;
}

} // namespace

std::vector<std::string> DatFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened counts as one without dat files; no error is reported.
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.starts_with(".") || !(EndsWithIgnoringAsciiCase(name, ".dat") || EndsWithIgnoringAsciiCase(name, ".xml")))
            continue;
        names.push_back(name);
    }
    closedir(dir);
    // readdir gives names in no fixed order, so they are sorted before the cut; of 300 names the
    // same first 256 then stay on each call.
    std::sort(names.begin(), names.end());
    if (names.size() > DatFilesPerFolder)
        names.resize(DatFilesPerFolder);
    return names;
}

ResultOf<DatList> ReadDatFileAt(const std::string& path)
{
    ReadOnlyFile file(path);
    if (!file.ok())
        return ResultOf<DatList>::failure("it is no regular file that can be read");
    // The cast is sound because ok() has ruled out a negative size.
    if (static_cast<std::uint64_t>(file.size()) > DatFileByteLimit)
        return ResultOf<DatList>::failure("it is larger than " + std::to_string(DatFileByteLimit >> 20) + " MiB");
    DatReader reader;
    std::vector<char> buffer(ReadPiece);
    for (;;) {
        const ssize_t got = file.readSome(buffer.data(), buffer.size());
        if (got < 0)
            return ResultOf<DatList>::failure(std::strerror(errno));
        // The reader can end the loop before the end of the file by refusing a piece; either way
        // finish() gives the result.
        if (got == 0 || !reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            break;
    }
    return reader.finish();
}

LinuxListedDiscs::LinuxListedDiscs(const DriveTable& drives) : drives_(drives) {}

// Goes by file names alone, so a dat file that later fails to read still counts. It touches no
// member and therefore needs no lock.
bool LinuxListedDiscs::holdsLists(const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [](const std::string& folder) { return !DatFilesIn(folder).empty(); });
}

const DatIndex& LinuxListedDiscs::indexOf(const std::vector<std::string>& folders, ListedAnswer& answer)
{
    // The caller must hold mutex_, since the index, the problems and the folders read change here.
    // The order of the folders counts in the comparison, and the same folders in another order are
    // read anew.
    if (!readFolders_ || *readFolders_ != folders) {
        index_ = DatIndex();
        problems_.clear();
        std::uint64_t bytesRead = 0;
        for (const std::string& folder : folders) {
            for (const std::string& name : DatFilesIn(folder)) {
                const std::string path = folder + "/" + name;
                struct stat st {};
                // A file too large on its own is refused by its read, with that reason.
                if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    static_cast<std::uint64_t>(st.st_size) <= DatFileByteLimit) {
                    // Only the file that would pass the limit is skipped, not those after it. With
                    // 500 MiB counted, a 20 MiB file is left out while a later 10 MiB one is still
                    // read, provided each is within the limit for a single file.
                    if (bytesRead + static_cast<std::uint64_t>(st.st_size) > DatListsByteLimit) {
                        problems_.push_back("The dat file " + path + " was left out: the lists before it hold " +
                                            std::to_string(DatListsByteLimit >> 20) + " MiB already.");
                        continue;
                    }
                    bytesRead += static_cast<std::uint64_t>(st.st_size);
                }
                const ResultOf<DatList> list = ReadDatFileAt(path);
                if (list.ok())
                    index_.add(list.value);
                else
                    problems_.push_back("The dat file " + path + " was left out: " + list.error + ".");
            }
        }
        readFolders_ = folders;
    }
    // Copied on each call, so an answer from an index already read names the files left out too.
    answer.problems = problems_;
    return index_;
}

ListedAnswer LinuxListedDiscs::findDataDisc(const std::vector<std::string>& folders, char letter, ListedSearch& search)
{
    // Held through the hashing as well, because index refers to a member that another search could
    // replace; a second search waits until this one ends.
    const std::lock_guard lock(mutex_);
    ListedAnswer answer;
    const DatIndex& index = indexOf(folders, answer);
    const std::optional<Drive> drive = drives_.drive(letter);
    // The answer still carries the problems met in reading the lists.
    if (index.empty() || !drive || drive->mediumSource.empty())
        return answer;
    const std::vector<DiscTrackFile> files = TrackFilesOf(drive->mediumSource, search);
    std::uint64_t toHash = 0;
    // A file of a size that no list holds adds nothing to the total.
    for (const DiscTrackFile& file : files)
        toHash += index.listsSize(file.size) ? static_cast<std::uint64_t>(file.size) : 0;
    search.toHash = toHash;
    answer.found = MatchTrackFiles(index, files);
    answer.stopped = search.stop;
    // A hash given up at a stop comes back empty, so a match made after it rests on incomplete
    // digests and is dropped.
    if (answer.stopped)
        answer.found.reset();
    return answer;
}

// Needs no drive and hashes nothing: the track table itself is looked up. A stop is only reported,
// and what was found stays in the answer.
ListedAnswer LinuxListedDiscs::findAudioDisc(const std::vector<std::string>& folders, const TrackTable& table,
                                             ListedSearch& search)
{
    const std::lock_guard lock(mutex_);
    ListedAnswer answer;
    const DatIndex& index = indexOf(folders, answer);
    answer.found = index.audioDisc(table);
    answer.stopped = search.stop;
    return answer;
}

} // namespace rivo
