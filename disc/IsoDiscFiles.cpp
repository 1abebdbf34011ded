// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsoDiscFiles.h"
#include "IsoRecord.h"

#include "base/AsciiText.h"
#include "base/TextCodecs.h"

#include <algorithm>
#include <cstring>

namespace rivo {

namespace {

// Finds and reads files by path in an ISO 9660 volume, taking its blocks from an IsoBlockSource.
// The constructor checks the primary descriptor and settles the root folder and the one naming
// scheme used from then on. A lookup walks from that root one component at a time, and each folder
// on the way is parsed once and kept by its extent and size. The extent and size a lookup returns
// are what a later read needs. Extents and sizes come from the disc itself, so they are checked
// against the volume's readable range before file or folder data is read.
constexpr std::int64_t PrimaryDescriptorBlock = 16;
// Descriptors after the primary one looked at for a Joliet one.
constexpr std::int64_t MaxDescriptors = 32;
// A folder on the way to a program: a root of 40,000 files with long Rock
// Ridge names takes some 15 MiB. Folders read are kept, up to a total.
constexpr std::int64_t MaxDirectoryBytes = 32 << 20;
constexpr std::int64_t MaxDirectoryBytesRead = 64 << 20;
// Counts the file's own name too, so a file may lie at most 15 folders below the root.
constexpr std::size_t MaxDepth = 16;

// Joliet texts are UCS-2 (UTF-16 where a writer put a pair), big-endian.
std::string FromJoliet(const unsigned char* bytes, std::size_t length)
{
    return Utf16ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), length), true);
}

// "README.TXT;1" -> "README.TXT", "README.;1" -> "README".
std::string WithoutVersion(std::string name)
{
    const std::size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos)
        name.erase(semicolon);
    // A name made of dots alone is left as it is, so stripping cannot turn one such name into
    // another.
    if (name.size() > 1 && name.back() == '.' && name.find_first_not_of('.') != std::string::npos)
        name.pop_back();
    return name;
}

// Bytes 88 to 90 hold the escape sequence that marks a supplementary descriptor as Joliet, one for
// each of the three UCS-2 levels. Other supplementary descriptors are passed over.
bool IsJolietEscape(const unsigned char* descriptor)
{
    return descriptor[88] == '%' && descriptor[89] == '/' &&
           (descriptor[90] == '@' || descriptor[90] == 'C' || descriptor[90] == 'E');
}

// The Rock Ridge name of a record (its NM fields in the record itself); ""
// when it has none.
std::string RockRidgeName(const unsigned char* fields, std::size_t length)
{
    std::string name;
    ForEachSystemUseField(fields, length, [&name](const unsigned char* field, std::size_t fieldLength) {
        // The name's text follows five bytes of signature, length, version and flags. A long name
        // may be split over several fields, so the parts are joined in order.
        if (IsNamePart(field, fieldLength))
            name.append(reinterpret_cast<const char*>(field + 5), fieldLength - 5);
        return true;
    });
    return name;
}

} // namespace

IsoDiscFiles::IsoDiscFiles(IsoBlockSource& medium) : medium_(medium)
{
    if (medium.blockCount() <= PrimaryDescriptorBlock)
        return;
    unsigned char descriptor[IsoBlockBytes];
    if (!medium.read(PrimaryDescriptorBlock, 1, reinterpret_cast<char*>(descriptor)) || descriptor[0] != 1 ||
        std::memcmp(descriptor + 1, "CD001", 5) != 0)
        return;
    valid_ = true;
    // The volume's declared size counts from its own start, while reads use the medium's block
    // numbers. A volume starting at block 1000 that declares 500 blocks ends at 1500, or at 1400
    // if the medium stops there.
    readableBlocks_ = std::min<std::int64_t>(medium.volumeStart() + LittleEndian32(descriptor + 80), medium.blockCount());
    // The root folder's record is embedded in the descriptor at byte 156, laid out like any other
    // directory record.
    rootExtent_ = LittleEndian32(descriptor + 156 + RecordExtent);
    rootSize_ = LittleEndian32(descriptor + 156 + RecordDataLength);

    std::int64_t jolietExtent = -1;
    std::int64_t jolietSize = 0;
    for (std::int64_t block = PrimaryDescriptorBlock + 1;
         block <= PrimaryDescriptorBlock + MaxDescriptors && block < medium.blockCount(); ++block) {
        if (!medium.read(block, 1, reinterpret_cast<char*>(descriptor)) || std::memcmp(descriptor + 1, "CD001", 5) != 0 ||
            descriptor[0] == 255)
            break;
        if (descriptor[0] == 2 && IsJolietEscape(descriptor)) {
            jolietLabel_ = FromJoliet(descriptor + 40, 32);
            while (!jolietLabel_.empty() && (jolietLabel_.back() == ' ' || jolietLabel_.back() == '\0'))
                jolietLabel_.pop_back();
            if (const std::size_t nul = jolietLabel_.find('\0'); nul != std::string::npos)
                jolietLabel_.erase(nul);
            // Held in locals for now, because Rock Ridge on the primary tree takes precedence and
            // the buffer is about to be reused.
            jolietExtent = LittleEndian32(descriptor + 156 + RecordExtent);
            jolietSize = LittleEndian32(descriptor + 156 + RecordDataLength);
            break;
        }
    }

    // A Linux mount takes Rock Ridge over Joliet: the primary root's own
    // record "." says whether the disc has it.
    if (inside(rootExtent_, IsoBlockBytes) && medium.read(rootExtent_, 1, reinterpret_cast<char*>(descriptor))) {
        const std::size_t length = descriptor[0];
        const std::size_t nameLength = descriptor[RecordNameLength];
        // The system use area starts at an even offset, so a name of even length is followed by a
        // pad byte: a 1-byte name puts it at 34, a 2-byte name at 36.
        const std::size_t systemUse = RecordName + nameLength + (nameLength % 2 == 0 ? 1 : 0);
        if (length >= RecordName + 1 && systemUse + 7 <= length && std::memcmp(descriptor + systemUse, "SP", 2) == 0 &&
            descriptor[systemUse + 4] == 0xBE && descriptor[systemUse + 5] == 0xEF) {
            naming_ = Naming::RockRidge;
            // The SP field's last byte says how many bytes to skip at the start of the system use
            // area in the other records; readDirectory applies it.
            susSkip_ = descriptor[systemUse + 6];
            return;
        }
    }
    if (jolietExtent >= 0) {
        naming_ = Naming::Joliet;
        rootExtent_ = jolietExtent;
        rootSize_ = jolietSize;
    }
}

// Whether `bytes` bytes from block `first` lie in the readable range. With 100 readable blocks,
// 4096 bytes from block 98 fit and 4097 do not. A start at or past the end fails even for zero
// bytes.
bool IsoDiscFiles::inside(std::int64_t first, std::int64_t bytes) const
{
    return first >= 0 && bytes >= 0 && first < readableBlocks_ && bytes <= (readableBlocks_ - first) * IsoBlockBytes;
}

const std::vector<IsoDiscFiles::Entry>* IsoDiscFiles::directory(std::int64_t extent, std::int64_t size)
{
    if (auto known = directories_.find({extent, size}); known != directories_.end())
        return known->second ? &*known->second : nullptr;
    // The empty entry is made before the checks, so a folder that is refused or cannot be read is
    // remembered as a failure and not tried again.
    std::optional<std::vector<Entry>>& kept = directories_[{extent, size}];
    if (!inside(extent, size) || size > MaxDirectoryBytes || bytesRead_ + size > MaxDirectoryBytesRead)
        return nullptr;
    // Charged before the read, so failed reads use up the total as well.
    bytesRead_ += size;
    kept = readDirectory(extent, size);
    return kept ? &*kept : nullptr;
}

std::optional<std::vector<IsoDiscFiles::Entry>> IsoDiscFiles::readDirectory(std::int64_t extent, std::int64_t size)
{
    const std::int64_t blocks = (size + IsoBlockBytes - 1) / IsoBlockBytes;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(blocks * IsoBlockBytes));
    if (blocks > 0 && !medium_.read(extent, blocks, reinterpret_cast<char*>(bytes.data())))
        return std::nullopt;
    std::vector<Entry> entries;
    for (std::int64_t block = 0; block < blocks; ++block) {
        const unsigned char* data = bytes.data() + block * IsoBlockBytes;
        // The last block counts only up to the folder's size: for 3000 bytes, the second block has
        // 952 in use.
        const std::size_t used = static_cast<std::size_t>(std::min(IsoBlockBytes, size - block * IsoBlockBytes));
        // Records never cross a block; a zero length byte pads the rest of it.
        for (std::size_t at = 0; at + RecordName <= used;) {
            const unsigned char* record = data + at;
            const std::size_t length = record[0];
            if (length < RecordName + 1 || at + length > used)
                break;
            // Moves on before the checks below, so that skipping a record still advances the loop.
            at += length;
            const std::size_t nameLength = record[RecordNameLength];
            // One-byte names 0 and 1 are the folder itself and its parent. Leaving them out keeps
            // a lookup from going round in circles or upwards.
            if (RecordName + nameLength > length || (nameLength == 1 && record[RecordName] <= 1))
                continue;
            Entry entry;
            entry.extent = LittleEndian32(record + RecordExtent);
            entry.size = LittleEndian32(record + RecordDataLength);
            entry.directory = (record[RecordFlags] & FlagDirectory) != 0;
            entry.continues = (record[RecordFlags] & FlagMultiExtent) != 0;
            const std::size_t systemUse = RecordName + nameLength + (nameLength % 2 == 0 ? 1 : 0);
            // The comparison also keeps the unsigned subtraction from wrapping when the skip
            // reaches past the record.
            if (naming_ == Naming::RockRidge && systemUse + susSkip_ < length)
                entry.name = RockRidgeName(record + systemUse + susSkip_, length - systemUse - susSkip_);
            // A record without a Rock Ridge name falls back to its plain ISO name in the case
            // stored; lower case is applied only under Naming::Lower.
            if (entry.name.empty()) {
                if (naming_ == Naming::Joliet)
                    entry.name = WithoutVersion(FromJoliet(record + RecordName, nameLength));
                else {
                    entry.name = WithoutVersion(std::string(reinterpret_cast<const char*>(record + RecordName), nameLength));
                    if (naming_ == Naming::Lower)
                        entry.name = LowerAscii(entry.name);
                }
            }
            if (!entry.name.empty() && entry.name.find('\0') == std::string::npos)
                entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// An exact spelling wins at once. Otherwise the smallest name in byte order among those differing
// only in case is taken, so the result does not depend on record order: "setup.exe" picks
// "SETUP.EXE" over "Setup.exe".
std::optional<IsoDiscFiles::File> IsoDiscFiles::find(const std::vector<std::string>& components)
{
    if (!valid_ || components.empty() || components.size() > MaxDepth)
        return std::nullopt;
    File file;
    std::int64_t extent = rootExtent_;
    std::int64_t size = rootSize_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::vector<Entry>* entries = directory(extent, size);
        if (!entries)
            return std::nullopt;
        const Entry* found = nullptr;
        for (const Entry& entry : *entries) {
            if (entry.name == components[i]) {
                found = &entry;
                break;
            }
            if (EqualIgnoringAsciiCase(entry.name, components[i]) && (!found || entry.name < found->name))
                found = &entry;
        }
        const bool last = i + 1 == components.size();
        // Each component before the last must be a folder and the last must not be, so a path
        // ending at a folder finds nothing.
        if (!found || found->directory == last)
            return std::nullopt;
        file.names.push_back(found->name);
        // This extent and size open the next folder, or after the last component describe the file
        // itself.
        extent = found->extent;
        size = found->size;
    }
    file.extent = extent;
    file.size = size;
    return file;
}

// A file longer than `maxBytes` is cut to that length without any sign of it; the caller can
// compare with file.size.
std::optional<std::string> IsoDiscFiles::read(const File& file, std::size_t maxBytes)
{
    const std::int64_t wanted = std::min<std::int64_t>(file.size, static_cast<std::int64_t>(maxBytes));
    if (!inside(file.extent, wanted))
        return std::nullopt;
    const std::int64_t blocks = (wanted + IsoBlockBytes - 1) / IsoBlockBytes;
    // The medium reads whole blocks, so the buffer is rounded up and trimmed afterwards: 2049
    // wanted bytes need 4096.
    std::string bytes(static_cast<std::size_t>(blocks * IsoBlockBytes), '\0');
    if (blocks > 0 && !medium_.read(file.extent, blocks, bytes.data()))
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(wanted));
    return bytes;
}

std::optional<IsoDiscFilesSummary> ReadIsoDiscFilesFromBytes(const std::string& image)
{
    MemoryBlocks medium(image);
    IsoDiscFiles files(medium);
    if (!files.valid())
        return std::nullopt;
    IsoDiscFilesSummary summary;
    summary.jolietLabel = files.jolietLabel();
    // A missing or unreadable autorun.inf does not fail the summary; nullopt is kept for an image
    // without a valid volume.
    if (const std::optional<IsoDiscFiles::File> autorun = files.find({"autorun.inf"}))
        summary.autorunInf = files.read(*autorun, 64 * 1024);
    return summary;
}

} // namespace rivo
