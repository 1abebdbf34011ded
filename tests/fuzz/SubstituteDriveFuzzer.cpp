// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drive substitution on any texts. The input's first line is the default
// drive (record 1's VolLabel), its second the drive the disc is in, the rest
// the recorded command. A command keeps its length, and nothing changes for
// an audio disc or without a default drive.
#include "FuzzCheck.h"

#include "core/SharedState.h"
#include "core/SubstituteDrive.h"

using namespace rivo;

namespace {

std::string_view NextLine(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::string_view rest = BytesOf(data, size);
    DiscRecord settings;
    settings.VolLabel = std::string(NextLine(rest));
    const std::string drivePath(NextLine(rest));
    const std::string command(rest);

    for (const std::int32_t audioId : {0, 1}) {
        SharedState state;
        state.DiscTable.append(settings);
        state.Disc.DrivePath = drivePath;
        state.Disc.AudioId = audioId;
        std::string text = command;
        SubstituteDrive(text, state);
        FUZZ_CHECK(text.size() == command.size(), "a command keeps its length");
        if (audioId != 0 || settings.VolLabel.empty())
            FUZZ_CHECK(text == command, "nothing changes for an audio disc or without a default drive");
    }
    return 0;
}
