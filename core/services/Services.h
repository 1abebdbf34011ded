// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CdAudioDevice.h"
#include "Clipboard.h"
#include "DataFiles.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "DiscSets.h"
#include "DiskSpace.h"
#include "DriveMount.h"
#include "FailureNotice.h"
#include "FileDialog.h"
#include "FileSystem.h"
#include "FreeMemory.h"
#include "HelpEngine.h"
#include "Launcher.h"
#include "ListedDiscs.h"
#include "ModifierState.h"

namespace rivo {

// Every system service the program uses, handed to the windows as one bundle;
// the windows program fills it with the Linux and window-toolkit
// implementations, tests with fakes, both through ServicesOf. The members
// have no initialisers on purpose: a bundle is only ever made whole, and a
// member ServicesOf leaves out does not compile, in any build, rather than
// being a null pointer found at run time.
struct Services {
    FileSystem* fileSystem;
    DataFiles* dataFiles;
    DataFolder* dataFolder;
    CdAudioDevice* cdAudio;
    DiskSpace* diskSpace;
    FreeMemory* freeMemory;
    Launcher* launcher;
    Dialogs* dialogs;
    FileDialog* fileDialog;
    HelpEngine* help;
    Clipboard* clipboard;
    ModifierState* modifiers;
    DriveMount* driveMount;
    FailureNotice* failureNotice;
    ListedDiscs* listedDiscs;
    DiscSets* discSets;
};

// The bundle over implementations that one owner holds as members named as
// the bundle names them (the desktop's in WindowsEntry.cpp, the tests' fakes).
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wmissing-field-initializers"
template <typename Owner>
[[nodiscard]] Services ServicesOf(Owner& owner)
{
    return {&owner.fileSystem, &owner.dataFiles,  &owner.dataFolder, &owner.cdAudio,    &owner.diskSpace,
            &owner.freeMemory, &owner.launcher,   &owner.dialogs,    &owner.fileDialog, &owner.help,
            &owner.clipboard,  &owner.modifiers,  &owner.driveMount, &owner.failureNotice, &owner.listedDiscs,
            &owner.discSets};
}
#pragma GCC diagnostic pop

} // namespace rivo
