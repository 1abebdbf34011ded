// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A disc's autorun.inf of any bytes (the seeds are real shapes: a menu, an
// installer verb, other encodings): reading it and proposing an entry from
// it never crash, and a proposal only ever names a path on the run's drive
// that the disc holds, in a text the database can store.
#include "FuzzCheck.h"

#include "core/AutorunInf.h"
#include "core/database/DatabaseFile.h"
#include "core/EntryProposal.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view bytes = BytesOf(data, size);
    const AutorunInf inf = ParseAutorunInf(bytes);
    for (const std::string* value : {&inf.open, &inf.shellExecute, &inf.label, &inf.icon})
        FUZZ_CHECK(value->size() <= 4 * AutorunValueLimit, "a value is bounded");

    // Every path without ".." names a file on this disc.
    DataDiscFacts disc;
    disc.drive = 'E';
    disc.volumeLabel = "MYGAME_D1";
    disc.autorunInf = std::string(bytes);
    disc.rootFiles = {"SETUP.EXE"};
    disc.storedPathOf = [](const std::vector<std::string>& components) -> std::optional<std::string> {
        std::string path = "E:";
        for (const std::string& component : components) {
            FUZZ_CHECK(component != ".." && !component.empty(), "no component leaves the disc");
            path += "\\" + component;
        }
        return path;
    };
    const EntryProposal proposal = ProposeDataEntry(disc);
    for (const std::string* text : {&proposal.title, &proposal.command, &proposal.workDir, &proposal.altCommand})
        FUZZ_CHECK(UnstorablePart(*text) == nullptr, "a proposal can be stored");
    for (const std::string* path : {&proposal.command, &proposal.workDir, &proposal.altCommand})
        FUZZ_CHECK(path->empty() || path->starts_with("E:\\"), "a proposal lies on the run's drive");
    return 0;
}
