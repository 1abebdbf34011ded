// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupSequence.h"

#include "TitleWindow.h"

#include "core/DiscAction.h"
#include "core/database/DiscDatabase.h"
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"
#include "core/LegacyText.h"
#include "core/DriveDetection.h"
#include "core/services/Services.h"
#include "windows/FailureReport.h"
#include "windows/Program.h"
#include "windows/tips/TipPrompt.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

namespace {

// The path (or a command line's first word, quoted or not) is on the drive
// of that letter.
bool NamesDrive(const std::string& path, char letter)
{
    const std::size_t start = path.find_first_not_of(" \"");
    return start != std::string::npos && path.size() > start + 1 && path[start + 1] == ':' &&
           std::toupper(static_cast<unsigned char>(path[start])) == std::toupper(static_cast<unsigned char>(letter));
}

// The disc's title opens what the user is told: the notice may come long
// after the disc went in, from a start-up they never saw. What went wrong is
// told after the launch: a message box in its place would hold the program
// back until it is answered.
void ActOnDisc(Program& program)
{
    SharedState& state = program.state;
    Services& services = program.services;
    const DiscAction action = PlanDiscAction(state, [&services](char letter, const std::vector<std::string>& components) {
        return services.fileSystem->storedPathOnDisc(std::string(1, letter) + ":\\", components).has_value();
    });
    const std::string title = DecodeText(state.DiscTable[state.CurRec].Title);

    if (action.playAudio)
        services.cdAudio->play();
    services.cdAudio->close();
    state.CurRec = action.programRecord;

    // A folder or program on an image that could not be mounted is missing
    // because of that: the mount is what the user is told of, once.
    std::string unmounted;
    if (!action.playAudio && IsDataModeArgument(state.Argument) && state.Argument.size() == 1 && services.driveMount)
        unmounted = services.driveMount->notMounted(state.Argument[0]);
    // What the user does about a field of the disc's entry that fails.
    const auto fix = [&title](const std::string& field) {
        return "To correct the " + field + " of \"" + title + "\", hold Ctrl while Rivo starts with this disc.";
    };
    std::vector<std::string> failures;
    const auto failed = [&](const std::string& path, const std::string& failure) {
        if (!unmounted.empty() && NamesDrive(path, state.Argument[0]))
            failures.push_back(unmounted);
        else
            failures.push_back(failure);
    };
    if (!action.directory.empty()) {
        // What counts is the directory: once it is current, so is its drive,
        // and a path without a drive letter fails the drive change harmlessly.
        // The program is started all the same: it may not need that
        // directory, and the user is told of each failure on its own.
        services.fileSystem->makeDriveCurrent(action.directory);
        if (!services.fileSystem->makeDirectoryCurrent(action.directory) && !action.directoryMadeUp)
            failed(action.directory, "Could not make \"" + action.directory + "\" the current directory. " + fix("directory"));
    }
    if (const Result started = services.launcher->launch(action.commandLine, action.style); !started.ok())
        failed(action.commandLine, started.error + " " + fix("command"));
    failures.erase(std::unique(failures.begin(), failures.end()), failures.end());
    for (const std::string& failure : failures)
        TellFailure(program, failure);
}

// The whole table read, the default drive asked for when the settings
// record lacks it, and the disc looked up; nullopt when the start-up ends.
// `pause`: events are let through once the table is read (the start-up's
// second pause, where the modifiers held are read).
std::optional<DiscLookup> LookUpInWholeTable(Program& program, TitleWindow& window, bool pause)
{
    SharedState& state = program.state;
    Services& services = program.services;
    LoadResult loaded = LoadDiscTable(*services.dataFiles, program.installedDefaultDatabase);
    if (!loaded.ok()) {
        // Going on with the default table would write it over the user's
        // unread database at the first save.
        TellFailure(program, loaded.error);
        return std::nullopt;
    }
    state.DiscTable = std::move(loaded.table);
    if (pause && !window.letEventsThrough())
        return std::nullopt;

    if (state.DiscTable[SettingsRecord].VolLabel.empty() && program.runDriveIsImageOrFolder
        && program.missingDrive.empty() && state.Argument.size() == 1) {
        // An image's or a folder's letter is the one drive the user has:
        // the default without a question.
        if (const Result stored = RecordDefaultDrive(ProposedDefaultDrive(state.Argument, true, *services.diskSpace),
                                                     state.DiscTable, *services.dataFiles);
            !stored.ok())
            TellFailureAndGoOn(program, stored.error);
    } else if (state.DiscTable[SettingsRecord].VolLabel.empty()) {
        if (program.tips.ShowTip(TipNoDefaultDrive, TipMode::OkCancel) == TipPrompt::Cancel)
            return std::nullopt;
        // An answer that cannot be stored holds for this run: told as the
        // start-up's failures are, and the start-up goes on.
        if (const Result stored = AskDefaultDrive(ProposedDefaultDrive(state.Argument, program.missingDrive.empty(), *services.diskSpace),
                                                  state.DiscTable, *services.dialogs, *services.dataFiles);
            !stored.ok())
            TellFailureAndGoOn(program, stored.error);
    }
    return LookUpDisc(state.DiscTable, state.Disc);
}

void ShowLookup(SharedState& state, TitleWindow& window, const DiscLookup& lookup)
{
    state.DiscFound = lookup.DiscFound;
    if (lookup.CurRec != 0)
        state.CurRec = lookup.CurRec;
    if (lookup.Label1)
        window.showTitle(*lookup.Label1);
}

StartupOutcome RunStartup(Program& program, TitleWindow& window)
{
    SharedState& state = program.state;
    Services& services = program.services;
    TipPrompt& tips = program.tips;

    state.CtrlDown = false;
    // A disc an image or a folder holds is identified and looked up in a
    // few milliseconds: its window is shown once the title is known, so
    // that the first frame the user sees holds every label. A real drive
    // may take seconds to spin up a disc: its window shows at once. Either
    // way a key held since the start counts from the first pause on.
    if (!program.runDriveIsImageOrFolder)
        window.show();
    if (!window.letEventsThrough())
        return StartupOutcome::EndProgram;
    const DataFolder::Location startDir = services.dataFolder->locate();
    if (!startDir.ok()) {
        TellFailure(program, startDir.error);
        return StartupOutcome::EndProgram;
    }
    state.StartDir = startDir.folder;
    if (program.startDirLocated)
        program.startDirLocated(state.StartDir);

    // Only a letter alone names a drive ("data" gives the root data:\, which none has).
    if (IsDataModeArgument(state.Argument) && state.Argument.size() == 1 && services.driveMount) {
        if (const DriveMount::Readiness ready = services.driveMount->makeReady(state.Argument[0]); !ready.ok()) {
            if (ready.noMedium)
                TellDriveGone(program, ready.error);
            else
                TellFailure(program, ready.error);
            return StartupOutcome::EndProgram;
        }
    }
    for (;;) {
        state.Disc = IdentifyDisc(state.Argument, *services.fileSystem, *services.cdAudio);
        if (IsDataModeArgument(state.Argument) || state.Disc.AudioId != 0)
            break;
        if (tips.ShowTip(TipNoAudioDisc, TipMode::RetryCancel) != TipPrompt::Retry)
            return StartupOutcome::EndProgram;
    }

    // A known disc is acted on from its entry and the fixed records alone,
    // read through a small buffer, so that a large database costs its
    // search and not its memory; what else may follow reads the whole table.
    std::optional<DiscLookup> lookup;
    if (std::optional<KnownDisc> known = LookUpKnownDisc(*services.dataFiles, state.Disc)) {
        state.DiscTable = std::move(known->table);
        lookup = known->lookup;
        if (!window.letEventsThrough())
            return StartupOutcome::EndProgram;
    } else {
        lookup = LookUpInWholeTable(program, window, true);
        if (!lookup)
            return StartupOutcome::EndProgram;
    }
    ShowLookup(state, window, *lookup);
    window.show();
    if (!window.letEventsThrough())
        return StartupOutcome::EndProgram;

    const bool actsOnDisc = state.DiscFound && !state.CtrlDown && !state.ShiftDown;
    if (!actsOnDisc && state.DiscTable.readInPart()) {
        // The title window stays, or the editor opens: both need every
        // record. The modifiers were read at the start-up's pauses already.
        lookup = LookUpInWholeTable(program, window, false);
        if (!lookup)
            return StartupOutcome::EndProgram;
        ShowLookup(state, window, *lookup);
    }

    if (state.DiscFound && !state.CtrlDown) {
        if (state.ShiftDown)
            return StartupOutcome::TitleShown;
        ActOnDisc(program);
        return StartupOutcome::EndProgram;
    }

    if (HasNoIdentity(state.Disc)) {
        if (!program.missingDrive.empty())
            TellDriveGone(program, program.missingDrive);
        return StartupOutcome::EndProgram;
    }
    int answer = 0;
    if (!state.DiscFound)
        answer = tips.ShowTip(TipUnknownDisc, TipMode::OkCancel);
    if (answer == TipPrompt::Ok || state.DiscFound) {
        if (program.openEditor)
            program.openEditor();
        return StartupOutcome::EditorOpened;
    }
    return StartupOutcome::EndProgram;
}

// A sync tool's conflict copy beside RIVO.DAT holds what was saved on the
// other machine. Each is told once, after the start-up has acted (a message
// box would hold the launch back), and nothing waits on it otherwise.
void TellConflictCopies(Program& program)
{
    Services& services = program.services;
    if (program.state.StartDir.empty() || !services.failureNotice)
        return;
    for (const std::string& copy : services.dataFiles->conflictCopiesToTell())
        services.failureNotice->tell(std::string(DatabaseWriteName) + " has a conflict copy from another machine: rivo --merge \"" +
                                     (std::filesystem::path(program.state.StartDir) / copy).string() + "\" merges it.");
}

} // namespace

StartupOutcome StartupSequence(Program& program, TitleWindow& window)
{
    const StartupOutcome outcome = RunStartup(program, window);
    TellConflictCopies(program);
    // Whatever ends the start-up, a "Don't show this info again" ticked in
    // one of its questions is kept: destroying the tips window writes the
    // tips file (and does nothing when no tip was shown in this run).
    if (outcome == StartupOutcome::EndProgram)
        program.tips.destroyWindow();
    return outcome;
}

} // namespace rivo
