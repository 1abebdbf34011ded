// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A dat file of 100,000 entries (two files each, as a dump list of discs has
// them): reading it into the index the search uses, against the same bytes
// through Expat with no handler (the reference: what any reader of the XML
// costs), the index's memory against the file's size, and one disc's look-up.
#include "core/DatFile.h"
#include "core/DatIndex.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>

#include <string>

using namespace rivo;

namespace {

// Times three loops over one generated dat file, built on first use and then shared, so each works
// on the same bytes. Expat alone and the full read into an index both report bytes per second,
// which makes their rates directly comparable. The look-up builds its index before the timed loop
// and measures the queries alone.
constexpr int Entries = 100'000;

const std::string& HundredThousandEntries()
{
    static const std::string bytes = [] {
        std::string dat = "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                          "\"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile>\n\t<header>\n\t\t<name>IBM - Personal "
                          "Computer</name>\n\t\t<homepage>redump.org</homepage>\n\t</header>\n";
        for (int n = 0; n < Entries; ++n) {
            const std::string title = "Demo Game Number " + std::to_string(n) + " (USA) (En,Fr,De)";
            // Room for the 40 hexadecimal digits of a SHA-1 and the closing null.
            char sha1[41];
            // The first eight digits are the entry's number, which keeps the digests distinct; the
            // unsigned product may wrap without harm.
            std::snprintf(sha1, sizeof sha1, "%08x%032x", n, n * 2654435761u);
            dat += "\t<game name=\"" + title + "\">\n\t\t<category>Games</category>\n\t\t<description>" + title +
                   "</description>\n\t\t<rom name=\"" + title + ".cue\" size=\"98\" crc=\"a1b2c3d4\" "
                   "md5=\"d41d8cd98f00b204e9800998ecf8427e\" sha1=\"da39a3ee5e6b4b0d3255bfef95601890afd80709\"/>\n"
                   "\t\t<rom name=\"" + title + ".bin\" size=\"" + std::to_string(2352 * (1000 + n)) +
                   "\" crc=\"01234567\" md5=\"0cc175b9c0f1b6a831c399e269772661\" sha1=\"" + sha1 + "\"/>\n\t</game>\n";
        }
        return dat + "</datafile>\n";
    }();
    return bytes;
}

void BM_ExpatAlone_Reference(benchmark::State& state)
{
    // Fetched ahead of the loop, so that building the text is not timed.
    const std::string& bytes = HundredThousandEntries();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        // The whole file goes in as one final piece, and its length must fit the int that Expat
        // takes.
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("the dat file is no XML");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadDatIntoIndex(benchmark::State& state)
{
    const std::string& bytes = HundredThousandEntries();
    std::size_t indexBytes = 0;
    for (auto _ : state) {
        // Heap bytes in use before the index exists, to be subtracted once it is filled.
        const std::size_t before = mallinfo2().uordblks;
        DatIndex index;
        {
            // The list lives only in this inner block: it is freed before the heap is read again,
            // so the difference counts what the index keeps and not the parsed list.
            const ResultOf<DatList> list = ReadDatFile(bytes);
            if (!list.ok() || list.value.games.size() != Entries)
                state.SkipWithError("not every entry was read");
            index.add(list.value);
        }
        benchmark::DoNotOptimize(index.listsSize(2352));
        // Must be read while the index is still alive; the counters below show the last
        // iteration's figure.
        indexBytes = mallinfo2().uordblks - before;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["index_MiB"] = static_cast<double>(indexBytes) / (1 << 20);
    state.counters["index_per_file_byte"] = static_cast<double>(indexBytes) / static_cast<double>(bytes.size());
}

void BM_LookUpOneDisc(benchmark::State& state)
{
    DatIndex index;
    index.add(ReadDatFile(HundredThousandEntries()).value);
    // The size of entry 54321's .bin, 2352 * 55,321 = 130,114,992 bytes, by the same formula as in
    // the generated file.
    const std::int64_t size = 2352 * (1000 + 54321);
    const std::optional<Sha1Digest> sha1 = Sha1FromHex("0000d43100000000000000000000000000000000");
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.listsSize(size));
        benchmark::DoNotOptimize(index.entriesWith(size, *sha1));
    }
}

} // namespace

BENCHMARK(BM_ExpatAlone_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDatIntoIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpOneDisc)->Unit(benchmark::kNanosecond);
