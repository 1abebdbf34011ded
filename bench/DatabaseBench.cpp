// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The database from 10 to 1,000,000 records: the start-up's read and lookup,
// the editor's save of a new entry, its rewrite and delete, in memory and
// through the real data files in a temporary folder. Each range shows how
// the cost grows; items/s stays flat where it grows linearly.
#include "core/database/DiscDatabase.h"
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"
#include "core/services/DataFiles.h"
#include "platform/linux/LinuxDataFiles.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

using namespace rivo;

namespace {

// Reads always give the same file; writes are kept only as a size, so every
// iteration works on the same input.
class FixedDataFiles : public DataFiles {
public:
    explicit FixedDataFiles(std::string bytes) : bytes_(std::move(bytes)) {}
    ReadResult read(const std::string&) override { return ReadResult::contents(bytes_); }
    Result replace(const std::string&, std::string_view bytes) override
    {
        written = bytes.size();
        return Result::success();
    }
    SetAside setAside(const std::string&, const std::string&) override { return {Result::failure("not in a benchmark"), {}}; }
    std::size_t written = 0;

private:
    std::string bytes_;
};

// About 55 bytes a line, so a million entries stay within what a data file
// may hold.
DiscRecord EntryNumber(int n)
{
    const std::string number = std::to_string(n);
    if (n % 3 == 0)
        return {n * 7919, 1, "Audio " + number, "", "", "", "", ""};
    return {0, static_cast<std::int16_t>(n % 2 ? 0 : 2), "Disc " + number, "E:\\S.EXE", "", "", "L" + number, " " + std::to_string(n * 17)};
}

DiscRecords TableOf(int records)
{
    DiscRecords table;
    table.append({0, 0, "Audio CD", "xdg-open cdda://", "vlc cdda://", "", "D:\\", ""});
    table.append({0, 0, "Windows program (Wine)", "wine", "wine", "", "", ""});
    for (int n = 3; n <= LastClassRecord; ++n)
        table.append({});
    for (int n = FirstDiscEntry; n <= records; ++n)
        table.append(EntryNumber(n));
    return table;
}

std::string FileOf(int records)
{
    std::string bytes;
    if (!FormatDatabase(TableOf(records), bytes).ok())
        return {};
    return bytes;
}

// The disc of the last record, so the lookup runs through every entry.
DiscIdentity LastDisc(int records)
{
    DiscIdentity disc;
    const DiscRecord last = EntryNumber(records % 3 == 0 ? records - 1 : records);
    disc.DiscLabel = last.VolLabel;
    disc.DiscSizeText = last.SizeText;
    return disc;
}

void Records(benchmark::internal::Benchmark* b)
{
    for (int n : {10, 1'000, 10'000, 100'000, 1'000'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BM_LoadAndLookUp(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    FixedDataFiles files(FileOf(records));
    const DiscIdentity disc = LastDisc(records);
    for (auto _ : state) {
        LoadResult load = LoadDiscTable(files, {});
        const DiscLookup found = LookUpDisc(load.table, disc);
        if (!found.DiscFound)
            state.SkipWithError("the last entry was not found");
        benchmark::DoNotOptimize(load);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// The usual rewrite: every record but one is written back from its line.
void BM_RewriteLoadedDatabase(benchmark::State& state)
{
    FixedDataFiles files(FileOf(static_cast<int>(state.range(0))));
    DiscRecords table = LoadDiscTable(files, {}).table;
    table[FirstDiscEntry].Title = "Changed";
    for (auto _ : state) {
        if (!RewriteDatabase(files, table).ok())
            state.SkipWithError("rewrite failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same when another copy appended a line since the table was read.
void BM_RewriteOverAnotherCopysSave(benchmark::State& state)
{
    const std::string bytes = FileOf(static_cast<int>(state.range(0)));
    FixedDataFiles original(bytes);
    DiscRecords table = LoadDiscTable(original, {}).table;
    table[FirstDiscEntry].Title = "Changed";
    FixedDataFiles files(bytes + "0,0,\"Appended elsewhere\",\"\",\"\",\"\",\"\",\"\"\r\n");
    for (auto _ : state) {
        if (!RewriteDatabase(files, table).ok())
            state.SkipWithError("rewrite failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeleteEntry(benchmark::State& state)
{
    FixedDataFiles files(FileOf(static_cast<int>(state.range(0))));
    const DiscRecords table = LoadDiscTable(files, {}).table;
    for (auto _ : state) {
        if (!RewriteDatabaseWithout(files, table, FirstDiscEntry).ok())
            state.SkipWithError("delete failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The start-up's read from disk and the editor's save of a new entry through
// the real data files: the folder's lock, the read, the new file written,
// flushed and renamed over the old one.
class RealDatabase {
public:
    explicit RealDatabase(int records) : bytes(FileOf(records)), files(startDir) { restore(); }
    void restore() const { dir.write("RIVO.DAT", bytes); }

    TempDir dir;
    std::string startDir = dir.str();
    std::string bytes;
    LinuxDataFiles files;
};

void BM_StartupReadFromDisk(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    RealDatabase database(records);
    const DiscIdentity disc = LastDisc(records);
    for (auto _ : state) {
        LoadResult load = LoadDiscTable(database.files, {});
        if (!LookUpDisc(load.table, disc).DiscFound)
            state.SkipWithError("the last entry was not found");
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// The start-up of a known disc: its entry read through a small buffer.
void BM_StartupReadOfOneEntry(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    RealDatabase database(records);
    const DiscIdentity disc = LastDisc(records);
    for (auto _ : state) {
        if (!LookUpKnownDisc(database.files, disc))
            state.SkipWithError("the last entry was not found");
    }
    state.SetItemsProcessed(state.iterations() * records);
}

void BM_EditorSaveOfANewEntry(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    RealDatabase database(records);
    const DiscRecords table = LoadDiscTable(database.files, {}).table;
    const DiscRecord entry = EntryNumber(records + 1);
    for (auto _ : state) {
        if (!AppendToDatabase(database.files, entry, table).ok())
            state.SkipWithError("append failed");
        state.PauseTiming();
        database.restore();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
}

} // namespace

BENCHMARK(BM_LoadAndLookUp)->Apply(Records);
BENCHMARK(BM_RewriteLoadedDatabase)->Apply(Records);
BENCHMARK(BM_RewriteOverAnotherCopysSave)->Apply(Records);
BENCHMARK(BM_DeleteEntry)->Apply(Records);
BENCHMARK(BM_StartupReadFromDisk)->Apply(Records);
BENCHMARK(BM_StartupReadOfOneEntry)->Apply(Records);
BENCHMARK(BM_EditorSaveOfANewEntry)->Apply(Records);
