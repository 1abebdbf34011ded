// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor reads of a disc image to propose its entry, from any image
// in drive E (the seeds are real ones with autorun.inf, with Rock Ridge and
// Joliet, Joliet alone, neither): the Joliet label, autorun.inf and the
// paths it names never crash or read past what was checked, and the image
// read from its file gives what it gives in memory.
#include "FuzzCheck.h"

#include "core/database/DiscIdentity.h"
#include "core/EntryProposal.h"
#include "disc/IsoDiscFiles.h"
#include "platform/linux/LinuxFileSystem.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const ScratchFolder folder;
    const std::string image = folder.write("disc.iso", BytesOf(data, size));

    DriveTable drives;
    drives.add({'E', "", image});
    LinuxFileSystem fileSystem(drives);
    DataDiscFacts disc;
    disc.drive = 'E';
    disc.volumeLabel = fileSystem.volumeLabel("E:\\").value_or("");
    disc.jolietLabel = fileSystem.jolietLabel("E:\\");
    disc.autorunInf = fileSystem.readRootFile("E:\\", "autorun.inf", 64 * 1024);
    disc.rootFiles = fileSystem.rootFileNames("E:\\").value_or(std::vector<std::string>{});
    disc.storedPathOf = [&](const std::vector<std::string>& components) {
        return fileSystem.storedPathOnDisc("E:\\", components);
    };
    const EntryProposal proposal = ProposeDataEntry(disc);
    FUZZ_CHECK(proposal.command.empty() || proposal.command.starts_with("E:\\"), "a proposal lies on the drive");
    FUZZ_CHECK(!disc.autorunInf || disc.autorunInf->size() <= 64 * 1024, "autorun.inf is read up to its bound");

    const std::optional<IsoDiscFilesSummary> inMemory = ReadIsoDiscFilesFromBytes(std::string(BytesOf(data, size)));
    FUZZ_CHECK(disc.jolietLabel == (inMemory ? inMemory->jolietLabel : ""), "the file and the bytes read alike");
    FUZZ_CHECK(disc.autorunInf == (inMemory ? inMemory->autorunInf : std::nullopt), "the file and the bytes read alike");
    return 0;
}
