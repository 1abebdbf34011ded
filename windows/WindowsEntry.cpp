// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows program (rivo-windows): wires the Linux and window-toolkit
// services into the windows and runs the start-up. The rivo executable runs
// it in its own place, with the same arguments, whenever a window may be
// needed.

#include "core/CommandLineOptions.h"
#include "core/SharedState.h"
#include "data/ShippedData.h"
#include "core/services/Services.h"
#include "platform/linux/ArgumentDrive.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxDataFiles.h"
#include "platform/linux/LinuxDiscSets.h"
#include "platform/linux/LinuxDataFolder.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/LinuxFreeMemory.h"
#include "platform/linux/LinuxLauncher.h"
#include "platform/linux/LinuxListedDiscs.h"
#include "platform/linux/ShownPipe.h"
#include "platform/bus/UdisksDriveMount.h"
#include "platform/widgets/DesktopNotification.h"
#include "platform/widgets/QtClipboard.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/QtFileDialog.h"
#include "platform/widgets/QtHelpEngine.h"
#include "platform/widgets/QtModifierState.h"
#include "platform/widgets/Translation.h"
#include "AccessibleRoles.h"
#include "FailureReport.h"
#include "Program.h"
#include "ShippedPicture.h"
#include "windows/editor/DiscEditor.h"
#include "windows/main/TitleWindow.h"
#include "windows/main/StartChoice.h"
#include "windows/main/StartupSequence.h"
#include "windows/tips/Tips.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace rivo;

namespace {

// Qt says on every start where XDG_RUNTIME_DIR is not set that it makes a
// folder of its own instead; Rivo's files do without the variable
// (LaunchRecord). This Qt version tells it in no category of its own that a
// logging rule could turn off alone, so that one line is dropped here and
// every other message goes on to Qt's own handler.
QtMessageHandler QtsOwnHandler = nullptr;

void DropRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR not set")))
        return;
    QtsOwnHandler(type, context, message);
}

// The Linux and window-toolkit implementations of every service, for one run.
struct DesktopServices {
    explicit DesktopServices(DriveTable& drives)
        : fileSystem(drives), cdAudio(drives), diskSpace(drives), launcher(drives),
          fileDialog([&drives](const std::string& path) { return drives.resolvePath(path); }),
          driveMount(drives, fileSystem), failureNotice(dialogs), listedDiscs(drives), discSets(drives)
    {
    }

    LinuxFileSystem fileSystem;
    LinuxDataFiles dataFiles;
    LinuxDataFolder dataFolder {ShippedDataFolder()};
    LinuxCdAudioDevice cdAudio;
    LinuxDiskSpace diskSpace;
    LinuxFreeMemory freeMemory;
    LinuxLauncher launcher;
    QtDialogs dialogs;
    QtFileDialog fileDialog;
    QtHelpEngine help;
    QtClipboard clipboard;
    QtModifierState modifiers;
    UdisksDriveMount driveMount;
    DesktopNotification failureNotice;
    LinuxListedDiscs listedDiscs;
    LinuxDiscSets discSets;
};

// Tells the watcher that started this run, through the pipe it handed over
// (ShownPipe.h), that a first window is on screen.
class FirstWindowShown : public QObject {
public:
    FirstWindowShown()
    {
        if (const std::optional<int> pipe = TakeShownPipe()) {
            fd_ = *pipe;
            QCoreApplication::instance()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (fd_ >= 0 && event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            SayShown(fd_);
            fd_ = -1;
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    int fd_ = -1;
};

// Whether the watcher ran this start-up for a medium that went in
// ($RIVO_WATCHER_STARTUP, which the launched program does not inherit).
bool StartedByTheWatcher()
{
    const char* text = std::getenv("RIVO_WATCHER_STARTUP");
    const bool watcher = text && std::string(text) == "1";
    unsetenv("RIVO_WATCHER_STARTUP");
    return watcher;
}

} // namespace

int main(int argc, char** argv)
{
    QtsOwnHandler = qInstallMessageHandler(DropRuntimeDirNotice);
    const bool unasked = StartedByTheWatcher();
    QApplication app(argc, argv);
    LoadTranslations();
    QApplication::setApplicationName("RIVO");
    QApplication::setWindowIcon(QIcon(ShippedPicture("rivo.png", "png")));
    InstallAccessibleRoles();
    FirstWindowShown firstWindow;

    // Qt has taken its own options (-platform, -display ...) out of argv.
    DriveTable drives = DriveTable::fromSystem();
    const StartChoice choice = ChooseStart({argv + 1, argv + argc}, drives);
    ArgumentRun run = choice.run;
    if (choice.kind == StartChoice::Kind::NothingChosen)
        return 0;
    if (choice.kind == StartChoice::Kind::WrongOption) {
        std::fputs(UsageErrorLine(run.problem).c_str(), stderr);
        return run.exitStatus;
    }
    if (run.exitStatus == 0) {
        // A disc image that cannot be read ends the run as a path that names none.
        run.problem = UnreadableMediumProblem(run.driveArgument, drives);
        run.exitStatus = run.problem.empty() ? 0 : 1;
    }
    if (run.exitStatus == 1 && unasked) {
        // The watcher's start-up for a drive gone by now: no one waits for it.
        LogFailure(run.problem + " (the drive changed before the start-up the watcher ran for it looked: nothing is shown)");
        return run.exitStatus;
    }
    if (run.exitStatus != 0) {
        // Handed over by the desktop, most likely: a terminal line alone would go unseen.
        LogFailure(run.problem);
        QtDialogs dialogs;
        DesktopNotification(dialogs).tell(run.problem);
        return run.exitStatus;
    }
    SharedState state;
    state.Argument = run.driveArgument;

    DesktopServices desktop(drives);
    if (state.Argument.size() == 1) {
        // A disc change in this drive while its program runs is then no new start.
        const std::optional<Drive> drive = drives.drive(state.Argument[0]);
        if (drive)
            desktop.launcher.recordLaunchesFrom(drive->letter,
                                                drive->mediumSource.empty() ? drive->rootFolder : drive->mediumSource);
    }
    Services services = ServicesOf(desktop);

    Tips tips(services, ShippedFile("RIVO.TIP"));
    Program program(state, services, tips);
    program.unasked = unasked;
    program.missingDrive = NoDriveNamedProblem(run.driveArgument, drives);
    program.runDriveIsImageOrFolder = state.Argument.size() == 1 && IsImageOrFolder(drives.drive(state.Argument[0]));
    program.installedDefaultDatabase = ShippedFile("RIVO.DAT");
    program.datFolders = choice.datFolders;
    // Ends at once, as if the power went: nothing is closed in an orderly
    // way, and only what was written before counts.
    program.endProgram = [&program] {
        std::fflush(nullptr);
        std::_Exit(program.exitStatus);
    };
    program.openEditor = [&program] { OpenEditor(program); };
    program.startDirLocated = [&desktop](const std::string& startDir) {
        desktop.dataFiles.useFolder(startDir);
        desktop.help.useFolder(startDir);
    };

    TitleWindow mainWindow(program);
    program.mainWindow = &mainWindow;
    if (StartupSequence(program, mainWindow) == StartupOutcome::EndProgram) {
        program.endProgram();
        return program.exitStatus;
    }
    const int status = QApplication::exec();
    std::fflush(nullptr);
    std::_Exit(status);
}
