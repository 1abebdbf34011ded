// Rivo: identify the disc in the drive, look it up in RIVO.DAT, launch or play it.
// This file only wires the Linux services into the windows.

#include "core/DiscIdentity.h"
#include "core/SharedState.h"
#include "data/ShippedData.h"
#include "platform/Services.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxDataFiles.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/LinuxFreeMemory.h"
#include "platform/linux/LinuxLauncher.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtHelpEngine.h"
#include "platform/qt/QtModifierState.h"
#include "windows/Program.h"
#include "windows/editor/RivodWindow.h"
#include "windows/main/RivoWindow.h"
#include "windows/main/StartupSequence.h"
#include "windows/tips/Tips.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const UsageText =
    "Usage: rivo [DRIVE]\n"
    "       rivo --identify [DRIVE]\n"
    "\n"
    "Identifies the disc in the CD-ROM drive, looks it up in RIVO.DAT in the\n"
    "current directory and launches the program recorded for it, or plays an\n"
    "audio disc. With a drive letter (E) the disc is a data disc in that drive;\n"
    "without one it is an audio disc. Hold Ctrl or click the window to edit\n"
    "the disc's entry, Shift to only show its title, Alt to use the\n"
    "alternate command.\n"
    "\n"
    "  --identify [DRIVE]  print the disc's identity (DiscId,VolLabel,SizeText)\n"
    "                      as RIVO.DAT records it, and exit\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Drive letters come from $WINEPREFIX/dosdevices (else ~/.wine/dosdevices):\n"
    "x: links to a drive's root folder, x:: to its device or disc image.\n";

std::string JoinArguments(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

int PrintIdentity(const std::string& argument)
{
    const DriveTable drives = DriveTable::FromSystem();
    LinuxFileSystem fileSystem(drives);
    LinuxCdAudioDevice cdAudio(drives);
    const DiscIdentity identity = IdentifyDisc(argument, fileSystem, cdAudio);
    cdAudio.close();
    std::printf("%d,\"%s\",\"%s\"\n", static_cast<int>(identity.AudioId), identity.DiscLabel.c_str(),
                identity.DiscSizeText.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && words.front() == "--help") {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (!words.empty() && words.front() == "--version") {
        std::printf("rivo %s\n", RIVO_VERSION);
        return 0;
    }
    if (!words.empty() && words.front() == "--identify")
        return PrintIdentity(JoinArguments({words.begin() + 1, words.end()}));
    if (!words.empty() && words.front().starts_with("--")) {
        std::fprintf(stderr, "rivo: unknown option %s\n%s", words.front().c_str(), UsageText);
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("RIVO");
    QApplication::setWindowIcon(QIcon(QString::fromStdString(ShippedFilePath("rivo.png"))));

    SharedState state;
    // Qt has taken its own options (-platform, -display ...) out of argv.
    state.Argument = JoinArguments({argv + 1, argv + argc});

    const DriveTable drives = DriveTable::FromSystem();
    LinuxFileSystem fileSystem(drives);
    LinuxDataFiles dataFiles(state.StartDir);
    LinuxCdAudioDevice cdAudio(drives);
    LinuxDiskSpace diskSpace(drives);
    LinuxFreeMemory freeMemory;
    LinuxLauncher launcher(drives);
    QtDialogs dialogs;
    QtFileDialog fileDialog([&drives](const std::string& path) { return drives.resolvePath(path); });
    QtHelpEngine help(state.StartDir);
    QtClipboard clipboard;
    QtModifierState modifiers;

    Services services;
    services.fileSystem = &fileSystem;
    services.dataFiles = &dataFiles;
    services.cdAudio = &cdAudio;
    services.diskSpace = &diskSpace;
    services.freeMemory = &freeMemory;
    services.launcher = &launcher;
    services.dialogs = &dialogs;
    services.fileDialog = &fileDialog;
    services.help = &help;
    services.clipboard = &clipboard;
    services.modifiers = &modifiers;

    Tips tips(services, ShippedFile("RIVO.TIP"));
    Program program(state, services, tips);
    program.installedDefaultDatabase = ShippedFile("RIVO.DAT");
    // Ends at once, as if the power went: nothing is closed in an orderly
    // way, and only what was written before counts.
    program.endProgram = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    program.openEditor = [&program] { OpenEditor(program); };

    RivoWindow mainWindow(program);
    program.mainWindow = &mainWindow;
    if (StartupSequence(program, mainWindow) == StartupOutcome::EndProgram)
        return 0;
    return QApplication::exec();
}
