// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscAction.h"

#include "SharedState.h"
#include "SubstituteDrive.h"

namespace rivo {

namespace {

std::string WithoutTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

std::string AltCommandDirectory(const std::string& altCommand)
{
    const std::size_t slash = altCommand.rfind('\\');
    if (slash == std::string::npos || slash == 0)
        return {};
    return altCommand.substr(0, slash);
}

DiscAction PlanDiscAction(const SharedState& state)
{
    const DiscRecords& table = state.DiscTable;
    int record = state.CurRec;
    DiscAction action;

    if (table[record].DiscClass == AudioClass) {
        // The audio player starts as recorded: its paths are not on the disc.
        const DiscRecord& settings = table[SettingsRecord];
        action.playAudio = true;
        action.programRecord = SettingsRecord;
        action.commandLine = state.AltDown ? settings.AltCommand : settings.Command;
        action.style = WindowStyle::Minimized;
        return action;
    }

    std::string options;
    if (table[record].DiscClass > 0) {
        options = state.AltDown ? table[record].AltCommand : table[record].Command;
        record = table[record].DiscClass;
    }
    // A class number beyond the table (a hand-edited file) names an empty
    // class record rather than memory that does not exist.
    static const DiscRecord NoRecord;
    const DiscRecord& program = table.reaches(record) ? table[record] : NoRecord;
    action.programRecord = record;

    action.directory = state.AltDown ? AltCommandDirectory(program.AltCommand) : program.WorkDir;
    action.directoryMadeUp = state.AltDown && !action.directory.empty();
    SubstituteDrive(action.directory, state);

    action.commandLine = WithoutTrailingBlanks((state.AltDown ? program.AltCommand : program.Command) + " " + options);
    SubstituteDrive(action.commandLine, state);
    return action;
}

} // namespace rivo
