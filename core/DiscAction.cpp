// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscAction.h"

#include "SharedState.h"
#include "SubstituteDrive.h"

#include <algorithm>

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

DiscAction PlanDiscAction(const SharedState& state, const NamesFileOnDrive& namesFile)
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

    const std::string& own = state.AltDown ? program.AltCommand : program.Command;
    std::string line = WithoutTrailingBlanks(own + " " + options);
    SubstituteDrive(line, state);
    // The entry's own text, the options a class program is handed or the
    // command of an entry that starts on its own, has its program found as
    // Windows finds it (the substitution keeps the text's length).
    const std::size_t entryText = options.empty() ? 0 : std::min(own.size() + 1, line.size());
    action.commandLine = line.substr(0, entryText) + WithProgramFound(line.substr(entryText), namesFile);
    return action;
}

} // namespace rivo
