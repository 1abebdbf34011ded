// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rivo {

struct Program;
class TitleWindow;

enum class StartupOutcome {
    EndProgram,   // acted on the disc, declined, or nothing to identify: end now
    EditorOpened, // the editor is open; the program goes on in it
    TitleShown,   // Shift held: the title stays up until the label is clicked
};

// The program's main line, run once when the main window is created:
// identify, load the database, make sure of the default drive, look the disc
// up, then act on it, open the editor or leave the title on screen.
StartupOutcome StartupSequence(Program& program, TitleWindow& window);

} // namespace rivo
