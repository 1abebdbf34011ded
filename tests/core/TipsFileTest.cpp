// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the RIVO.TIP reader and writer: the record format, the count in tip 1, and odd files.
#include "data/ShippedData.h"
#include "core/TipsFile.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// Repeats a record so that a test can build a long file without spelling it out.
std::string Repeat(const std::string& line, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

} // namespace

TEST(TipsFile, ReadsRecordsUpToTheCountInTipOne)
{
    // A record is state, text and key. The key of tip 1 doubles as the number of tips, here 3, so
    // the fourth record is not read.
    const std::string bytes = "2,\"First, with a comma\",3\r\n"
                              "0,\"Second\",12\r\n"
                              "1,\"Third\",\"40\"\r\n"
                              "1,\"Beyond the count\",0\r\n";
    const TipTable table = ParseTips(bytes);
    EXPECT_EQ(table.TipCount, 3);
    EXPECT_EQ(table.declaredCount(), 3);
    EXPECT_EQ(table.enabled(1), TipState::AlwaysOn);
    EXPECT_EQ(table.text(1), "First, with a comma");
    EXPECT_EQ(table.enabled(2), TipState::Off);
    // The flag tells whether the key stood in quotes. Quoted or not, value() gives the number.
    EXPECT_EQ(table.info(2), (TipKey{"12", false}));
    EXPECT_EQ(table.info(3), (TipKey{"40", true}));
    EXPECT_EQ(table.info(3).value(), 40);
    // Asking past the last tip gives an empty text and Off instead of failing.
    EXPECT_EQ(table.text(4), "");
    EXPECT_EQ(table.enabled(4), TipState::Off);
}

TEST(TipsFile, WrittenFileReadsBackByteForByte)
{
    // Keys are kept as text together with their quoting, so "007" does not turn into 7, and a line
    // break inside quotes belongs to the text. The count in tip 1 matches the four records.
    const std::string bytes = "2,\"Welcome\",4\r\n"
                              "1,\"Two lines\r\nof text, and a comma\",21\r\n"
                              "0,\"Turned off\",\"007\"\r\n"
                              "1,\"\",0\r\n";
    const TipTable table = ParseTips(bytes);
    EXPECT_EQ(table.text(2), "Two lines\r\nof text, and a comma");
    EXPECT_EQ(FormatTips(table), bytes);
    EXPECT_EQ(ParseTips(FormatTips(table)), table);
}

TEST(TipsFile, FewerRecordsThanTheCount)
{
    // TipCount is what was read, while declaredCount() stays at what tip 1 claims.
    const TipTable table = ParseTips("1,\"One\",10\r\n1,\"Two\",0\r\n");
    EXPECT_EQ(table.TipCount, 2);
    EXPECT_EQ(table.declaredCount(), 10);
}

TEST(TipsFile, TableGrowsForAFileWithMoreThanTwentyNineTips)
{
    // The first record and 39 more make 40, as the count says.
    const std::string bytes = "1,\"Tip\",40\r\n" + Repeat("1,\"Tip\",0\r\n", 39);
    const TipTable table = ParseTips(bytes);
    EXPECT_EQ(table.TipCount, 40);
    EXPECT_GE(table.capacity(), 40);
    EXPECT_EQ(table.enabled(40), TipState::On);
    EXPECT_EQ(FormatTips(table), bytes);
}

TEST(TipsFile, AHugeCountAllocatesOnlyWhatIsRead)
{
    // The table must not be sized from the declared count, or a damaged file could demand a huge
    // allocation; with two records read, the capacity stays at AuthoringLimit.
    const TipTable table = ParseTips("1,\"Tip\",2000000000\r\n1,\"Tip\",0\r\n");
    EXPECT_EQ(table.TipCount, 2);
    EXPECT_EQ(table.capacity(), TipTable::AuthoringLimit);
}

TEST(TipsFile, OddFilesReadWhatCanBeRead)
{
    struct Case {
        const char* what;
        std::string bytes;
        int count;
        int declared;
        std::string text2;
    };
    // A quote closes a text only when a comma or the line's end follows. That keeps "hi" inside
    // its text, and it makes the unclosed first text swallow the next line up to the quote after
    // B, leaving one record whose key is 0. A count that is no number reads as 0, and reading then
    // stops after tip 1. In the row with missing fields, the record that is just "1" still counts
    // as tip 2, with an empty text.
    const Case cases[] = {
        {"empty", "", 0, 0, ""},
        {"blank lines only", "\r\n  \r\n", 0, 0, ""},
        {"LF line ends and blanks", " 1 , \"A\" , 2 \n1,\"B\",0\n", 2, 2, "B"},
        {"no final line end", "1,\"A\",2\r\n1,\"B\",0", 2, 2, "B"},
        {"blank line between records", "1,\"A\",2\r\n\r\n1,\"B\",0\r\n", 2, 2, "B"},
        {"missing fields", "1,\"A\",3\r\n1\r\n1,\"C\"\r\n", 3, 3, ""},
        {"extra fields ignored", "1,\"A\",2,junk\r\n1,\"B\",0,\"x\"\r\n", 2, 2, "B"},
        {"bare text", "1,A,2\r\n1,B b,0\r\n", 2, 2, "B b"},
        {"unclosed quote runs to the next closing one", "1,\"A,2\r\n1,\"B\",0\r\n", 1, 0, ""},
        {"unclosed quote at the end runs to its line end", "1,\"A\",2\r\n1,\"B,0\r\n", 2, 2, "B,0"},
        {"garbage count", "x,y,z\r\n1,\"B\",0\r\n", 1, 0, ""},
        {"quote inside a text", "1,\"A\",2\r\n1,\"say \"hi\" now\",0\r\n", 2, 2, "say \"hi\" now"},
    };
    for (const Case& c : cases) {
        const TipTable table = ParseTips(c.bytes);
        EXPECT_EQ(table.TipCount, c.count) << c.what;
        EXPECT_EQ(table.declaredCount(), c.declared) << c.what;
        EXPECT_EQ(table.text(2), c.text2) << c.what;
        // Even an odd file must settle after one pass: what is written from its table reads back
        // as the same table.
        EXPECT_EQ(ParseTips(FormatTips(table)), table) << c.what;
    }
}

TEST(TipsFile, TypedKeysAreWrittenQuotedAndNumbersBare)
{
    TipTable table;
    table.setEnabled(1, TipState::AlwaysOn);
    table.setText(1, "One");
    // The flag true marks a typed key, which is written in quotes; TipKey::number gives one that
    // is written bare, sign included.
    table.setInfo(1, {"2", true});
    table.setEnabled(2, TipState::On);
    table.setText(2, "Two");
    table.setInfo(2, TipKey::number(-5));
    table.TipCount = 2;
    EXPECT_EQ(FormatTips(table), "2,\"One\",\"2\"\r\n1,\"Two\",-5\r\n");
}

TEST(TipsFile, OnlyTextsWithoutADoubleQuoteAreStorable)
{
    // Apostrophes, commas and line breaks can stand inside a quoted field; a double quote is the
    // field's own delimiter.
    EXPECT_TRUE(TipTextStorable("It's fine, really\r\nyes"));
    EXPECT_FALSE(TipTextStorable("a \"quoted\" word"));
}

TEST(TipsFile, ShippedTipsServeEveryCaller)
{
    const TipTable table = ParseTips(ShippedFile("RIVO.TIP"));
    EXPECT_EQ(table.TipCount, 6);
    EXPECT_EQ(table.declaredCount(), 6);
    // Tip 1 is left out because its key is the number of tips, not a help key; its state is
    // checked separately below.
    for (int tip : {2, 4, 5, 6}) {
        EXPECT_EQ(table.enabled(tip), TipState::On) << tip;
        EXPECT_GT(table.info(tip).value(), 0) << tip;
        EXPECT_FALSE(table.text(tip).empty()) << tip;
    }
    EXPECT_EQ(table.enabled(1), TipState::AlwaysOn);
}
