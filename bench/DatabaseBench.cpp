// Loading and writing whole databases of a realistic and of a large size.
#include "core/DiscDatabase.h"
#include "platform/DataFiles.h"

#include <benchmark/benchmark.h>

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
    std::size_t written = 0;

private:
    std::string bytes_;
};

DiscRecord EntryNumber(int n)
{
    const std::string number = std::to_string(n);
    if (n % 3 == 0)
        return {n * 7919, 1, "Audio disc " + number + ", live", "", "", "", "", ""};
    return {0, static_cast<std::int16_t>(n % 2 ? 0 : 2), "Data disc " + number + ", the collection", "E:\\SETUP" + number + ".EXE /quick",
            "E:\\SETUP.EXE /full", "E:\\APP" + number, "DISC" + number, " " + std::to_string(n * 4096 + 17)};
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

void BM_LoadDatabase(benchmark::State& state)
{
    FixedDataFiles files(FileOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        LoadResult load = LoadDiscTable(files, {});
        benchmark::DoNotOptimize(load);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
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

// Every record formatted afresh.
void BM_RewriteNewDatabase(benchmark::State& state)
{
    FixedDataFiles files({});
    const DiscRecords table = TableOf(static_cast<int>(state.range(0)));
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
}

void BM_AppendEntry(benchmark::State& state)
{
    FixedDataFiles files(FileOf(static_cast<int>(state.range(0))));
    const DiscRecords table = LoadDiscTable(files, {}).table;
    const DiscRecord entry = EntryNumber(static_cast<int>(state.range(0)) + 1);
    for (auto _ : state) {
        if (!AppendToDatabase(files, entry, table).ok())
            state.SkipWithError("append failed");
    }
}

} // namespace

BENCHMARK(BM_LoadDatabase)->Arg(209)->Arg(5000);
BENCHMARK(BM_RewriteLoadedDatabase)->Arg(209)->Arg(5000);
BENCHMARK(BM_RewriteNewDatabase)->Arg(209)->Arg(5000);
BENCHMARK(BM_DeleteEntry)->Arg(209)->Arg(5000);
BENCHMARK(BM_AppendEntry)->Arg(209)->Arg(5000);
