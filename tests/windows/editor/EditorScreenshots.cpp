// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the editor for comparing with its layout by eye: the window in
// disc mode and in class mode, saved as PNG files into the folder given as
// the argument. Run it on a real display (for example under xvfb-run).
#include "EditorFixture.h"

#include "platform/linux/LinuxFileSystem.h"

#include <QPixmap>

#include <cstdio>

using namespace rivo;

namespace {

class Shots : public EditorTest {
public:
    void TestBody() override {}

    int run(const QString& folder)
    {
        SetUp();
        load(Classes() + Line(0, 2, "Star Atlas Collection", "-fullscreen", "-window", "", "STARATLAS", " 1234567")
             + Line(0, 0, "Encyclopedia", "wine E:\\ENCY\\START.EXE", "", "E:\\ENCY", "ENCY", " 99"));
        dataDisc("STARATLAS", {{"ATLAS.EXE", 1234567}});
        found(10);
        open();
        click(6);
        click(5);
        QApplication::processEvents();
        const bool disc = editor->grab().save(folder + "/editor-disc-mode.png");
        action("mClass")->trigger();
        pointerOverBackground();
        QApplication::processEvents();
        const bool cls = editor->grab().save(folder + "/editor-class-mode.png");
        return disc && cls && proposals(folder) && audioDisc(folder) ? 0 : 1;
    }

    // A disc no entry names, as a folder drive with an autorun.inf.
    bool proposals(const QString& folder)
    {
        TempDir disc;
        disc.write("AUTORUN.INF", "[autorun]\r\nopen=Setup\\SETUP.EXE /auto\r\nshell\\play\\command=Player\\Play.exe\r\n");
        disc.write("Setup/SETUP.EXE", "s");
        disc.write("Player/Play.exe", "p");
        DriveTable drives;
        drives.add({'E', disc.str(), ""});
        LinuxFileSystem fileSystem(drives);
        fakes.services.fileSystem = &fileSystem;
        state.DiscFound = false;
        state.CurRec = 0;
        load(ShippedClasses());
        open();
        QApplication::processEvents();
        const bool saved = editor->grab().save(folder + "/editor-proposals.png");
        editor.reset();
        return saved;
    }

    // An audio disc no entry names: its standard ids, and a search of the
    // dat lists that has run long enough to show its progress.
    bool audioDisc(const QString& folder)
    {
        fakes.services.fileSystem = &fakes.fileSystem;
        state.Argument.clear();
        state.Disc.AudioId = 1234;
        fakes.cdAudio.table.starts = {0, 15213, 32164, 46442, 63264, 80339, 95312};
        fakes.cdAudio.table.audio.assign(6, true);
        fakes.listedDiscs.lists = true;
        fakes.listedDiscs.hashUntilStopped = true;
        load(ShippedClasses());
        open();
        const bool shown = QTest::qWaitFor([this] { return editor->findChild<QWidget*>("ListedCancel") != nullptr; }, 5000);
        QApplication::processEvents();
        const bool saved = shown && editor->grab().save(folder + "/editor-audio-disc.png");
        editor.reset();
        return saved;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("RIVO");
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_screenshots FOLDER\n");
        return 2;
    }
    Shots shots;
    return shots.run(QString::fromLocal8Bit(argv[1]));
}
