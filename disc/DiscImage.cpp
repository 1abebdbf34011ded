// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscImage.h"
#include "base/FileStamp.h"

#include "LimitedChild.h"
#include "MediumSource.h"
#include "TrackSheet.h"

#include <cdio/cdtext.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace rivo {

namespace {

// A CD-TEXT field is at most a few hundred bytes on a real disc.
constexpr std::size_t MaxTitleBytes = 1024;

// Reads the track table, CD-TEXT title and ISO volume of cue, cdrdao and Nero images with libcdio.
// The file's name picks the format, and the sheet check runs before libcdio opens anything.
// ReadDiscImage has a limited child run ParseDiscImage and send the result back as bytes, which
// the parent decodes and keeps by path and file stamp. OpenDiscImageBlocks takes the disc's length
// from that result and fetches blocks through further children. EncodeDiscImage and
// DecodeDiscImage must name the same fields in the same order.
enum class SheetFormat { None, CueSheet, BinOfCueSheet, TocFile, NeroImage };

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal is given no end for b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "disc.bin" -> "disc.cue", "DISC.BIN" -> "DISC.CUE", as libcdio pairs them.
std::string CueSheetOfBin(const std::string& bin)
{
    // Cuts the last three characters and keeps the dot, so the caller must have seen a bin
    // extension already. FormatOf lets through just the two spellings handled here.
    return bin.substr(0, bin.size() - 3) + (bin.ends_with("BIN") ? "CUE" : "cue");
}

// The image's name decides how it is read, as libcdio's own choice by name
// does; nothing is read to guess.
SheetFormat FormatOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // A dot that has a slash after it belongs to a folder: "a.d/disc" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return SheetFormat::None;
    const std::string_view extension = std::string_view(path).substr(dot + 1);
    // Cue and bin are taken in all lower or all upper case alone, so "disc.Cue" is None, while toc
    // and nrg match in any case.
    if (extension == "cue" || extension == "CUE")
        return SheetFormat::CueSheet;
    if ((extension == "bin" || extension == "BIN") &&
        ClassifyMedium(CueSheetOfBin(path)) == MediumKind::DiscImage)
        return SheetFormat::BinOfCueSheet;
    if (EqualIgnoringAsciiCase(extension, "toc"))
        return SheetFormat::TocFile;
    if (EqualIgnoringAsciiCase(extension, "nrg"))
        return SheetFormat::NeroImage;
    return SheetFormat::None;
}

// The data blocks of a disc that libcdio reads: its tracks from sector 0.
class DiscBlocks : public IsoBlockSource {
public:
    // The handle is borrowed, so it must stay open as long as this object is used.
    explicit DiscBlocks(CdIo_t* disc) : disc_(disc)
    {
        // The value serves as a block count, so the last readable block is one below it. With no
        // valid value the count stays 0 and a read of one block or more is refused.
        const lsn_t last = cdio_get_disc_last_lsn(disc);
        if (last != CDIO_INVALID_LSN && last > 0)
            blocks_ = last;
    }

    [[nodiscard]] std::int64_t blockCount() const override { return blocks_; }

    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        if (first < 0 || count < 0 || first + count > blocks_)
            return false;
        return cdio_read_data_sectors(disc_, into, static_cast<lsn_t>(first), IsoBlockBytes,
                                      static_cast<uint32_t>(count)) == DRIVER_OP_SUCCESS;
    }

private:
    CdIo_t* disc_;
    std::int64_t blocks_ = 0;
};

// What the sheet check finds wrong with the image; "" for nothing.
std::string SheetProblem(const std::string& path)
{
    switch (FormatOf(path)) {
    case SheetFormat::CueSheet:
        return CueSheetProblem(path);
    // The sheet is what gets checked for a .bin, the same one OpenChecked then opens.
    case SheetFormat::BinOfCueSheet:
        return CueSheetProblem(CueSheetOfBin(path));
    case SheetFormat::TocFile:
        return TocFileProblem(path);
    case SheetFormat::NeroImage:
        return NrgImageProblem(path);
    case SheetFormat::None:
        return "no cue sheet, cdrdao table or Nero image";
    }
    return "";
}


// ParseDiscImage and the block fetches both open through here, so neither reaches libcdio with a
// sheet that was not checked just before. Null stands for a refused sheet, an unknown format or a
// failed open alike.
CdioHandle OpenChecked(const std::string& path)
{
    QuietCdioLog();
    if (!PassesSheetCheck(path))
        return nullptr;
    switch (FormatOf(path)) {
    case SheetFormat::CueSheet:
        return CdioHandle(cdio_open_cue(path.c_str()));
    case SheetFormat::BinOfCueSheet:
        return CdioHandle(cdio_open_cue(CueSheetOfBin(path).c_str()));
    case SheetFormat::TocFile:
        return CdioHandle(cdio_open_cdrdao(path.c_str()));
    case SheetFormat::NeroImage:
        return CdioHandle(cdio_open_nrg(path.c_str()));
    case SheetFormat::None:
        return nullptr;
    }
    return nullptr;
}

// The answer's words: little-endian integers and length-prefixed texts.
class Writer {
public:
    // Writes the lowest byte first and drops what lies above the given width: number(300, 4) gives
    // 2C 01 00 00.
    void number(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
    void text(std::string_view value)
    {
        // The length takes four bytes, so "abc" becomes 03 00 00 00 and then its three letters.
        // Reader::text expects the same width.
        number(value.size(), 4);
        out_.append(value);
    }
    std::string out_;
};

// Takes the bytes apart in the order Writer put them down, giving nullopt where too few are left.
// at_ never passes the end, so in_.size() - at_ cannot wrap. The bytes are viewed, not copied, and
// must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::optional<std::uint64_t> number(int bytes)
    {
        if (in_.size() - at_ < std::size_t(bytes))
            return std::nullopt;
        std::uint64_t value = 0;
        // Without the unsigned char a byte such as FF would be sign-extended over the higher
        // bytes, and without the widening a shift of 32 or more would be undefined.
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
        at_ += std::size_t(bytes);
        return value;
    }
    std::optional<std::string> text()
    {
        const std::optional<std::uint64_t> length = number(4);
        // The length is held against what is left before substr, which would otherwise quietly
        // return a shorter text.
        if (!length || *length > in_.size() - at_)
            return std::nullopt;
        std::string value(in_.substr(at_, *length));
        at_ += *length;
        return value;
    }
    [[nodiscard]] bool atEnd() const { return at_ == in_.size(); }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// Opens the encoded answer; DecodeDiscImage refuses bytes that do not begin with it.
constexpr std::string_view AnswerMagic = "RIVOIMG1";

// What says that an image is the one already read: its sheet's (or the
// Nero file's) identity and last change.
std::optional<FileStamp> StampOf(const std::string& path)
{
    // A .bin goes by its cue sheet's stamp, so a change to the .bin alone does not make
    // ReadDiscImage read again.
    return StampOfFile(FormatOf(path) == SheetFormat::BinOfCueSheet ? CueSheetOfBin(path) : path);
}

} // namespace

bool IsTrackSheetImage(const std::string& path)
{
    return FormatOf(path) != SheetFormat::None;
}

bool PassesSheetCheck(const std::string& path)
{
    return SheetProblem(path).empty();
}

bool DiscImageContents::allAudio() const
{
    // all_of is true for an empty list, so a disc without tracks is ruled out first.
    return !audio.empty() && std::all_of(audio.begin(), audio.end(), [](bool track) { return track; });
}

// Collects each track's start and kind, then the lead-out, the title and the volume. A missing
// table entry fails the whole parse; a missing title just leaves its field unset.
std::optional<DiscImageContents> ParseDiscImage(const std::string& path)
{
    const CdioHandle disc = OpenChecked(path);
    if (!disc)
        return std::nullopt;
    DiscImageContents contents;
    const track_t first = cdio_get_first_track_num(disc.get());
    const track_t count = cdio_get_num_tracks(disc.get());
    // The bounds of 1 to 99 tracks are also those DecodeDiscImage accepts, so the two must change
    // together.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0 || count > 99)
        return std::nullopt;
    // Counted in unsigned because track_t has eight bits and first + count could wrap in it.
    for (unsigned track = first; track < unsigned(first) + count; ++track) {
        const lsn_t start = cdio_get_track_lsn(disc.get(), static_cast<track_t>(track));
        if (start == CDIO_INVALID_LSN)
            return std::nullopt;
        contents.starts.push_back(start);
        contents.audio.push_back(cdio_get_track_format(disc.get(), static_cast<track_t>(track)) == TRACK_FORMAT_AUDIO);
    }
    const lsn_t leadOut = cdio_get_track_lsn(disc.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LSN)
        return std::nullopt;
    // The lead-out makes starts one longer than audio: track i runs from starts[i] up to starts[i
    // + 1], and starts.back() is the disc's length in sectors.
    contents.starts.push_back(leadOut);
    if (const cdtext_t* text = cdio_get_cdtext(disc.get())) {
        // Track 0 in libcdio's CD-TEXT stands for the disc as a whole. An empty title counts as
        // none, and a long one is cut at MaxTitleBytes.
        if (const char* title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0); title && *title)
            contents.albumTitle = std::string(title, strnlen(title, MaxTitleBytes));
    }
    DiscBlocks blocks(disc.get());
    contents.dataVolume = ReadIsoVolume(blocks);
    return contents;
}

std::optional<DiscImageContents> ReadDiscImage(const std::string& path)
{
    static std::map<std::string, std::pair<FileStamp, std::optional<DiscImageContents>>> read;
    if (!IsTrackSheetImage(path))
        return std::nullopt;
    // The stamp is taken before the read. If the sheet changes meanwhile, the result is kept under
    // the old stamp, and the next call finds a different one and reads again.
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp)
        return std::nullopt;
    // The kept result may itself be nullopt, so an image that failed is not tried again until its
    // sheet changes.
    if (auto known = read.find(path); known != read.end() && known->second.first == *stamp)
        return known->second.second;
    std::optional<DiscImageContents> contents;
    // A sheet the check refuses needs no child; the child checks again what
    // it reads.
    if (PassesSheetCheck(path)) {
        const std::optional<std::string> answer = RunInLimitedChild([&path]() -> std::optional<std::string> {
            const std::optional<DiscImageContents> parsed = ParseDiscImage(path);
            return parsed ? std::optional(EncodeDiscImage(*parsed)) : std::nullopt;
        });
        if (answer)
            contents = DecodeDiscImage(*answer);
    }
    read[path] = {*stamp, contents};
    return contents;
}

namespace {

// Serves reads from the run of blocks fetched last and starts a child when a read falls outside
// it. The image is opened anew in every such child, and nothing of it stays open in this process
// between reads.
class ChildDiscBlocks : public IsoBlockSource {
public:
    ChildDiscBlocks(std::string path, std::int64_t blocks) : path_(std::move(path)), blocks_(blocks) {}

    [[nodiscard]] std::int64_t blockCount() const override { return blocks_; }

    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        if (first < 0 || count < 0 || first + count > blocks_)
            return false;
        // The whole range must lie in the buffer; a partial overlap is fetched again from first.
        // With blocks 0 to 63 held, read(60, 8) misses because 68 is past 64, and fetches from 60.
        // A fetch takes at least ReadAhead blocks but stops at the disc's end: on a disc of 100
        // blocks that one brings 40.
        if (first < cachedFirst_ || first + count > cachedFirst_ + cachedCount())
            if (!fetch(first, std::min(std::max(count, ReadAhead), blocks_ - first)))
                return false;
        std::memcpy(into, cached_.data() + (first - cachedFirst_) * IsoBlockBytes, std::size_t(count * IsoBlockBytes));
        return true;
    }

private:
    // A miss costs a new process and a new open, so reading block after block starts one child for
    // 64 blocks instead of one for each.
    static constexpr std::int64_t ReadAhead = 64;

    [[nodiscard]] std::int64_t cachedCount() const { return std::int64_t(cached_.size()) / IsoBlockBytes; }

    bool fetch(std::int64_t first, std::int64_t count)
    {
        // A local reference lets the lambda capture the path alone and not this.
        const std::string& path = path_;
        std::optional<std::string> bytes = RunInLimitedChild([&path, first, count]() -> std::optional<std::string> {
            const CdioHandle disc = OpenChecked(path);
            if (!disc)
                return std::nullopt;
            // The child measures the disc again, so a range past the length libcdio now gives
            // fails here even when it lies within blocks_.
            DiscBlocks blocks(disc.get());
            std::string read(std::size_t(count * IsoBlockBytes), '\0');
            if (!blocks.read(first, count, read.data()))
                return std::nullopt;
            return read;
        });
        // An answer of another size is a failure, since read() copies by the count it asked for.
        // Clearing the buffer makes the next read of any block fetch again.
        if (!bytes || bytes->size() != std::size_t(count * IsoBlockBytes)) {
            cached_.clear();
            return false;
        }
        cached_ = std::move(*bytes);
        cachedFirst_ = first;
        return true;
    }

    std::string path_;
    std::int64_t blocks_;
    std::string cached_;
    std::int64_t cachedFirst_ = 0;
};

} // namespace

std::unique_ptr<IsoBlockSource> OpenDiscImageBlocks(const std::string& path)
{
    const std::optional<DiscImageContents> contents = ReadDiscImage(path);
    if (!contents || contents->starts.empty() || contents->starts.back() <= 0)
        return nullptr;
    // The last start is the lead-out and so the number of blocks: a lead-out of 5000 allows blocks
    // 0 to 4999.
    return std::make_unique<ChildDiscBlocks>(path, contents->starts.back());
}

// The sheet is checked afresh, because ReadDiscImage keeps no reason for a failure. If the sheet
// passes and the parse was what failed, the sentence ends without one.
std::string UnreadableImageProblem(const std::string& path)
{
    // The check says where a sheet stops being readable; a child that gave
    // no answer says nothing more.
    const std::string why = IsTrackSheetImage(path) ? SheetProblem(path) : "";
    return "\"" + path + "\" is not a readable disc image" + (why.empty() ? "" : ": " + why);
}

// Needs starts to hold one entry more than audio, as ParseDiscImage leaves it. Optional fields are
// a byte of 0 or 1, followed by the value when it is 1.
std::string EncodeDiscImage(const DiscImageContents& contents)
{
    Writer out;
    out.out_.append(AnswerMagic);
    out.number(contents.audio.size(), 4);
    for (std::size_t track = 0; track < contents.audio.size(); ++track) {
        // Going through uint32 keeps the bits of a negative start: -150 is written as FFFFFF6A,
        // and the decoder's casts turn it back into -150.
        out.number(static_cast<std::uint32_t>(contents.starts[track]), 4);
        out.number(contents.audio[track] ? 1 : 0, 1);
    }
    out.number(static_cast<std::uint32_t>(contents.starts.back()), 4);
    out.number(contents.albumTitle ? 1 : 0, 1);
    if (contents.albumTitle)
        out.text(*contents.albumTitle);
    out.number(contents.dataVolume ? 1 : 0, 1);
    if (const std::optional<IsoVolume>& volume = contents.dataVolume) {
        out.text(volume->label);
        out.number(static_cast<std::uint64_t>(volume->blocks), 8);
        out.number(volume->rootFilesSize ? 1 : 0, 1);
        if (volume->rootFilesSize)
            out.number(static_cast<std::uint64_t>(*volume->rootFilesSize), 8);
        // The list has its own flag, so an empty root folder stays distinct from a list that is
        // absent.
        out.number(volume->rootFiles ? 1 : 0, 1);
        if (volume->rootFiles) {
            out.number(volume->rootFiles->size(), 4);
            for (const IsoFileEntry& file : *volume->rootFiles) {
                out.text(file.name);
                out.number(static_cast<std::uint64_t>(file.size), 8);
            }
        }
    }
    // A member is not moved out by a plain return, so the move is spelled out to spare a copy.
    return std::move(out.out_);
}

// Checks every read and every flag, and drops the whole answer at the first that does not fit, so
// no half-filled contents come out.
std::optional<DiscImageContents> DecodeDiscImage(std::string_view bytes)
{
    if (!bytes.starts_with(AnswerMagic))
        return std::nullopt;
    Reader in(bytes.substr(AnswerMagic.size()));
    DiscImageContents contents;
    const std::optional<std::uint64_t> tracks = in.number(4);
    if (!tracks || *tracks == 0 || *tracks > 99)
        return std::nullopt;
    for (std::uint64_t track = 0; track < *tracks; ++track) {
        const std::optional<std::uint64_t> start = in.number(4);
        const std::optional<std::uint64_t> audio = in.number(1);
        if (!start || !audio || *audio > 1)
            return std::nullopt;
        contents.starts.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(*start)));
        contents.audio.push_back(*audio == 1);
    }
    const std::optional<std::uint64_t> leadOut = in.number(4);
    if (!leadOut)
        return std::nullopt;
    contents.starts.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(*leadOut)));
    const std::optional<std::uint64_t> hasTitle = in.number(1);
    if (!hasTitle || *hasTitle > 1)
        return std::nullopt;
    if (*hasTitle) {
        contents.albumTitle = in.text();
        if (!contents.albumTitle)
            return std::nullopt;
    }
    const std::optional<std::uint64_t> hasVolume = in.number(1);
    if (!hasVolume || *hasVolume > 1)
        return std::nullopt;
    if (*hasVolume) {
        IsoVolume volume;
        const std::optional<std::string> label = in.text();
        const std::optional<std::uint64_t> blocks = in.number(8);
        const std::optional<std::uint64_t> hasSize = in.number(1);
        // The reads above may run on after one has failed; that does no harm, as nothing is used
        // before this test.
        if (!label || !blocks || !hasSize || *hasSize > 1)
            return std::nullopt;
        if (*hasSize) {
            const std::optional<std::uint64_t> size = in.number(8);
            if (!size)
                return std::nullopt;
            volume.rootFilesSize = static_cast<std::int64_t>(*size);
        }
        const std::optional<std::uint64_t> hasFiles = in.number(1);
        if (!hasFiles || *hasFiles > 1)
            return std::nullopt;
        volume.label = *label;
        volume.blocks = static_cast<std::int64_t>(*blocks);
        if (*hasFiles) {
            const std::optional<std::uint64_t> count = in.number(4);
            if (!count)
                return std::nullopt;
            std::vector<IsoFileEntry> files;
            // The count is not used to reserve memory. An entry takes at least 12 bytes, so a huge
            // count with 24 bytes left fails by the third entry.
            for (std::uint64_t i = 0; i < *count; ++i) {
                std::optional<std::string> name = in.text();
                const std::optional<std::uint64_t> size = in.number(8);
                if (!name || !size)
                    return std::nullopt;
                files.push_back({std::move(*name), static_cast<std::int64_t>(*size)});
            }
            volume.rootFiles = std::move(files);
        }
        contents.dataVolume = std::move(volume);
    }
    // Bytes left over mean that the two sides disagree on the layout, so the answer is refused.
    if (!in.atEnd())
        return std::nullopt;
    return contents;
}

} // namespace rivo
