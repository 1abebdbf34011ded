// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A dat file of any bytes (the seeds are real shapes: a list of discs, an
// audio list, entity declarations, an external entity): reading it never
// crashes, keeps within its bounds, reads the same whole as in two pieces,
// and the index made of it answers every question.
#include "FuzzCheck.h"

#include "core/DatFile.h"
#include "core/DatIndex.h"
#include "base/AsciiText.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ResultOf<DatList> whole = ReadDatFile(bytes);
    FUZZ_CHECK(whole.ok() || !whole.error.empty(), "a refusal says why");

    DatReader pieces;
    if (pieces.feed(bytes.substr(0, size / 2)))
        pieces.feed(bytes.substr(size / 2));
    const ResultOf<DatList> split = pieces.finish();
    FUZZ_CHECK(split.ok() == whole.ok(), "two pieces read as the whole");
    if (!whole.ok())
        return 0;
    FUZZ_CHECK(split.value.games == whole.value.games, "two pieces give the same entries");

    const DatList& list = whole.value;
    FUZZ_CHECK(list.games.size() <= DatGameLimit, "entries are bounded");
    FUZZ_CHECK(list.name.size() <= DatTextLimit && list.source.size() <= DatTextLimit, "texts are bounded");
    DatIndex index;
    index.add(list);
    for (const DatGame& game : list.games) {
        FUZZ_CHECK(game.title.size() <= DatTextLimit, "a title is bounded");
        FUZZ_CHECK(game.roms.size() <= DatRomLimit, "files are bounded");
        for (const DatRom& rom : game.roms) {
            FUZZ_CHECK(rom.size >= -1, "a size is one or none");
            if (rom.sha1 && rom.size >= 0 && !EndsWithIgnoringAsciiCase(rom.name, ".cue"))
                FUZZ_CHECK(index.listsSize(rom.size) && !index.entriesWith(rom.size, *rom.sha1).empty(),
                           "a listed file is found");
        }
    }
    TrackTable table;
    table.starts = {0, 1000, 1500};
    table.audio = {true, true};
    (void)index.audioDisc(table);
    return 0;
}
