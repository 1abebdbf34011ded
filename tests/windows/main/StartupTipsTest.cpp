// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the start-up with the real tips window: a "Don't show this info
// again" ticked in a question that ends the program is kept in RIVO.TIP.
#include "MainWindowFixture.h"

#include "windows/tips/Tips.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using namespace rivo;

namespace {

// Clicks the check box, then the named button, once the tips window is up.
void AnswerWhenShown(Tips& tips, QObject& context, const char* button)
{
    auto* poll = new QTimer(&context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &context, [&tips, poll, button] {
        QWidget* window = tips.window();
        if (!window || !window->isVisible())
            return;
        poll->stop();
        auto* check = window->findChild<QCheckBox*>("Check3D1");
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    poll->start();
}

std::string SixTips()
{
    std::string bytes = "1,\"one\",6\r\n";
    for (int tip = 2; tip <= 6; ++tip)
        bytes += "1,\"tip " + std::to_string(tip) + "\",0\r\n";
    return bytes;
}

} // namespace

TEST(StartupTips, TurnedOffInAQuestionThatEndsTheProgramStaysOff)
{
    struct Case {
        std::string argument;
        std::string database;   // "" for none
        int tip;
    };
    const Case cases[] = {
        {"", Classes(), 2},    // no audio disc: Cancel on Retry / Cancel
        {"E", Classes(""), 6}, // no default drive: Cancel
    };
    for (const Case& c : cases) {
        SharedState state;
        FakeServices fakes;
        fakes.dataFiles.files["RIVO.TIP"] = SixTips();
        fakes.dataFiles.files["RIVO.DAT"] = c.database;
        fakes.fileSystem.roots["E:\\"] = {"DISC", std::vector<std::pair<std::string, std::int64_t>>{{"A", 3}}};
        Tips tips(fakes.services, SixTips());
        Program program(state, fakes.services, tips);
        TitleWindow window(program);
        state.Argument = c.argument;
        QObject context;
        AnswerWhenShown(tips, context, "Command3D3");

        EXPECT_EQ(StartupSequence(program, window), StartupOutcome::EndProgram);
        const std::string written = fakes.dataFiles.get("RIVO.TIP");
        const std::string line = "0,\"tip " + std::to_string(c.tip) + "\",0\r\n";
        EXPECT_NE(written.find(line), std::string::npos) << "tip " << c.tip << ":\n" << written;
    }
}

TEST(StartupTips, TurnedOffBeforeAKeptTitleStaysOffWhenTheLabelEndsIt)
{
    SharedState state;
    FakeServices fakes;
    fakes.dataFiles.files["RIVO.TIP"] = SixTips();
    fakes.dataFiles.files["RIVO.DAT"] = Classes("") + Line(0, 3, "Game Disc", "", "", "", "GAME", " 3");
    fakes.fileSystem.roots["E:\\"] = {"GAME", std::vector<std::pair<std::string, std::int64_t>>{{"A", 3}}};
    fakes.modifiers.held = ModifierState::Shift;
    Tips tips(fakes.services, SixTips());
    Program program(state, fakes.services, tips);
    std::string tipsFileAtTheEnd;
    program.endProgram = [&] { tipsFileAtTheEnd = fakes.dataFiles.get("RIVO.TIP"); };
    TitleWindow window(program);
    state.Argument = "E";
    QObject context;
    AnswerWhenShown(tips, context, "Command3D2"); // no default drive: OK, then the drive is asked

    ASSERT_EQ(StartupSequence(program, window), StartupOutcome::TitleShown);
    auto* label = window.findChild<QLabel*>("Label5");
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_NE(tipsFileAtTheEnd.find("0,\"tip 6\",0\r\n"), std::string::npos) << tipsFileAtTheEnd;
}
