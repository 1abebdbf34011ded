// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor opened on fake services and scripted tips, with a database
// given as the bytes of RIVO.DAT.

#include "core/database/DatabaseFile.h"
#include "core/SharedState.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedTips.h"
#include "platform/linux/LinuxDataFiles.h"
#include "support/TempDir.h"
#include "windows/Program.h"
#include "windows/editor/DiscEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using namespace rivo;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << '"' << texts.join("\", \"").toStdString() << '"'; }

// One database line: numbers bare, texts quoted, CR LF.
inline std::string Line(int id, int cls, const std::string& title, const std::string& command = "",
                        const std::string& alt = "", const std::string& dir = "", const std::string& label = "",
                        const std::string& size = "")
{
    return std::to_string(id) + "," + std::to_string(cls) + ",\"" + title + "\",\"" + command + "\",\"" + alt
           + "\",\"" + dir + "\",\"" + label + "\",\"" + size + "\"\r\n";
}

// Records 1 to 9: the audio class (default drive D:\), two Wine classes and
// six unused class records.
inline std::string Classes()
{
    std::string bytes = Line(0, 0, "Audio CD", "xdg-open cdda://", "vlc cdda://", "", "D:\\", "");
    bytes += Line(0, 0, "Windows program", "wine", "wine", "/opt/wine");
    bytes += Line(0, 0, "Windows document", "wine start", "wine start");
    for (int record = 4; record <= 9; ++record)
        bytes += Line(0, 0, "");
    return bytes;
}

// Records 1 to 9 with the shipped classes' names: class 2 is "Wine program".
inline std::string ShippedClasses()
{
    std::string bytes = Line(0, 0, "Audio CD", "xdg-open cdda://", "vlc cdda://", "", "D:\\", "");
    bytes += Line(0, 0, "Wine program", "wine", "wine");
    bytes += Line(0, 0, "Wine document", "wine start", "wine start");
    for (int record = 4; record <= 9; ++record)
        bytes += Line(0, 0, "");
    return bytes;
}

class EditorTest : public ::testing::Test {
protected:
    SharedState state;
    FakeServices fakes;
    ScriptedTips tips;
    Program program{state, fakes.services, tips};
    QWidget mainWindow;
    int ended = 0;
    std::unique_ptr<TempDir> realStart;
    std::unique_ptr<LinuxDataFiles> realFiles;
    std::unique_ptr<DiscEditor> editor;

    void SetUp() override
    {
        state.StartDir = "/start";
        program.mainWindow = &mainWindow;
        program.endProgram = [this] { ++ended; };
        mainWindow.show();
    }

    // RIVO.DAT as a real file in a temporary start directory.
    void loadFile(const std::string& bytes)
    {
        realStart = std::make_unique<TempDir>();
        state.StartDir = realStart->str();
        realFiles = std::make_unique<LinuxDataFiles>(state.StartDir);
        fakes.services.dataFiles = realFiles.get();
        realStart->write("RIVO.DAT", bytes);
        state.DiscTable = ParseDatabase(bytes);
    }
    [[nodiscard]] std::string datFile() const { return realStart->read("RIVO.DAT"); }

    void load(const std::string& bytes)
    {
        fakes.dataFiles.files["RIVO.DAT"] = bytes;
        state.DiscTable = ParseDatabase(bytes);
    }

    // The disc in drive E: (the program was started with "E").
    void dataDisc(std::optional<std::string> label, std::vector<std::pair<std::string, std::int64_t>> files)
    {
        state.Argument = "E";
        state.Disc.AudioId = 0;
        fakes.fileSystem.roots["E:\\"] = {std::move(label), std::move(files)};
    }

    void found(int record)
    {
        state.DiscFound = true;
        state.CurRec = record;
    }

    DiscEditor& open()
    {
        editor.reset(OpenEditor(program));
        return *editor;
    }

    // Opens the editor and makes it the active window, so focus moves.
    DiscEditor& openActive()
    {
        open();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return *editor;
    }

    template <typename T>
    T* child(const char* name) const
    {
        T* found = editor->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* text(int n) const { return child<QLineEdit>(("Text" + std::to_string(n)).c_str()); }
    QPushButton* button(int n) const { return child<QPushButton>(("Command" + std::to_string(n)).c_str()); }
    QComboBox* classes() const { return child<QComboBox>("Combo1"); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    // A caption as it reads: the mark of its Alt+letter key is only an underline.
    static QString Shown(QString caption) { return caption.remove(QLatin1Char('&')); }
    QString label(int n) const { return Shown(child<QLabel>(("Label" + std::to_string(n)).c_str())->text()); }
    std::string field(int n) const { return text(n)->text().toStdString(); }

    void click(int n) const { QTest::mouseClick(button(n), Qt::LeftButton); }

    // Picks a class with the keyboard, as a user would.
    void pickClass(int position) const
    {
        QTest::keyClick(classes(), Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(classes(), Qt::Key_Down);
    }

    static void pointerOver(QWidget* widget, QPoint at = {3, 3})
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // A point of the client area that no control covers.
    void pointerOverBackground() const { pointerOver(child<QWidget>("Client"), {2, 215}); }

    [[nodiscard]] std::string dat() const { return fakes.dataFiles.get("RIVO.DAT"); }
};
