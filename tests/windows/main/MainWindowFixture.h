// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window on fake services and scripted tips, with a recording
// editor opener and a counting end of the program.

#include "core/SharedState.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedTips.h"
#include "windows/Program.h"
#include "windows/main/TitleWindow.h"
#include "windows/main/StartupSequence.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace rivo;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace rivo {
inline void PrintTo(StartupOutcome outcome, std::ostream* out)
{
    switch (outcome) {
    case StartupOutcome::EndProgram: *out << "EndProgram"; break;
    case StartupOutcome::EditorOpened: *out << "EditorOpened"; break;
    case StartupOutcome::TitleShown: *out << "TitleShown"; break;
    }
}
} // namespace rivo

// A label of the main window by its layout name ("Label1" is the title line,
// "Label5" the edit label).
inline QLabel* MainLabel(const TitleWindow& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label;
}

// One database line: numbers bare, texts quoted, CR LF.
inline std::string Line(int id, int cls, const std::string& title, const std::string& command = "",
                        const std::string& alt = "", const std::string& dir = "", const std::string& label = "",
                        const std::string& size = "")
{
    return std::to_string(id) + "," + std::to_string(cls) + ",\"" + title + "\",\"" + command + "\",\"" + alt
           + "\",\"" + dir + "\",\"" + label + "\",\"" + size + "\"\r\n";
}

// Records 1 to 9: the audio class with the given default drive, a viewer
// class as record 3, the others unused.
inline std::string Classes(const std::string& defaultDrive = "D:\\")
{
    std::string bytes = Line(0, 0, "Audio CD", "player D:\\cd", "altplayer", "", defaultDrive, "");
    bytes += Line(0, 0, "");
    bytes += Line(0, 0, "Viewer", "D:\\VIEW\\VIEW.EXE", "C:\\TOOLS\\VIEW.EXE", "D:\\VIEW");
    for (int record = 4; record <= 9; ++record)
        bytes += Line(0, 0, "");
    return bytes;
}

// A ScriptedTips that also runs a step when a tip is asked, as a user
// would change something before answering.
class ReactingTips : public ScriptedTips {
public:
    std::function<void(int tip)> onShow;
    int ShowTip(int tipNumber, TipMode mode) override
    {
        if (onShow)
            onShow(tipNumber);
        return ScriptedTips::ShowTip(tipNumber, mode);
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    struct EditorOpening {
        bool DiscFound;
        int CurRec;
        bool operator==(const EditorOpening&) const = default;
    };

    SharedState state;
    FakeServices fakes;
    ReactingTips tips;
    Program program{state, fakes.services, tips};
    QWidget editorWindow;
    std::vector<EditorOpening> editorOpenings;
    int ended = 0;
    TitleWindow window{program};

    MainWindowTest()
    {
        fakes.fileSystem.current = "/start";
        program.mainWindow = &window;
        program.endProgram = [this] { ++ended; };
        program.openEditor = [this] {
            editorOpenings.push_back({state.DiscFound, state.CurRec});
            program.editorWindow = &editorWindow;
            editorWindow.show();
        };
        program.installedDefaultDatabase = Line(0, 0, "Installed audio") + Line(0, 0, "") + Line(0, 0, "")
                                           + Line(0, 0, "") + Line(0, 0, "") + Line(0, 0, "") + Line(0, 0, "")
                                           + Line(0, 0, "") + Line(0, 0, "");
    }

    void database(const std::string& bytes) { fakes.dataFiles.files["RIVO.DAT"] = bytes; }

    // A data disc in drive E:\ whose files add up to `size` bytes.
    void dataDisc(const std::string& label, std::int64_t size)
    {
        state.Argument = "E";
        fakes.fileSystem.roots["E:\\"] = {label, std::vector<std::pair<std::string, std::int64_t>>{{"DISC.DAT", size}}};
    }

    // An audio disc of two tracks: AudioId 2 + 2 + 1000 + 1002 + 500 = 2506.
    void audioDisc()
    {
        state.Argument = "";
        fakes.cdAudio.tracks = {{2, 1000}, {1002, 500}};
    }

    StartupOutcome start() { return StartupSequence(program, window); }

    void clickLabel5() { QTest::mouseClick(MainLabel(window, "Label5"), Qt::LeftButton, {}, MainLabel(window, "Label5")->rect().center()); }

    // A click made before the start-up lets events through.
    void postLabel5Click()
    {
        const QPointF at = MainLabel(window, "Label5")->rect().center();
        const QPointF global = MainLabel(window, "Label5")->mapToGlobal(at);
        QCoreApplication::postEvent(MainLabel(window, "Label5"), new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                                   Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(MainLabel(window, "Label5"), new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    [[nodiscard]] int label5PixelSize() const { return MainLabel(window, "Label5")->font().pixelSize(); }
    [[nodiscard]] QColor label5Colour() const { return MainLabel(window, "Label5")->palette().color(QPalette::WindowText); }

    // A second start-up of its own, for a case of a table: its own state,
    // fakes, scripted tips and main window, with the editor openings recorded.
    struct FreshStart {
        SharedState state;
        FakeServices services;
        ScriptedTips tips;
        Program program{state, services.services, tips};
        TitleWindow window{program};
        std::vector<EditorOpening> opened;

        FreshStart()
        {
            program.openEditor = [this] { opened.push_back({state.DiscFound, state.CurRec}); };
        }

        // A data disc in drive E:\ whose one file is `size` bytes.
        void dataDisc(const std::string& label, std::int64_t size)
        {
            state.Argument = "E";
            services.fileSystem.roots["E:\\"] = {label, std::vector<std::pair<std::string, std::int64_t>>{{"A", size}}};
        }

        StartupOutcome start() { return StartupSequence(program, window); }
    };
};
