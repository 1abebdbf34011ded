// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsoVolumeReader.h"
#include "IsoRecord.h"

#include <algorithm>
#include <cstring>

namespace rivo {

namespace {

constexpr std::int64_t PrimaryDescriptorBlock = 16;
// A root of 40,000 files with long Rock Ridge names takes some 15 MiB.
constexpr std::int64_t MaxDirectoryBytes = 32 << 20;
constexpr std::int64_t BlocksPerRead = 32;
// Continuation areas of Rock Ridge fields followed for one volume (each hop
// counts, whether its block was read already or not) and for one record;
// the bytes of names taken from them for one volume; a name's length (a
// Linux name has at most 255 bytes).
constexpr int MaxContinuationHops = 4096;
constexpr int MaxContinuationsPerRecord = 8;
constexpr std::size_t MaxContinuedNameBytes = 1 << 20;
constexpr std::size_t MaxNameBytes = 1024;

// The volume identifier up to its first NUL, trailing blanks removed.
std::string LabelOf(const unsigned char* descriptor)
{
    const char* id = reinterpret_cast<const char*>(descriptor + 40);
    std::string label(id, strnlen(id, 32));
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

// ISO 9660 names carry a version ("README.TXT;1", "README.;1"); the name a
// user sees has neither the version nor the dot of an empty extension (a
// name of dots alone, "...;1", keeps its dots).
std::string_view Visible(std::string_view name)
{
    const std::size_t semicolon = name.rfind(';');
    if (semicolon != std::string_view::npos && semicolon + 1 < name.size() &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string_view::npos) {
        name = name.substr(0, semicolon);
        if (name.size() > 1 && name.back() == '.' && name.find_first_not_of('.') != std::string_view::npos)
            name.remove_suffix(1);
    }
    return name;
}

void MakeVisible(std::string& name)
{
    name.resize(Visible(name).size());
}

// Names that are no file of the directory. The folder's own and parent
// entries are told by their name bytes 0 and 1 alone: a file may be named
// "...;1", or by Rock Ridge anything but "." and "..".
bool IsNoFileName(std::string_view name)
{
    return name.empty();
}

// The name of a record whose fields hold at most one name field and no
// continuation, without copying it; nullopt for any other record.
std::optional<std::string_view> SimpleName(const unsigned char* record, std::size_t nameLength,
                                           const unsigned char* fields, std::size_t length)
{
    std::string_view rockRidge;
    bool simple = true;
    ForEachSystemUseField(fields, length, [&](const unsigned char* field, std::size_t fieldLength) {
        if (IsNamePart(field, fieldLength)) {
            simple = rockRidge.empty() && fieldLength > 5;
            rockRidge = std::string_view(reinterpret_cast<const char*>(field + 5), fieldLength - 5);
        } else if (IsField(field, "CE")) {
            simple = false;
        }
        return simple;
    });
    if (!simple)
        return std::nullopt;
    if (!rockRidge.empty())
        return rockRidge;
    return std::string_view(reinterpret_cast<const char*>(record + RecordName), nameLength);
}

class RootDirectoryReader {
public:
    RootDirectoryReader(IsoBlockSource& medium, std::int64_t readableBlocks, IsoListing listing)
        : medium_(medium), readableBlocks_(readableBlocks), names_(listing == IsoListing::Names)
    {
    }

    // Reads the root into the volume's listing and size; false when it cannot be read.
    bool read(std::int64_t extent, std::int64_t bytes, IsoVolume& volume)
    {
        if (!inside(extent, bytes) || bytes > MaxDirectoryBytes)
            return false;
        const std::int64_t blocks = (bytes + IsoBlockBytes - 1) / IsoBlockBytes;
        std::vector<char> chunk(static_cast<std::size_t>(std::min(blocks, BlocksPerRead) * IsoBlockBytes));
        for (std::int64_t done = 0; done < blocks;) {
            const std::int64_t count = std::min(blocks - done, BlocksPerRead);
            if (!medium_.read(extent + done, count, chunk.data()))
                return false;
            for (std::int64_t block = 0; block < count; ++block) {
                const std::int64_t used = std::min(IsoBlockBytes, bytes - (done + block) * IsoBlockBytes);
                readBlock(reinterpret_cast<const unsigned char*>(chunk.data()) + block * IsoBlockBytes,
                          static_cast<std::size_t>(used), done + block == 0);
            }
            done += count;
        }
        volume.rootFilesSize = size_;
        if (names_)
            volume.rootFiles = std::move(files_);
        return true;
    }

private:
    // Whether `bytes` from block `first` lie inside both the volume and the medium.
    [[nodiscard]] bool inside(std::int64_t first, std::int64_t bytes) const
    {
        return first >= 0 && bytes >= 0 && first < readableBlocks_ &&
               bytes <= (readableBlocks_ - first) * IsoBlockBytes;
    }

    // Records never cross a block; a zero length byte pads the rest of it.
    void readBlock(const unsigned char* block, std::size_t used, bool first)
    {
        std::size_t at = 0;
        bool firstRecord = first;
        while (at + RecordName <= used) {
            const std::size_t length = block[at];
            if (length < RecordName + 1 || at + length > used)
                return;
            readRecord(block + at, length, firstRecord);
            firstRecord = false;
            at += length;
        }
    }

    void readRecord(const unsigned char* record, std::size_t length, bool self)
    {
        const std::size_t nameLength = record[RecordNameLength];
        if (RecordName + nameLength > length)
            return;
        const std::size_t systemUse = RecordName + nameLength + (nameLength % 2 == 0 ? 1 : 0);
        if (self) {
            // The root's own record "." says where each record's fields start.
            if (systemUse + 7 <= length && std::memcmp(record + systemUse, "SP", 2) == 0 &&
                record[systemUse + 4] == 0xBE && record[systemUse + 5] == 0xEF)
                susSkip_ = record[systemUse + 6];
            return;
        }
        if (nameLength == 1 && (record[RecordName] == 0 || record[RecordName] == 1))
            return;
        if (record[RecordFlags] & FlagDirectory)
            return;
        const std::int64_t size = LittleEndian32(record + RecordDataLength);
        // Sizes alone need no name kept: most records' name is read where it
        // stands.
        if (!names_) {
            const std::size_t fieldsAt = systemUse + susSkip_;
            const std::optional<std::string_view> simple =
                fieldsAt < length ? SimpleName(record, nameLength, record + fieldsAt, length - fieldsAt)
                                  : std::string_view(reinterpret_cast<const char*>(record + RecordName), nameLength);
            if (simple) {
                if (!IsNoFileName(Visible(*simple)))
                    size_ += size;
                return;
            }
        }
        // One buffer for every name read whole.
        std::string& name = name_;
        name.clear();
        if (systemUse + susSkip_ < length)
            rockRidgeName(record + systemUse + susSkip_, length - systemUse - susSkip_, name);
        if (name.empty())
            name.assign(reinterpret_cast<const char*>(record + RecordName), nameLength);
        MakeVisible(name);
        if (IsNoFileName(name))
            return;
        size_ += size;
        if (!names_)
            return;
        // A file beyond 4 GiB is several records under one name, one per
        // extent, one after the other.
        if (!files_.empty() && files_.back().name == name)
            files_.back().size += size;
        else
            files_.push_back({name, size});
    }

    // The Rock Ridge name (NM fields, continued through CE areas); "" when none.
    void rockRidgeName(const unsigned char* fields, std::size_t length, std::string& name)
    {
        std::pair<std::int64_t, std::uint32_t> visited[MaxContinuationsPerRecord];
        int hops = 0;
        while (true) {
            std::int64_t nextBlock = -1;
            std::uint32_t nextOffset = 0;
            std::uint32_t nextLength = 0;
            ForEachSystemUseField(fields, length, [&](const unsigned char* field, std::size_t fieldLength) {
                if (IsNamePart(field, fieldLength)) {
                    const std::size_t part = std::min(fieldLength - 5, MaxNameBytes - name.size());
                    if (hops > 0 && part > continuedNameBytesLeft_)
                        return false;
                    name.append(reinterpret_cast<const char*>(field + 5), part);
                    if (hops > 0)
                        continuedNameBytesLeft_ -= part;
                } else if (IsField(field, "CE") && fieldLength >= 28) {
                    nextBlock = LittleEndian32(field + 4);
                    nextOffset = LittleEndian32(field + 12);
                    nextLength = LittleEndian32(field + 20);
                }
                return true;
            });
            if (nextBlock < 0 || name.size() >= MaxNameBytes || hops >= MaxContinuationsPerRecord ||
                continuationHops_ >= MaxContinuationHops || nextOffset >= IsoBlockBytes ||
                nextLength > IsoBlockBytes - nextOffset || !inside(nextBlock, IsoBlockBytes))
                break;
            // A continuation that leads back to an area already read ends the name.
            const std::pair<std::int64_t, std::uint32_t> area {nextBlock, nextOffset};
            if (std::find(visited, visited + hops, area) != visited + hops)
                break;
            visited[hops++] = area;
            ++continuationHops_;
            if (!continuation(nextBlock))
                break;
            fields = continuationData_.data() + nextOffset;
            length = nextLength;
        }
    }

    // The block of a continuation area, kept while the next record asks for it again.
    bool continuation(std::int64_t block)
    {
        if (block == continuationBlock_)
            return true;
        continuationData_.resize(IsoBlockBytes);
        continuationBlock_ = -1;
        if (!medium_.read(block, 1, reinterpret_cast<char*>(continuationData_.data())))
            return false;
        continuationBlock_ = block;
        return true;
    }

    IsoBlockSource& medium_;
    const std::int64_t readableBlocks_;
    std::size_t susSkip_ = 0;
    const bool names_;
    std::vector<IsoFileEntry> files_;
    std::int64_t size_ = 0;
    std::string name_;
    std::int64_t continuationBlock_ = -1;
    std::vector<unsigned char> continuationData_;
    int continuationHops_ = 0;
    std::size_t continuedNameBytesLeft_ = MaxContinuedNameBytes;
};

} // namespace

namespace {

bool ReadPrimaryDescriptor(IsoBlockSource& medium, unsigned char* descriptor)
{
    if (medium.blockCount() <= PrimaryDescriptorBlock)
        return false;
    if (!medium.read(PrimaryDescriptorBlock, 1, reinterpret_cast<char*>(descriptor)))
        return false;
    return descriptor[0] == 1 && std::memcmp(descriptor + 1, "CD001", 5) == 0 && descriptor[6] == 1;
}

} // namespace

MemoryBlocks::MemoryBlocks(std::string_view bytes) : bytes_(bytes) {}

std::int64_t MemoryBlocks::blockCount() const
{
    return static_cast<std::int64_t>((bytes_.size() + IsoBlockBytes - 1) / IsoBlockBytes);
}

bool MemoryBlocks::read(std::int64_t first, std::int64_t count, char* into)
{
    if (first < 0 || count < 0 || first + count > blockCount())
        return false;
    const std::size_t start = static_cast<std::size_t>(first * IsoBlockBytes);
    const std::size_t wanted = static_cast<std::size_t>(count * IsoBlockBytes);
    const std::size_t present = std::min(wanted, bytes_.size() - start);
    std::memcpy(into, bytes_.data() + start, present);
    std::memset(into + present, 0, wanted - present);
    return true;
}

bool HasIsoVolumeDescriptor(IsoBlockSource& medium)
{
    unsigned char descriptor[IsoBlockBytes];
    return ReadPrimaryDescriptor(medium, descriptor);
}

std::optional<IsoVolume> ReadIsoVolume(IsoBlockSource& medium, IsoListing listing)
{
    unsigned char descriptor[IsoBlockBytes];
    if (!ReadPrimaryDescriptor(medium, descriptor))
        return std::nullopt;
    IsoVolume volume;
    volume.label = LabelOf(descriptor);
    volume.blocks = LittleEndian32(descriptor + 80);
    const unsigned char* root = descriptor + 156;
    RootDirectoryReader reader(medium, std::min(medium.volumeStart() + volume.blocks, medium.blockCount()), listing);
    (void)reader.read(LittleEndian32(root + RecordExtent), LittleEndian32(root + RecordDataLength), volume);
    return volume;
}

std::optional<IsoVolume> ReadIsoVolumeFromBytes(std::string_view image, IsoListing listing)
{
    MemoryBlocks medium(image);
    return ReadIsoVolume(medium, listing);
}

} // namespace rivo
