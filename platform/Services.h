// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/CdAudioDevice.h"
#include "platform/Clipboard.h"
#include "platform/DataFiles.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpace.h"
#include "platform/DriveMount.h"
#include "platform/FailureNotice.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/FreeMemory.h"
#include "platform/HelpEngine.h"
#include "platform/Launcher.h"
#include "platform/ModifierState.h"

// Every system service the program uses, handed to the windows as one bundle;
// the windows library's entry fills it with the Linux and window-toolkit
// implementations, tests with fakes.
struct Services {
    FileSystem* fileSystem = nullptr;
    DataFiles* dataFiles = nullptr;
    DataFolder* dataFolder = nullptr;
    CdAudioDevice* cdAudio = nullptr;
    DiskSpace* diskSpace = nullptr;
    FreeMemory* freeMemory = nullptr;
    Launcher* launcher = nullptr;
    Dialogs* dialogs = nullptr;
    FileDialog* fileDialog = nullptr;
    HelpEngine* help = nullptr;
    Clipboard* clipboard = nullptr;
    ModifierState* modifiers = nullptr;
    DriveMount* driveMount = nullptr;
    FailureNotice* failureNotice = nullptr;
};

// The bundle over implementations that one owner holds as members named as
// the bundle names them (the desktop's in WindowsEntry.cpp, the tests' fakes).
template <typename Owner>
[[nodiscard]] Services ServicesOf(Owner& owner)
{
    return {&owner.fileSystem, &owner.dataFiles,  &owner.dataFolder, &owner.cdAudio,    &owner.diskSpace,
            &owner.freeMemory, &owner.launcher,   &owner.dialogs,    &owner.fileDialog, &owner.help,
            &owner.clipboard,  &owner.modifiers,  &owner.driveMount, &owner.failureNotice};
}
