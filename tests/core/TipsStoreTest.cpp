// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the tips store: RIVO.TIP read into the table, the shipped tips used for a file that cannot be used, that file renamed to RIVO.TIP.refused (numbered when taken) when the table is saved, and a file the read refused never written over.
#include "core/TipsStore.h"

#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

#include <optional>

using namespace rivo;

namespace {

const std::string Shipped = "2,\"Shipped one\",2\r\n1,\"Shipped two\",0\r\n";
const std::string UsersTips = "2,\"Mine\",1\r\n";
const std::string Unusable = "garbage without a count\r\n";

class UnreadableDataFiles : public InMemoryDataFiles {
public:
    ReadResult read(const std::string&) override { return ReadResult::failed("Permission denied"); }
};

// Keeps every file but RIVO.TIP itself.
class TipsFileRefused : public InMemoryDataFiles {
public:
    Result replace(const std::string& name, std::string_view bytes) override
    {
        if (key(name) == TipsWriteName)
            return Result::failure("No space left on device.");
        return InMemoryDataFiles::replace(name, bytes);
    }
};

} // namespace

TEST(TipsStore, AFileWithoutATipCountGivesTheShippedTips)
{
    const struct {
        const char* what;
        std::optional<std::string> file;
        std::string table;
    } cases[] = {
        {"usable", UsersTips, UsersTips},
        {"missing", std::nullopt, Shipped},
        {"empty", "", Shipped},
        {"no count", Unusable, Shipped},
        {"count of 0", "2,\"Zero\",0\r\n", Shipped},
    };
    for (const auto& c : cases) {
        InMemoryDataFiles files;
        if (c.file)
            files.files["RIVO.TIP"] = *c.file;
        TipsStore store(Shipped);
        store.load(files);
        EXPECT_EQ(FormatTips(store.table()), c.table) << c.what;

        const TipsStore::SaveResult saved = store.save(files);
        EXPECT_TRUE(saved.ok()) << c.what << ": " << saved.error;
        EXPECT_EQ(saved.notice.empty(), !c.file || c.file->empty() || c.file == UsersTips) << c.what;
        EXPECT_EQ(files.get("RIVO.TIP"), c.table) << c.what;
    }
}

TEST(TipsStore, AnUnusableFileIsRenamedAsideOnceAndAnEarlierOneStays)
{
    InMemoryDataFiles files;
    files.files["RIVO.TIP"] = Unusable;
    files.files["RIVO.TIP.REFUSED"] = "put aside in an earlier run";
    TipsStore store(Shipped);
    store.load(files);
    store.table().setEnabled(2, TipState::Off);

    const TipsStore::SaveResult saved = store.save(files);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(files.get("RIVO.TIP.refused"), "put aside in an earlier run");
    EXPECT_EQ(files.get("RIVO.TIP.refused.2"), Unusable);
    EXPECT_EQ(files.get("RIVO.TIP"), "2,\"Shipped one\",2\r\n0,\"Shipped two\",0\r\n");
    EXPECT_NE(saved.notice.find("RIVO.TIP.refused.2"), std::string::npos) << saved.notice;

    // Once replaced, the file is the store's own: nothing more aside, no notice.
    files.writes.clear();
    const TipsStore::SaveResult again = store.save(files);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.notice, "");
    EXPECT_EQ(files.writes, std::vector<std::string>{"RIVO.TIP"});
}

TEST(TipsStore, AFileTheReadRefusedIsNeverWrittenOver)
{
    UnreadableDataFiles files;
    TipsStore store(Shipped);
    store.load(files);
    EXPECT_EQ(FormatTips(store.table()), Shipped);
    store.table().setEnabled(2, TipState::Off);
    const TipsStore::SaveResult saved = store.save(files);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.error.find("Permission denied"), std::string::npos) << saved.error;
    EXPECT_NE(saved.error.find("not saved"), std::string::npos) << saved.error;
    EXPECT_TRUE(files.writes.empty());
}

TEST(TipsStore, AFailedSaveLeavesTheFileAndTriesAgainNextTime)
{
    {
        // The unusable file cannot be renamed: it is not written over either.
        InMemoryDataFiles files;
        files.files["RIVO.TIP"] = Unusable;
        TipsStore store(Shipped);
        store.load(files);
        files.failWritesWith = "Read-only file system.";
        const TipsStore::SaveResult saved = store.save(files);
        EXPECT_FALSE(saved.ok());
        EXPECT_NE(saved.error.find("RIVO.TIP.refused (Read-only file system.)"), std::string::npos) << saved.error;
        EXPECT_EQ(files.get("RIVO.TIP"), Unusable);
        EXPECT_TRUE(files.writes.empty());
    }
    {
        // The old file is set aside but the new RIVO.TIP is refused: the old
        // one is kept all the same, and nothing stands in its place.
        TipsFileRefused files;
        files.files["RIVO.TIP"] = Unusable;
        TipsStore store(Shipped);
        store.load(files);
        const TipsStore::SaveResult saved = store.save(files);
        EXPECT_FALSE(saved.ok());
        EXPECT_NE(saved.error.find("No space left on device."), std::string::npos) << saved.error;
        EXPECT_EQ(saved.notice, "");
        EXPECT_FALSE(files.has("RIVO.TIP"));
        EXPECT_EQ(files.get("RIVO.TIP.refused"), Unusable);
    }
}

// Two copies of Rivo with the tips window open: the one that saves last
// keeps what the first saved, adding its own changes.
TEST(TipsStore, ASaveAfterAnotherCopysSaveKeepsBothChoices)
{
    const std::string file = "1,\"One\",3\r\n1,\"Two\",0\r\n1,\"Three\",0\r\n";
    InMemoryDataFiles files;
    files.files["RIVO.TIP"] = file;
    TipsStore first(Shipped);
    TipsStore second(Shipped);
    first.load(files);
    second.load(files);

    first.table().setEnabled(2, TipState::Off);
    ASSERT_TRUE(first.save(files).ok());
    second.table().setEnabled(3, TipState::Off);
    second.table().setText(1, "One, rewritten");
    ASSERT_TRUE(second.save(files).ok());
    EXPECT_EQ(files.get("RIVO.TIP"), "1,\"One, rewritten\",3\r\n0,\"Two\",0\r\n0,\"Three\",0\r\n");

    // The shipped tips stood in for a missing file in both.
    InMemoryDataFiles fresh;
    TipsStore a(Shipped);
    TipsStore b(Shipped);
    a.load(fresh);
    b.load(fresh);
    a.table().setEnabled(2, TipState::Off);
    ASSERT_TRUE(a.save(fresh).ok());
    b.table().setEnabled(1, TipState::Off);
    ASSERT_TRUE(b.save(fresh).ok());
    EXPECT_EQ(fresh.get("RIVO.TIP"), "0,\"Shipped one\",2\r\n0,\"Shipped two\",0\r\n");
}
