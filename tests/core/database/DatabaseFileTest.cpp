// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the text format of the disc database: how lines are read, that what was read is written back byte for byte, and that no input breaks the reader.
#include "core/database/DatabaseFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <random>
#include <sstream>

using namespace rivo;

namespace rivo {
// GoogleTest finds this function through the namespace of its argument, so it must stand in rivo,
// not in the unnamed namespace below. With it, a failed comparison shows a record's fields, not
// its raw bytes.
static void PrintTo(const DiscRecord& r, std::ostream* os)
{
    *os << r.DiscId << ',' << r.DiscClass << ",\"" << r.Title << "\",\"" << r.Command << "\",\"" << r.AltCommand << "\",\"" << r.WorkDir
        << "\",\"" << r.VolLabel << "\",\"" << r.SizeText << '"';
}
} // namespace rivo

using namespace std::string_literals;

namespace {

// This is the canonical line of a record with no content, the one that padding writes.
const std::string EmptyLine = "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

std::string Repeat(const std::string& line, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// Needs EmptyLine to be initialised already: objects in one source file are set up in the order of
// their definitions, so this one must stay below it.
const std::string FixedRecords = Repeat(EmptyLine, 9);

// The text "untouched" is what a failed FormatDatabase leaves behind, so a caller's comparison
// fails along with the check here and cannot pass on an empty result.
std::string Rewritten(const DiscRecords& table)
{
    std::string bytes = "untouched";
    const Result result = FormatDatabase(table, bytes);
    EXPECT_TRUE(result.ok()) << result.error;
    return bytes;
}

std::string ShippedDatabase()
{
    // Binary mode keeps each CR LF as it is on platforms that translate line ends. If the file
    // cannot be opened the result is an empty string, which the test of the shipped file catches
    // by its record count.
    std::ifstream in(std::string(RIVO_SOURCE_DIR) + "/data/RIVO.DAT", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(DatabaseFile, VariedFileIsWrittenBackByteForByte)
{
    // Several lines could not be rebuilt from their fields: the third has blanks around its
    // values, the fourth ends in LF, the fifth has an unquoted title and two surplus fields.
    // Giving them back exactly takes the text as it was read, not just the parsed values.
    const std::string file =
        "0,0,\"Audio CD\",\"player --cd\",\"\",\"C:\\MUSIC\",\"E:\\\",\" 9\"\r\n"
        "12,3,\"Games, old and new\",\"run.exe /a,b\",\"\",\"\",\"\",\"\"\r\n"
        "  -5 , 2 ,  \"spaced\" , \"x\"  ,\"\",\"\",\"\",\"\"\r\n"
        "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\n"
        "+7,0,unquoted title  ,\"cmd\",\"\",\"\",\"\",\"\",\"extra\",99\r\n"
        "0,0,\"Caf\xe9 \x80\xff\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "0,1,\"Some disc\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "0,0,\"Data disc\",\"E:\\SETUP.EXE\",\"E:\\ALT.EXE\",\"E:\\\",\"MYDISC\",\" 0\"\r\n";
    const DiscRecords table = ParseDatabase(file);
    ASSERT_EQ(table.RecCount(), 11);
    EXPECT_EQ(table[1], (DiscRecord{0, 0, "Audio CD", "player --cd", "", "C:\\MUSIC", "E:\\", " 9"}));
    EXPECT_EQ(table[2].Title, "Games, old and new");
    EXPECT_EQ(table[2].Command, "run.exe /a,b");
    EXPECT_EQ(table[3].DiscId, -5);
    EXPECT_EQ(table[3].Title, "spaced");
    EXPECT_EQ(table[5].DiscId, 7);
    EXPECT_EQ(table[5].Title, "unquoted title");
    // The eighth field is the last one read: "extra" and 99 come after it and do not reach
    // SizeText, yet they are still written back.
    EXPECT_EQ(table[5].SizeText, "");
    EXPECT_EQ(table[6].Title, "Caf\xe9 \x80\xff");
    EXPECT_EQ(table[11].SizeText, " 0");
    EXPECT_EQ(Rewritten(table), file);
}

TEST(DatabaseFile, FieldsAreReadOneAfterAnother)
{
    struct Case {
        std::string line;
        DiscRecord expected;
    };
    // A quoted field ends at its second quote and the rest up to the comma is dropped, so "ab"cd
    // gives ab. An unquoted one loses the blanks around it and may hold a quote inside. Numbers
    // stop at the first byte that does not fit (12abc gives 12, "- 5" gives 0) and are clamped to
    // their type: 40000 becomes 32767 for the class.
    const Case cases[] = {
        {"0,0,\"\",\"\",\"\",\"\",\"\",\"\"", {}},
        {"1,2,\"a, b\",\",\",\"\",\"\",\"LABEL\",\" 0\"", {1, 2, "a, b", ",", "", "", "LABEL", " 0"}},
        {"  3,\t4,   \"t\"", {3, 4, "t", "", "", "", "", ""}},
        {"5", {5, 0, "", "", "", "", "", ""}},
        {"", {}},
        {"1,1,\"ab\"cd,\"next\"", {1, 1, "ab", "next", "", "", "", ""}},
        {"1,1,\"unclosed, runs on", {1, 1, "unclosed, runs on", "", "", "", "", ""}},
        {"1,1,plain  text \t,x", {1, 1, "plain  text", "x", "", "", "", ""}},
        {"1,1,ab\"c,d", {1, 1, "ab\"c", "d", "", "", "", ""}},
        {"1,1,,,,,,,,,", {1, 1, "", "", "", "", "", ""}},
        {"-2147483648,-32768", {INT32_MIN, -32768, "", "", "", "", "", ""}},
        {"2147483647,32767", {INT32_MAX, 32767, "", "", "", "", "", ""}},
        {"99999999999999999999999,40000", {INT32_MAX, 32767, "", "", "", "", "", ""}},
        {"-99999999999999999999999,-40000", {INT32_MIN, -32768, "", "", "", "", "", ""}},
        {"abc,x1", {}},
        {"12abc,+3", {12, 3, "", "", "", "", "", ""}},
        {"\"42\",\" 7\"", {42, 7, "", "", "", "", "", ""}},
        {"- 5,--1", {}},
        {"1,1,\"nul\0byte\",\0"s, {1, 1, "nul\0byte"s, "\0"s, "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const DiscRecords table = ParseRecords(c.line);
        // Empty input has no line and so no record; table[1] may be read just for the other cases.
        ASSERT_EQ(table.RecCount(), c.line.empty() ? 0 : 1) << c.line;
        if (!c.line.empty()) {
            EXPECT_EQ(table[1], c.expected) << c.line;
        }
    }
}

TEST(DatabaseFile, LineEndsOfEveryKindSeparateRecords)
{
    // Split by hand: 1 ends at CR LF, 2 at LF, 3 at CR, 4 at LF; the CR that follows ends an empty
    // record, 5 ends at the next CR, the CR LF after it ends another empty record, and 6 runs to
    // the end. LF CR is therefore two line ends where CR LF is one.
    const DiscRecords table = ParseRecords("1\r\n2\n3\r4\n\r5\r\r\n6");
    ASSERT_EQ(table.RecCount(), 8);
    const std::int32_t ids[] = {1, 2, 3, 4, 0, 5, 0, 6};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(table[n].DiscId, ids[n - 1]) << n;
}

TEST(DatabaseFile, ChangedRecordIsWrittenInTheCanonicalForm)
{
    DiscRecords table = ParseDatabase(FixedRecords + "  -5 ,1,title,\"c\",\"\",\"\",\"\",\"\",\"extra\"\n" + "3,0\n");
    // Changing one field gives up the whole original line: the blanks, the surplus "extra" and the
    // LF end all go. Record 11 was not touched and keeps its short form and its LF.
    table[10].Title = "New title";
    EXPECT_EQ(Rewritten(table), FixedRecords + "-5,1,\"New title\",\"c\",\"\",\"\",\"\",\"\"\r\n" + "3,0\n");

    std::string line;
    ASSERT_TRUE(FormatRecord({2506, -1, "T", "C", "A", "W", "V", " 0"}, 10, line).ok());
    EXPECT_EQ(line, "2506,-1,\"T\",\"C\",\"A\",\"W\",\"V\",\" 0\"\r\n");
    // The same string is passed again without being cleared, so the result also shows that
    // FormatRecord replaces its content and does not append.
    ASSERT_TRUE(FormatRecord({}, 10, line).ok());
    EXPECT_EQ(line, EmptyLine);
}

TEST(DatabaseFile, ShortFileIsPaddedToNineRecords)
{
    const std::string file = "0,0,\"Audio\",\"play\",\"\",\"\",\"D:\\\",\"\"\r\n2,0\r\n";
    const DiscRecords table = ParseDatabase(file);
    ASSERT_EQ(table.RecCount(), 9);
    EXPECT_EQ(table[1].Title, "Audio");
    for (int n = 3; n <= 9; ++n)
        EXPECT_EQ(table[n], DiscRecord{}) << n;
    EXPECT_EQ(Rewritten(table), file + Repeat(EmptyLine, 7));

    EXPECT_EQ(Rewritten(ParseDatabase("")), FixedRecords);
}

TEST(DatabaseFile, EveryRecordOfALargeFileIsKept)
{
    std::string file = FixedRecords;
    // Starting at 10, right after the fixed records, makes each number equal to its record's
    // place, so a lost or doubled record would show in the checks below.
    for (int n = 10; n <= 500; ++n)
        file += std::to_string(n) + ",0,\"Disc " + std::to_string(n) + "\",\"\",\"\",\"\",\"\",\"\"\r\n";
    DiscRecords table = ParseDatabase(file);
    ASSERT_EQ(table.RecCount(), 500);
    EXPECT_EQ(table[210].Title, "Disc 210");
    EXPECT_EQ(table[500].DiscId, 500);
    EXPECT_EQ(Rewritten(table), file);
}

// Each input is placed after nine fixed records; its rewrite must give its
// bytes back, with CR LF supplied after a last line that had no line end.
TEST(DatabaseFile, MalformedInputIsReadAndKept)
{
    struct Case {
        std::string bytes;
        int records;
    };
    // The counts follow the line ends: CR, CR, CR LF, LF, LF makes 5 records. An unclosed quote
    // stops at the end of its line, so "3,4" is still a record of its own. A last line without a
    // line end counts too, even if it is a single NUL.
    const Case cases[] = {
        {"\r\n", 1},
        {"\"", 1},
        {"\"\"\"\"\"\"\"\"\"\"\"", 1},
        {",,,,,,,,,,,,,,,,,,,,,,", 1},
        {"1,2,\"no final line end\"", 1},
        {"1,2,\"unclosed\r\n3,4\r\n", 2},
        {"\0\0\0,\0\"\0\r\n\0"s, 2},
        {"\r\r\r\n\n\n", 5},
        {"lf only\nlines\n", 2},
        {"cr only\rlines\r", 2},
        {"   ", 1},
        {std::string(100000, 'x') + "\r\n", 1},
        {"\xff\xfe\x80,\x81\"\xc3\xa9\"\r\n", 1},
    };
    for (const Case& c : cases) {
        const DiscRecords table = ParseDatabase(FixedRecords + c.bytes);
        EXPECT_EQ(table.RecCount(), 9 + c.records) << c.bytes;
        // Calling back() needs at least one byte, so a case added to the table must not be empty.
        const bool endsLine = c.bytes.back() == '\r' || c.bytes.back() == '\n';
        EXPECT_EQ(Rewritten(table), FixedRecords + c.bytes + (endsLine ? "" : "\r\n")) << c.bytes;
    }

    // The fixed seed gives the same 2000 inputs on each run, so the round number printed on
    // failure is enough to find the input again.
    std::mt19937 random(2506);
    // Mostly bytes that mean something to the format, so that short random texts hit its edge
    // cases often. The array has no terminating NUL, so sizeof is the number of choices.
    const char alphabet[] = {'"', ',', ' ', '\t', '\r', '\n', 'a', '1', '-', '+', '\0', '\xff', '\x1a'};
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const auto length = random() % 60;
        for (unsigned i = 0; i < length; ++i)
            bytes += alphabet[random() % sizeof alphabet];
        // The line end and the empty record after it keep a random \x1a from standing last in the
        // file, where it would be taken as the end mark and dropped from the rewrite.
        bytes += "\r\n";
        const DiscRecords table = ParseDatabase(FixedRecords + bytes + EmptyLine);
        EXPECT_EQ(Rewritten(table), FixedRecords + bytes + EmptyLine) << round;
    }
}

TEST(DatabaseFile, EndOfFileMarkIsNoRecord)
{
    EXPECT_EQ(ParseRecords(FixedRecords + "\x1a").RecCount(), 9);
    EXPECT_EQ(ParseRecords("\x1a\x1a").RecCount(), 0);
    // The mark is not written back, which makes this an exception to returning a file byte for
    // byte.
    EXPECT_EQ(Rewritten(ParseDatabase(FixedRecords + "\x1a")), FixedRecords);
    // Inside a line it is an ordinary byte.
    EXPECT_EQ(ParseRecords(FixedRecords + "1,1,\"a\"\x1a").RecCount(), 10);
}

TEST(DatabaseFile, TextsTheFormatCannotCarryAreRefused)
{
    std::string line = "untouched";
    Result result = FormatRecord({0, 0, "Say \"hi\"", "", "", "", "", ""}, 12, line);
    // Messages give the field under a label of its own: Title appears as "Description", WorkDir as
    // "Directory" and SizeText as "Size". On failure the output string must keep what it held.
    EXPECT_EQ(result.error, "Record 12, field \"Description\": a double quote (\") cannot be stored in RIVO.DAT.");
    EXPECT_EQ(line, "untouched");

    result = FormatRecord({0, 0, "", "", "", "C:\\A\r\nB", "", ""}, 15, line);
    EXPECT_EQ(result.error, "Record 15, field \"Directory\": a line break cannot be stored in RIVO.DAT.");
    result = FormatRecord({0, 0, "", "", "", "", "", " 1\n"}, 3, line);
    EXPECT_EQ(result.error, "Record 3, field \"Size\": a line break cannot be stored in RIVO.DAT.");

    // An unquoted field may hold a quote: it is kept while nobody changes the
    // record, and refused once someone does.
    const std::string file = FixedRecords + "0,0,ab\"c,\"x\"\r\n";
    DiscRecords table = ParseDatabase(file);
    EXPECT_EQ(Rewritten(table), file);
    // The change is to the command, but it sends the whole record through the canonical form,
    // where the title is quoted and the quote inside it has no way to be written.
    table[10].Command = "y";
    std::string bytes = "untouched";
    result = FormatDatabase(table, bytes);
    EXPECT_EQ(result.error, "Record 10, field \"Description\": a double quote (\") cannot be stored in RIVO.DAT.");
    EXPECT_EQ(bytes, "untouched");
    // The backup goes through the same check; the message differs in the name of the file.
    result = FormatBackup(table, bytes);
    EXPECT_EQ(result.error, "Record 10, field \"Description\": a double quote (\") cannot be stored in RIVO.SAV.");
    EXPECT_EQ(bytes, "untouched");
}

TEST(DatabaseFile, LeavingOutARecordMovesTheLaterOnesDown)
{
    std::string file = FixedRecords;
    for (int n = 10; n <= 12; ++n)
        file += std::to_string(n) + ",0\r\n";
    const DiscRecords table = ParseDatabase(file);
    std::string bytes;
    // The third argument is the number of the record to leave out. The table itself is not
    // changed, so the second call starts again from all twelve records and still finds 11.
    ASSERT_TRUE(FormatDatabase(table, bytes, 11).ok());
    EXPECT_EQ(bytes, FixedRecords + "10,0\r\n12,0\r\n");
    ASSERT_TRUE(FormatDatabase(table, bytes, 12).ok());
    EXPECT_EQ(bytes, FixedRecords + "10,0\r\n11,0\r\n");
}

TEST(DatabaseFile, AppendMakesTheRecordALineOfItsOwn)
{
    const DiscRecord record{5, 0, "New", "", "", "", "", ""};
    const std::string line = "5,0,\"New\",\"\",\"\",\"\",\"\",\"\"\r\n";
    struct Case {
        std::string existing;
        std::string expected;
    };
    // A last line without an end gets CR LF first, or the new record would run on from it; an LF
    // or CR already there is kept. The \x1a is dropped because it would no longer be last and
    // would become the first byte of the new line. Nothing is padded here: empty content gives
    // just the one line.
    const Case cases[] = {
        {"", line},
        {FixedRecords, FixedRecords + line},
        {"1,0,\"last\"", "1,0,\"last\"\r\n" + line},
        {"1,0\n", "1,0\n" + line},
        {"1,0\r", "1,0\r" + line},
        {"1,0\r\n\x1a", "1,0\r\n" + line},
    };
    for (const Case& c : cases) {
        std::string bytes;
        ASSERT_TRUE(AppendRecordBytes(c.existing, record, 10, bytes).ok());
        EXPECT_EQ(bytes, c.expected) << c.existing;
    }

    std::string bytes = "untouched";
    const Result result = AppendRecordBytes(FixedRecords, {0, 0, "", "", "\"", "", "", ""}, 10, bytes);
    EXPECT_EQ(result.error, "Record 10, field \"Alt Command\": a double quote (\") cannot be stored in RIVO.DAT.");
    EXPECT_EQ(bytes, "untouched");
}

TEST(DatabaseFile, ShippedDefaultHoldsTheNineFixedRecords)
{
    const std::string shipped = ShippedDatabase();
    const DiscRecords table = DefaultDatabase(shipped);
    // Counted with ParseRecords on the raw bytes, because ParseDatabase fills a short file up to
    // nine records and would hide a missing one.
    ASSERT_EQ(ParseRecords(shipped).RecCount(), 9);
    EXPECT_FALSE(table[SettingsRecord].Command.empty());
    EXPECT_EQ(table[SettingsRecord].VolLabel, "");
    EXPECT_EQ(Rewritten(table), shipped);
    // A stricter check than the rewrite above, which can give back lines as they were read: here
    // each line is built from its fields, so the shipped file itself must be in canonical form.
    std::string canonical;
    for (int n = 1; n <= 9; ++n) {
        std::string line;
        ASSERT_TRUE(FormatRecord(table[n], n, line).ok());
        canonical += line;
    }
    EXPECT_EQ(canonical, shipped);
}

TEST(DatabaseFile, LeavingOutARecordNeverJoinsTheLinesAroundIt)
{
    // Record 9 ends with a lone CR, record 11 is an empty LF line: with
    // record 10 gone they meet, and must not read as one CR LF.
    const std::string file = Repeat(EmptyLine, 8) + "9,0\r" + "10,0\n" + "\n" + "12,0\r\n";
    const DiscRecords table = ParseDatabase(file);
    ASSERT_EQ(table.RecCount(), 12);
    std::string bytes;
    ASSERT_TRUE(FormatDatabase(table, bytes, 10).ok());
    // The lone CR of record 9 becomes CR LF. Left as it was, it would join the LF of the empty
    // line into a single line end, and reading the file again would give 10 records, not 11.
    EXPECT_EQ(bytes, Repeat(EmptyLine, 8) + "9,0\r\n" + "\n" + "12,0\r\n");
    const DiscRecords after = ParseRecords(bytes);
    ASSERT_EQ(after.RecCount(), 11);
    EXPECT_EQ(after[10], DiscRecord{});
    EXPECT_EQ(after[11].DiscId, 12);
}
