// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on X, read through the real accessibility stack
// (at-spi2-core on a private session bus, pyatspi) as a screen reader reads
// it and driven by the keyboard alone, with openbox and without a window
// manager: the question box, the editor, tip 5, the about display, help.
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/ScreenReader.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Tree = ScreenReader::Tree;

constexpr const char* App = "RIVO";
const std::string UnknownDiscTip = "This disc is not in your database yet.";
const std::string CommandTip = "Type the command that starts this disc's program";

class ScreenReaderRun : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        withWindowManager = GetParam();
        if (!HaveProgram("Xvfb") || !HaveProgram("xdotool") || !HaveProgram("dbus-daemon") || !HaveProgram("setsid")
            || !ScreenReader::Available() || (withWindowManager && !HaveProgram("openbox")))
            GTEST_SKIP() << "needs Xvfb, xdotool, dbus-daemon, at-spi2-core, python3-pyatspi and openbox";
        LinkGameDiscAsDriveE(dir);
        dir.write("start/RIVO.DAT", FixedRecords());
    }

    // Starts the accessibility stack and rivo E on a screen of this size.
    void start(const std::string& screen, const std::map<std::string, std::string>& extra = {})
    {
        display = std::make_unique<VirtualDisplay>(screen);
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
        x = {{"DISPLAY", display->name()}, {"HOME", dir.str()}};
        if (withWindowManager) {
            windowManager = StartOpenbox(dir, x);
            ASSERT_TRUE(windowManager) << "openbox did not start";
        }
        bus = std::make_unique<PrivateBus>(dir.path() / "bus");
        ASSERT_TRUE(bus->ready());
        reader = std::make_unique<ScreenReader>(*bus, x);
        ASSERT_TRUE(reader->ready()) << "the accessibility bus did not start";
        std::map<std::string, std::string> env = reader->environment();
        env["QT_QPA_PLATFORM"] = "xcb";
        env["WINEPREFIX"] = (dir.path() / "wine").string();
        for (const auto& [name, value] : extra)
            env[name] = value;
        rivo = std::make_unique<Process>(std::vector<std::string>{RIVO_BINARY, "E"}, (dir.path() / "start").string(), env,
                                         (dir.path() / "rivo.out").string());
    }

    // The tree once `ready` holds for it, read again for at most 20 s.
    Tree when(const std::function<bool(const Tree&)>& ready, const char* what)
    {
        Tree tree;
        // Bounded by time, not by reads: a read of a busy program can be slow.
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            tree = reader->read(App);
            if (ready(tree))
                return tree;
            std::this_thread::sleep_for(250ms);
        }
        ADD_FAILURE() << "never " << what << "; last read:\n" << Listing(tree);
        return tree;
    }

    static std::string Listing(const Tree& tree)
    {
        std::ostringstream out;
        for (const ScreenReader::Object& o : tree)
            out << std::string(2 * static_cast<std::size_t>(o.depth), ' ') << o.role << " | " << o.name << " | "
                << o.description << '\n';
        return out.str();
    }

    // What Orca's debug log says it spoke, one line each.
    static std::string Spoken(const std::string& log)
    {
        std::istringstream lines(log);
        std::string line;
        std::string spoken;
        while (std::getline(lines, line))
            if (const std::size_t at = line.find("SPEECH OUTPUT: "); at != std::string::npos)
                spoken += line.substr(at + 15) + '\n';
        return spoken;
    }

    static bool Showing(const Tree& tree, const std::string& role, const std::string& name)
    {
        const ScreenReader::Object* found = Find(tree, role, name);
        return found && found->has("showing");
    }

    // The name of the focused object in the window of that role and name, "" if none.
    static std::string Focused(const Tree& tree, const std::string& role, const std::string& window)
    {
        for (const ScreenReader::Object& o : Below(tree, role, window))
            if (o.has("focused"))
                return o.name;
        return "";
    }

    void key(const std::string& keys) const
    {
        RunProgram({"xdotool", "key", keys}, "/", x);
    }

    // Without a window manager nothing gives a window the keyboard: the
    // test does, as a user's click would.
    void focusWindowNamed(const std::string& name) const
    {
        if (withWindowManager)
            return;
        const RunResult found = RunProgram({"xdotool", "search", "--onlyvisible", "--name", name}, "/", x);
        std::istringstream ids(found.output);
        std::string id;
        if (ids >> id)
            RunProgram({"xdotool", "windowfocus", "--sync", id}, "/", x);
    }

    // "LEFT,TOP WIDTHxHEIGHT" of the visible window of that name, as X has
    // its client area (in the screen's own pixels).
    std::string WindowGeometry(const std::string& name) const
    {
        const RunResult found = RunProgram({"xdotool", "search", "--onlyvisible", "--name", name}, "/", x);
        std::istringstream ids(found.output);
        std::string id;
        if (!(ids >> id))
            return "";
        const std::string info = RunProgram({"xdotool", "getwindowgeometry", id}, "/", x).output;
        const std::size_t position = info.find("Position: ");
        const std::size_t geometry = info.find("Geometry: ");
        if (position == std::string::npos || geometry == std::string::npos)
            return info;
        std::string where = info.substr(position + 10);
        where = where.substr(0, where.find(' '));
        std::string size = info.substr(geometry + 10);
        return where + " " + size.substr(0, size.find('\n'));
    }

    bool withWindowManager = false;
    TempDir dir;
    std::unique_ptr<VirtualDisplay> display;
    std::map<std::string, std::string> x;
    std::unique_ptr<Process> windowManager;
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<ScreenReader> reader;
    std::unique_ptr<Process> rivo;
};

} // namespace

TEST_P(ScreenReaderRun, EveryWindowIsReadAsWhatItIsAndWorksFromTheKeyboard)
{
    start("1280x1024x24");

    // The question box: a dialog that says its question with its title.
    Tree tree = when([](const Tree& t) { return Showing(t, "dialog", "ORT Tips"); }, "a question");
    const ScreenReader::Object* question = Find(tree, "dialog", "ORT Tips");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->description.rfind(UnknownDiscTip, 0), 0U) << question->description;
    std::vector<std::string> controls;
    for (const ScreenReader::Object& o : Below(tree, "dialog", "ORT Tips"))
        if (o.has("showing") && o.has("focusable"))
            controls.push_back(o.name);
    EXPECT_EQ(controls, (std::vector<std::string>{"OK", "Cancel", "More Info", "Don't show this info again"}));
    ASSERT_NE(Find(tree, "frame", "Rivo"), nullptr) << Listing(tree);
    const ScreenReader::Object* editLabel = Find(tree, "push button", "Click To Edit Disk");
    ASSERT_NE(editLabel, nullptr) << Listing(tree);
    EXPECT_TRUE(editLabel->can("Press"));
    EXPECT_TRUE(editLabel->has("focusable"));

    // Return answers the question with its default button, OK.
    focusWindowNamed("^ORT Tips$");
    key("Return");

    // The editor: a window with its title, each control named for what it
    // does, read in the order Tab goes.
    tree = when([](const Tree& t) { return Showing(t, "frame", "Rivo Disk Entry"); }, "the editor");
    const Tree editor = Below(tree, "frame", "Rivo Disk Entry");
    for (const char* button : {"Find the program for Command", "Find the Directory", "Find the program for Alt Command",
                               "Previous entry", "Next entry", "Update and Exit", "Exit w/o Update"})
        EXPECT_NE(Find(editor, "push button", button), nullptr) << button;
    // The class list is named by its label; its choice is its text.
    EXPECT_NE(Find(editor, "combo box", "Disk Class"), nullptr) << Listing(editor);
    const std::optional<ScreenReader::Text> chosen = reader->readText(App, "Disk Class");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->all, "CD-ROM");
    // The frame holds the menu bar and the client area, whose controls count.
    std::vector<std::string> readOrder;
    int clientDepth = -1;
    for (const ScreenReader::Object& o : editor)
        if (o.role == "filler" && clientDepth < 0)
            clientDepth = o.depth;
    for (const ScreenReader::Object& o : editor)
        if (o.depth == clientDepth + 1 && o.has("showing") && o.has("focusable"))
            readOrder.push_back(o.name);
    ASSERT_EQ(readOrder.size(), 10U) << Listing(editor);

    focusWindowNamed("Entry");
    std::vector<std::string> tabOrder;
    for (std::size_t i = 0; i < readOrder.size(); ++i) {
        tree = when([](const Tree& t) { return !Focused(t, "frame", "Rivo Disk Entry").empty(); }, "a focused control");
        tabOrder.push_back(Focused(tree, "frame", "Rivo Disk Entry"));
        key("Tab");
    }
    EXPECT_EQ(tabOrder, readOrder);

    // Tab comes round to Description, then Command brings tip 5 beside it.
    when([](const Tree& t) { return Focused(t, "frame", "Rivo Disk Entry") == "Description"; }, "back at Description");
    key("Tab");
    tree = when([](const Tree& t) { return Showing(t, "dialog", "ORT Tips"); }, "tip 5");
    EXPECT_EQ(Find(tree, "dialog", "ORT Tips")->description.rfind(CommandTip, 0), 0U);
    EXPECT_EQ(Focused(tree, "frame", "Rivo Disk Entry"), "Command");

    // Ctrl+Tab goes into the hint, Esc back to Command; the hint stays.
    key("ctrl+Tab");
    tree = when([](const Tree& t) { return Focused(t, "dialog", "ORT Tips") == "More Info"; }, "in the hint");
    key("Escape");
    tree = when([](const Tree& t) { return Focused(t, "frame", "Rivo Disk Entry") == "Command"; }, "back in Command");
    EXPECT_TRUE(Showing(tree, "dialog", "ORT Tips"));

    // F1 opens help: Back and Forward take the focus, each link is an object.
    key("F1");
    tree = when([](const Tree& t) { return Showing(t, "frame", "RIVO Help"); }, "the help window");
    const Tree help = Below(tree, "frame", "RIVO Help");
    for (const char* button : {"Back", "Forward"}) {
        const ScreenReader::Object* found = Find(help, "push button", button);
        ASSERT_NE(found, nullptr) << button;
        EXPECT_TRUE(found->has("focusable")) << button;
    }
    int links = 0;
    for (const ScreenReader::Object& o : help)
        if (o.role == "link") {
            ++links;
            EXPECT_FALSE(o.name.empty());
            EXPECT_TRUE(o.can("Press") && o.can("SetFocus")) << o.name;
        }
    EXPECT_GE(links, 5) << Listing(help);
    EXPECT_NE(Find(help, "link", "Starting Rivo: keys held at start"), nullptr) << Listing(help);
    focusWindowNamed("RIVO Help");
    key("Escape");
    when([](const Tree& t) { return !Showing(t, "frame", "RIVO Help"); }, "help closed");

    // The about display, through its menu entry; its "OK" says where it
    // leads, and the editor comes back with tip 5 beside Command.
    ASSERT_TRUE(reader->act(App, "About", "Press"));
    tree = when([](const Tree& t) { return Showing(t, "push button", "OK, back to the editor"); }, "the about display");
    EXPECT_FALSE(Showing(tree, "dialog", "ORT Tips"));
    ASSERT_TRUE(reader->act(App, "OK, back to the editor", "Press"));
    tree = when([](const Tree& t) {
        return Focused(t, "frame", "Rivo Disk Entry") == "Command" && Showing(t, "dialog", "ORT Tips");
    }, "tip 5 back after the about display");

    // Nothing was typed: Esc leaves at once.
    key("Escape");
    EXPECT_EQ(rivo->wait(20s), std::optional<int>(0));
}

// At scale 2 on 1280 x 800 (a 640 x 400 desktop) tip 5 and the editor cannot
// both be seen whole: the tip goes beside the editor, below it, and leaves
// Command, its Find button and everything above them in sight.
TEST_P(ScreenReaderRun, Tip5LeavesCommandAndTheRowsAboveItInSightAtScale2)
{
    start("1280x800x24", {{"QT_SCALE_FACTOR", "2"}});
    when([](const Tree& t) { return Showing(t, "dialog", "ORT Tips"); }, "a question");
    ASSERT_TRUE(reader->act(App, "OK", "Press"));
    when([](const Tree& t) { return Showing(t, "frame", "Rivo Disk Entry"); }, "the editor");
    focusWindowNamed("Entry");
    key("Tab");
    const Tree tree = when([](const Tree& t) {
        const ScreenReader::Object* tip = Find(t, "dialog", "ORT Tips");
        return tip && tip->has("showing") && tip->description.rfind(CommandTip, 0) == 0;
    }, "tip 5");
    // Where X has put it, in the desktop's pixels (half the screen's): the
    // accessibility stack may go on telling where it was first mapped.
    ScreenReader::Object placed;
    ASSERT_TRUE(WaitFor([&] {
        const std::string at = WindowGeometry("^ORT Tips$");
        int left = 0, top = 0, width = 0, height = 0;
        if (std::sscanf(at.c_str(), "%d,%d %dx%d", &left, &top, &width, &height) != 4 || top == 0)
            return false;
        placed.x = left / 2, placed.y = top / 2, placed.width = width / 2, placed.height = height / 2;
        return true;
    }, 20s)) << WindowGeometry("^ORT Tips$");
    const ScreenReader::Object* tip = &placed;
    const Tree editor = Below(tree, "frame", "Rivo Disk Entry");
    const ScreenReader::Object* command = Find(editor, "text", "Command");
    ASSERT_NE(command, nullptr) << Listing(editor);
    int inSight = 0;
    for (const ScreenReader::Object& o : editor) {
        const bool control = o.role == "push button" || o.role == "text" || o.role == "combo box" || o.role == "label"
                             || o.role == "menu";
        if (!control || !o.has("showing") || o.y > command->y)
            continue;
        ++inSight;
        const bool apart = o.x + o.width <= tip->x || tip->x + tip->width <= o.x || o.y + o.height <= tip->y
                           || tip->y + tip->height <= o.y;
        EXPECT_TRUE(apart) << o.role << " " << o.name << " at " << o.x << "," << o.y << " under the tip at " << tip->x
                           << "," << tip->y << " " << tip->width << "x" << tip->height;
    }
    EXPECT_GE(inSight, 10) << Listing(editor);


    // The help, 640 x 480 of its own, fits the 640 x 400 the screen has.
    key("F1");
    when([](const Tree& t) { return Showing(t, "frame", "RIVO Help"); }, "the help window");
    const std::string help = WindowGeometry("^RIVO Help$");
    int left = -1, top = -1, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(help.c_str(), "%d,%d %dx%d", &left, &top, &width, &height), 4) << help;
    EXPECT_TRUE(left >= 0 && top >= 0 && left + width <= 1280 && top + height <= 800) << help;
    EXPECT_GT(height, 600) << help;
}

// The help as a screen reader reads it: a text whose caret it follows line by
// line, whose links Tab announces and Return follows, the caret going along.
TEST_P(ScreenReaderRun, HelpIsReadLineByLineAndItsLinksAnnounced)
{
    start("1280x1024x24");
    when([](const Tree& t) { return Showing(t, "dialog", "ORT Tips"); }, "a question");
    ASSERT_TRUE(reader->act(App, "OK", "Press"));
    when([](const Tree& t) { return Showing(t, "frame", "Rivo Disk Entry"); }, "the editor");
    focusWindowNamed("Entry");
    key("F1");
    when([](const Tree& t) { return Showing(t, "frame", "RIVO Help"); }, "the help window");
    focusWindowNamed("RIVO Help");

    const std::optional<ScreenReader::Text> contents = reader->readText(App, "Help text");
    ASSERT_TRUE(contents) << "the help text has no text interface";
    EXPECT_EQ(contents->role, "text");
    EXPECT_EQ(contents->line, "Rivo Help\\n");
    EXPECT_NE(contents->all.find("Type the command line that starts the disc's program"), std::string::npos);

    const std::string heard = (dir.path() / "heard.txt").string();
    const std::unique_ptr<Process> listener = reader->listen(App, heard, 60);
    ASSERT_TRUE(WaitFor([&] { return dir.read("heard.txt").find("listening") != std::string::npos; }, 20s));
    const auto hears = [&](const std::string& line) {
        return WaitFor([&] { return dir.read("heard.txt").find(line + '\n') != std::string::npos; }, 20s);
    };
    ASSERT_TRUE(RunProgram({RIVO_TEST_PYTHON, std::string(RIVO_SOURCE_DIR) + "/tests/support/atspi_tree.py", App, "focus",
                            "Help text"}, "/", reader->environment()).exitCode == 0);
    EXPECT_TRUE(hears("object:state-changed:focused|text|Help text|")) << dir.read("heard.txt");
    key("Tab");
    EXPECT_TRUE(hears("object:state-changed:focused|link|Data discs and audio discs|")) << dir.read("heard.txt");
    key("Return");
    EXPECT_TRUE(hears("object:text-caret-moved|text|Help text|Data discs and audio discs\\n")) << dir.read("heard.txt");
    key("Down");
    EXPECT_TRUE(hears("object:text-caret-moved|text|Help text|How Rivo is started decides what kind of disc it looks for.\\n"))
        << dir.read("heard.txt");
    // Off the link, the focus is the text's again.
    const std::string focusOnText = "object:state-changed:focused|text|Help text|\n";
    EXPECT_TRUE(WaitFor([&] {
        const std::string all = dir.read("heard.txt");
        return all.find(focusOnText) != all.rfind(focusOnText);
    }, 20s)) << dir.read("heard.txt");
}

// What Orca itself says (its debug log holds each thing it speaks): the class
// list's name and value, the help text line by line, its links by name.
TEST_P(ScreenReaderRun, OrcaSaysTheClassListsValueAndReadsTheHelp)
{
    if (!withWindowManager || !HaveProgram("orca") || !std::filesystem::exists("/usr/bin/orca"))
        GTEST_SKIP() << "needs Orca (Debian's orca) and openbox";
    start("1280x1024x24");
    std::map<std::string, std::string> env = reader->environment();
    const std::string log = (dir.path() / "orca.log").string();
    Process orca({RIVO_TEST_PYTHON, std::string(RIVO_SOURCE_DIR) + "/tests/support/orca_speech.py", log}, dir.str(), env);
    const auto says = [&](const std::string& speech) {
        return WaitFor([&] { return dir.read("orca.log").find("SPEECH OUTPUT: '" + speech + "'") != std::string::npos; },
                       20s);
    };
    ASSERT_TRUE(says("Screen reader on.")) << dir.read("orca.log").substr(0, 2000);
    when([](const Tree& t) { return Showing(t, "dialog", "ORT Tips"); }, "a question");
    ASSERT_TRUE(reader->act(App, "OK", "Press"));
    when([](const Tree& t) { return Showing(t, "frame", "Rivo Disk Entry"); }, "the editor");
    EXPECT_TRUE(says("Description: text."));
    ASSERT_TRUE(RunProgram({RIVO_TEST_PYTHON, std::string(RIVO_SOURCE_DIR) + "/tests/support/atspi_tree.py", App, "focus",
                            "Disk Class"}, "/", reader->environment()).exitCode == 0);
    EXPECT_TRUE(says("Disk Class: combo box."));
    EXPECT_TRUE(says("CD-ROM."));

    key("F1");
    when([](const Tree& t) { return Showing(t, "frame", "RIVO Help"); }, "the help window");
    // Tab goes from Back and Forward into the text.
    EXPECT_TRUE(says("Back push button."));
    key("Tab");
    key("Tab");
    EXPECT_TRUE(says("Help text read only text.")) << Spoken(dir.read("orca.log"));
    key("Tab");
    EXPECT_TRUE(says("Data discs and audio discs link."));
    key("Return");
    EXPECT_TRUE(says("Data discs and audio discs."));
    key("Down");
    EXPECT_TRUE(says("How Rivo is started decides what kind of disc it looks for.")) << Spoken(dir.read("orca.log"));
}

// With LANG=de_DE.UTF-8 the windows speak German, Qt's own buttons too
// (qt6-translations-l10n); the texts the files hold (the tips) stay as they are.
TEST_P(ScreenReaderRun, TheWindowsSpeakTheUsersLanguage)
{
    start("1280x1024x24", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de_DE:de"}, {"LC_MESSAGES", "de_DE.UTF-8"}});
    Tree tree = when([](const Tree& t) { return Showing(t, "dialog", "ORT-Tipps"); }, "the question in German");
    std::vector<std::string> controls;
    for (const ScreenReader::Object& o : Below(tree, "dialog", "ORT-Tipps"))
        if (o.has("showing") && o.has("focusable"))
            controls.push_back(o.name);
    EXPECT_EQ(controls, (std::vector<std::string>{"OK", "Abbrechen", "Mehr dazu", "Nicht mehr zeigen"}));
    EXPECT_EQ(Find(tree, "dialog", "ORT-Tipps")->description.rfind(UnknownDiscTip, 0), 0U) << "the tip as RIVO.TIP holds it";
    EXPECT_NE(Find(tree, "push button", "Disc \u00e4ndern"), nullptr) << Listing(tree);

    ASSERT_TRUE(reader->act(App, "OK", "Press"));
    tree = when([](const Tree& t) { return Showing(t, "frame", "Rivo-Disc-Eintrag"); }, "the editor in German");
    const Tree editor = Below(tree, "frame", "Rivo-Disc-Eintrag");
    for (const char* button : {"Speichern", "Verwerfen", "Programm f\u00fcr das Kommando finden"})
        EXPECT_NE(Find(editor, "push button", button), nullptr) << button << Listing(editor);
    EXPECT_NE(Find(editor, "combo box", "Disk-Klasse"), nullptr) << Listing(editor);

    // Something typed, then Esc: Qt's own Yes and No ask in German.
    focusWindowNamed("Rivo-Disc-Eintrag");
    key("x");
    key("Escape");
    tree = when([](const Tree& t) { return Showing(t, "push button", "Ja") && Showing(t, "push button", "Nein"); },
                "Qt's own buttons in German");
    ASSERT_TRUE(reader->act(App, "Ja", "Press"));
    EXPECT_EQ(rivo->wait(20s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(X, ScreenReaderRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });
