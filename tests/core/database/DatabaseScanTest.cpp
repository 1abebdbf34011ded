// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the search of a database file's bytes for a disc's entry against
// the plain way: every line ParseRecords finds read as a record, the first
// match from record 10 on.
#include "core/database/DatabaseFile.h"
#include "core/database/DatabaseScan.h"
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace rivo;

namespace {

const std::string Fixed = [] {
    std::string lines;
    for (int n = 1; n <= 9; ++n)
        lines += "2506,0,\"class\",\"\",\"\",\"\",\"GAME\",\" 42\"\r\n";
    return lines;
}();

DiscIdentity Data(const std::string& label, const std::string& size)
{
    return {"E:\\", label, size, 0};
}

DiscIdentity Audio(std::int32_t id)
{
    return {"", "", "", id};
}

// The first entry a look at every record finds, 0 for none.
int RecordByParsing(std::string_view bytes, const DiscIdentity& disc)
{
    const std::vector<std::string_view> lines = DatabaseLines(bytes);
    for (std::size_t i = FirstDiscEntry - 1; i < lines.size(); ++i) {
        const DiscRecordView record = ParseRecordLineView(lines[i]);
        if (disc.AudioId != 0 ? record.DiscId == disc.AudioId
                              : record.VolLabel == disc.DiscLabel && record.SizeText == disc.DiscSizeText)
            return static_cast<int>(i + 1);
    }
    return 0;
}

// A file's bytes handed out in pieces of at most `most` bytes (and at most
// the room given), the first piece ending at `cut` where that is not npos;
// the largest room asked for is kept.
struct PieceSource {
    explicit PieceSource(std::string_view bytes, std::size_t most = SIZE_MAX, std::size_t cut = std::string_view::npos)
        : bytes(bytes), most(most), cut(cut)
    {
    }
    std::string_view bytes;
    std::size_t most;
    std::size_t cut;
    std::size_t at = 0;
    std::size_t largestRoom = 0;
    std::optional<std::size_t> failAt;

    std::optional<std::size_t> operator()(char* into, std::size_t room)
    {
        largestRoom = std::max(largestRoom, room);
        if (failAt && at >= *failAt)
            return std::nullopt;
        std::size_t size = std::min({room, most, bytes.size() - at});
        if (at < cut)
            size = std::min(size, cut - at);
        std::memcpy(into, bytes.data() + at, size);
        at += size;
        return size;
    }
};

// What the read in pieces finds, against the search of the whole bytes.
void ExpectPiecesFindWhatTheBytesShow(std::string_view bytes, const DiscIdentity& disc, PieceSource source, std::size_t bufferSize,
                                      const std::string& what)
{
    const EntryScan whole = ScanForDiscEntry(bytes, disc);
    const std::optional<EntryLines> pieces = FindEntryInPieces(std::ref(source), disc, bufferSize);
    if (!whole.scanned || !whole.entry) {
        EXPECT_FALSE(pieces) << what;
        return;
    }
    ASSERT_TRUE(pieces) << what;
    const std::vector<std::string_view> lines = DatabaseLines(bytes);
    EXPECT_EQ(pieces->record, whole.entry->record) << what;
    EXPECT_EQ(pieces->entryLine, bytes.substr(whole.entry->offset, whole.entry->length)) << what;
    EXPECT_EQ(pieces->fixedLines, bytes.substr(0, lines[LastClassRecord].data() - bytes.data())) << what;
}

} // namespace

TEST(DatabaseScan, FindsWhatReadingEveryRecordFinds)
{
    struct Case {
        const char* what;
        std::string entries;   // after the nine fixed records
        DiscIdentity disc;
        int expected;          // the record, 0 for none
    };
    const std::string plain = "0,2,\"Game\",\"GO.EXE\",\"\",\"\",\"GAME\",\" 42\"\r\n";
    const Case cases[] = {
        {"the fixed records never match", "", Data("GAME", " 42"), 0},
        {"a plain entry", plain, Data("GAME", " 42"), 10},
        {"the lower of two equal entries wins", "0,2,\"A\",\"\",\"\",\"\",\"GAME\",\" 42\"\r\n" + plain, Data("GAME", " 42"), 10},
        {"duplicates after another entry", "0,2,\"x\",\"\",\"\",\"\",\"OTHER\",\" 1\"\r\n" + plain + plain, Data("GAME", " 42"), 11},
        {"a size that only begins the stored one", "0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 421\"\r\n" + plain, Data("GAME", " 42"), 11},
        {"the key in another field", "0,2,\"GAME\",\" 42\",\"\",\"\",\"\",\"\"\r\n" + plain, Data("GAME", " 42"), 11},
        {"the key in a title", "0,2,\"GAME\",\"\",\"\",\"\",\"X\",\" 42\"\r\n", Data("GAME", " 42"), 0},
        {"a field left unquoted", "0,2,Game,,,, GAME , \" 42\"\r\n", Data("GAME", " 42"), 10},
        {"a blank-led text is only ever quoted", "0,2,a,b,c,d,GAME, 42\r\n", Data("GAME", " 42"), 0},
        {"an unclosed quote runs to the line end", "0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 42\r\n", Data("GAME", " 42"), 10},
        {"an unclosed quote at the end of the file", "0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 42", Data("GAME", " 42"), 10},
        {"what follows a closing quote is skipped", "0,2,\"\",\"\",\"\",\"\",\"GAME\"xx , \" 42\" yy\r\n", Data("GAME", " 42"), 10},
        {"CR-only line ends", "0,2,\"\",\"\",\"\",\"\",\"A\",\" 1\"\r0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 42\"\r", Data("GAME", " 42"), 11},
        {"LF-only line ends", "\n\n0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 42\"\n", Data("GAME", " 42"), 12},
        {"CR CR LF is two line ends", "\r\r\n" + plain, Data("GAME", " 42"), 12},
        {"a Ctrl-Z end mark", plain + "\x1a", Data("GAME", " 42"), 10},
        {"a Ctrl-Z inside the last line", "0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 42\x1a", Data("GAME", " 42"), 0},
        {"an empty label", "0,2,\"\",\"\",\"\",\"\",\"GAME\",\" 7\"\r\n0,2,\"\",\"\",\"\",\"\",\"\",\" 7\"\r\n", Data("", " 7"), 11},
        {"a missing label field", "0,2,\"\"\r\n0,2\r\n", Data("", " 0x"), 0},
        {"a label with a comma", "0,2,\"\",\"\",\"\",\"\",\"A,B\",\" 42\"\r\n", Data("A,B", " 42"), 10},
        {"a label with a quote", "0,2,\"\",\"\",\"\",\"\",A\"B,\" 42\"\r\n", Data("A\"B", " 42"), 10},
        {"a label with a line break matches nothing", plain, Data("GA\nME", " 42"), 0},
        {"a long label", "0,2,\"\",\"\",\"\",\"\",\"" + std::string(100, 'L') + "\",\" 4\"\r\n", Data(std::string(100, 'L'), " 4"), 10},
        {"an audio number", "7,1,\"\"\r\n17,1,\"\"\r\n  +0017x,1\r\n", Audio(17), 11},
        {"an audio number among the fixed records only", "", Audio(2506), 0},
        {"a quoted audio number", "\"9999b\",1\r\n\" +09999\"\r\n", Audio(9999), 10},
        {"a negative audio number", "-5,1\r\n5,1\r\n", Audio(5), 11},
        {"an audio number in a later field", "1,17,\"17\"\r\n", Audio(17), 0},
        {"a clamped audio number", "99999999999,1\r\n", Audio(2147483647), 10},
    };
    for (const Case& c : cases) {
        const std::string bytes = Fixed + c.entries;
        ASSERT_EQ(RecordByParsing(bytes, c.disc), c.expected) << c.what << " (the table itself)";
        const EntryScan scan = ScanForDiscEntry(bytes, c.disc);
        if (scan.scanned) {
            EXPECT_EQ(scan.entry ? scan.entry->record : 0, c.expected) << c.what;
            if (scan.entry) {
                const std::vector<std::string_view> lines = DatabaseLines(bytes);
                EXPECT_EQ(bytes.substr(scan.entry->offset, scan.entry->length), lines[static_cast<std::size_t>(c.expected - 1)]) << c.what;
            }
        }
        // Read through buffers of every small size, in pieces of every
        // small size, as it is found in the whole bytes.
        for (const std::size_t buffer : {1, 2, 3, 5, 8, 13, 31, 64, 4096})
            for (const std::size_t most : {std::size_t{1}, std::size_t{3}, SIZE_MAX})
                ExpectPiecesFindWhatTheBytesShow(bytes, c.disc, PieceSource(bytes, most), buffer,
                                                 std::string(c.what) + " (buffer " + std::to_string(buffer) + ", pieces " + std::to_string(most) + ")");
        // The lookup on a table read from the bytes says the same, and the
        // entry it found reads as the one at that place.
        const DiscRecords table = ParseDatabase(bytes);
        const DiscLookup found = LookUpDisc(table, c.disc);
        EXPECT_EQ(found.DiscFound, c.expected != 0) << c.what;
        if (c.expected != 0) {
            EXPECT_EQ(found.CurRec, c.expected) << c.what;
            EXPECT_EQ(table[c.expected], ParseRecordLine(DatabaseLines(bytes)[static_cast<std::size_t>(c.expected - 1)])) << c.what;
        } else {
            EXPECT_EQ(found.CurRec, static_cast<int>(std::max<std::size_t>(DatabaseLines(bytes).size(), 9)) + 1) << c.what;
        }
        EXPECT_EQ(table.RecCount(), std::max(static_cast<int>(DatabaseLines(bytes).size()), 9)) << c.what;
    }
}

TEST(DatabaseScan, AFileReadThroughABufferIsSearchedAcrossItsEnds)
{
    // The buffer's end at every place of the file: inside the key, between
    // a line's CR and its LF, on either side of a lone CR or LF, inside a
    // Ctrl-Z end mark; and a buffer smaller than a line, which grows.
    const std::string entries = "0,2,\"A\",\"\",\"\",\"\",\"GAME\",\" 4\"\r\n"
                                "0,2,\"B\",\"\",\"\",\"\",\"GAME\",\" 421\"\r"
                                "0,2,\"C\",\"\",\"\",\"\",\"GAME\",\" 42\r\n"
                                "\n0,2,\"D\",\"\",\"\",\"\",\"GAME\",\" 42\"\r\n"
                                "0,2,\"E\",\"\",\"\",\"\",\"GAME\",\" 43\"\r\n\x1a";
    const std::string bytes = Fixed + entries;
    for (const DiscIdentity& disc : {Data("GAME", " 42"), Data("GAME", " 43"), Data("GAME", " 44"), Audio(2506)}) {
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            for (const std::size_t buffer : {std::size_t{16}, std::size_t{4096}}) {
                const std::string what = disc.DiscSizeText + " cut at " + std::to_string(cut) + ", buffer " + std::to_string(buffer);
                ExpectPiecesFindWhatTheBytesShow(bytes, disc, PieceSource(bytes, SIZE_MAX, cut), buffer, what);
            }
        }
    }
    ASSERT_EQ(ScanForDiscEntry(bytes, Data("GAME", " 42")).entry->record, 12);
}

TEST(DatabaseScan, AReadThroughABufferHoldsAFewLinesAtMost)
{
    std::string bytes = Fixed;
    for (int n = 0; n < 5000; ++n)
        bytes += "0,2,\"Disc " + std::to_string(n) + "\",\"E:\\S.EXE\",\"\",\"\",\"L\",\" " + std::to_string(n * 17) + "\"\r\n";
    const std::string last = "0,0,\"Game\",\"true\",\"\",\"\",\"GAME\",\" 42\"\r\n";

    // Short lines never grow the buffer.
    const std::string plain = bytes + last;
    PieceSource source(plain);
    const std::optional<EntryLines> found = FindEntryInPieces(std::ref(source), Data("GAME", " 42"), 4096);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->record, 5010);
    EXPECT_EQ(found->entryLine, last);
    EXPECT_EQ(source.largestRoom, 4096u);

    // A line longer than the longest a buffer takes is not searched for;
    // one shorter grows the buffer as far as it needs.
    for (const std::size_t length : {MaxScannedLine / 2, MaxScannedLine + 1}) {
        const std::string longLine = bytes + "0,2,\"" + std::string(length, 'x') + "\"\r\n" + last;
        PieceSource longSource(longLine);
        const std::optional<EntryLines> beyond = FindEntryInPieces(std::ref(longSource), Data("GAME", " 42"), 4096);
        EXPECT_EQ(beyond.has_value(), length < MaxScannedLine) << length;
        EXPECT_LE(longSource.largestRoom, MaxScannedLine) << length;
    }

    // A read that fails finds nothing, whatever came before it.
    PieceSource failing(plain);
    failing.failAt = plain.size() / 2;
    EXPECT_FALSE(FindEntryInPieces(std::ref(failing), Data("GAME", " 42"), 4096));
}

TEST(DatabaseScan, CountsLinesAsParseRecordsSplitsThem)
{
    // Line ends of each kind at every place of a block, and across blocks.
    const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
    for (std::size_t width = 0; width < 70; ++width) {
        for (const char* end : ends) {
            std::string bytes;
            for (int line = 0; line < 12; ++line)
                bytes += std::string(width + static_cast<std::size_t>(line % 3), 'x') + end;
            for (const std::string& tail : {std::string(), std::string("last"), std::string("\x1a"), std::string("x\x1a")}) {
                const std::string all = bytes + tail;
                EXPECT_EQ(CountLines(all), DatabaseLines(all).size()) << width << ' ' << static_cast<int>(end[0]) << ' ' << tail;
                EXPECT_EQ(CountRecords(all), static_cast<int>(DatabaseLines(all).size()));
            }
        }
    }
}

TEST(DatabaseScan, CountsTheLineEndsOfAnyRange)
{
    // Every kind of line end, at both ends of the range and inside the
    // blocks, against a byte by byte count.
    std::string bytes;
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\n", "\r\r\n", "\n\r"};
    for (int line = 0; line < 40; ++line)
        bytes += std::string(static_cast<std::size_t>(line % 7), 'x') + ends[line % 6];
    const auto naive = [&bytes](std::size_t from, std::size_t to) {
        std::size_t count = 0;
        for (std::size_t i = from; i < to; ++i)
            count += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) ? 1 : 0;
        return count;
    };
    for (std::size_t from = 0; from <= bytes.size(); ++from)
        for (std::size_t to = from; to <= bytes.size(); ++to)
            ASSERT_EQ(CountLineEnds(bytes, from, to), naive(from, to)) << from << ' ' << to;
}

TEST(DatabaseScan, FindsTextAtEveryPlaceOfABlock)
{
    // Past the blocks a round of the search tests as one (256 bytes).
    for (std::size_t at = 0; at < 600; ++at) {
        std::string bytes(700, 'a');
        bytes.replace(at, 3, "\"b\"");
        EXPECT_EQ(FindBytes(bytes, 0, bytes.size(), "\"b\""), at);
        EXPECT_EQ(FindBytes(bytes, at + 1, bytes.size(), "\"b\""), std::string_view::npos);
        EXPECT_EQ(FindBytes(bytes, 0, at + 2, "\"b\""), std::string_view::npos);
        // Followed by one of the given bytes, or by the end of the range.
        EXPECT_EQ(FindBytes(bytes, 0, bytes.size(), "\"b", "\"\r\n"), at);
        EXPECT_EQ(FindBytes(bytes, 0, bytes.size(), "\"b", "\r\n"), std::string_view::npos);
        EXPECT_EQ(FindBytes(bytes, 0, at + 2, "\"b", "\r\n"), at);
        std::string twice = bytes;
        twice.replace(at + 2, 1, "x");
        twice.replace(twice.size() - 3, 3, "\"b\n");
        EXPECT_EQ(FindBytes(twice, 0, twice.size(), "\"b", "\"\r\n"), twice.size() - 3) << at;
    }
}

TEST(DatabaseScan, ChangedEntriesAreLookedUpAsTheyStand)
{
    DiscRecords table = ParseDatabase(Fixed + "0,2,\"Game\",\"\",\"\",\"\",\"GAME\",\" 42\"\r\n");
    table[10].SizeText = " 43";
    EXPECT_FALSE(LookUpDisc(table, Data("GAME", " 42")).DiscFound);
    EXPECT_EQ(LookUpDisc(table, Data("GAME", " 43")).CurRec, 10);
}
