// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenReader.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Looks at a running application the way a screen reader does, through the accessibility bus. The
// constructor starts the AT-SPI launcher on a PrivateBus and waits for its name; an application
// joins when it is started with environment(). Each query then runs atspi_tree.py as a separate
// process and parses the lines it prints. Below() and Find() search the flat list that read()
// returns, in which depth alone tells parents from children.
constexpr const char* Launcher = "/usr/libexec/at-spi-bus-launcher";

std::string Script()
{
    return std::string(RIVO_SOURCE_DIR) + "/tests/support/atspi_tree.py";
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no last part after a trailing separator, yet the callers count fields: "a|b|"
    // must yield three, the last one empty. An empty text yields none.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

} // namespace

bool ScreenReader::Object::has(const std::string& state) const
{
    return std::ranges::find(states, state) != states.end();
}

bool ScreenReader::Object::can(const std::string& action) const
{
    return std::ranges::find(actions, action) != actions.end();
}

bool ScreenReader::Available()
{
    // The cheap file test goes first, so Python is not started where the launcher is missing.
    return std::filesystem::exists(Launcher)
           && RunProgram({RIVO_TEST_PYTHON, "-c", "import pyatspi"}, "/", {}, 30s).exitCode == 0;
}

ScreenReader::ScreenReader(PrivateBus& bus, const std::map<std::string, std::string>& display)
{
    if (!bus.ready() || !Available())
        return;
    environment_ = bus.environment();
    // The display's variables are laid over those of the bus and win where both name the same one.
    for (const auto& [name, value] : display)
        environment_[name] = value;
    // Its own process group: the launcher starts the accessibility bus and
    // the registry, which go with it.
    launcher_ = std::make_unique<Process>(std::vector<std::string>{"setsid", Launcher, "--launch-immediately", "--a11y=1"},
                                          "/", environment_);
    // A started launcher is not enough: queries can work only once org.a11y.Bus is on the session
    // bus, so ready_ waits for that name.
    ready_ = launcher_->started() && bus.mock({"wait", "org.a11y.Bus", "session"});
}

ScreenReader::~ScreenReader()
{
    if (launcher_ && launcher_->started())
        ::kill(-launcher_->pid(), SIGKILL);
}

std::map<std::string, std::string> ScreenReader::environment() const
{
    std::map<std::string, std::string> env = environment_;
    // Makes Qt offer its accessibility tree without first being told that a screen reader runs.
    // The two variables go into a copy, for the application, and not to the helper scripts.
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    env["QT_ACCESSIBILITY"] = "1";
    return env;
}

ScreenReader::Tree ScreenReader::read(const std::string& application) const
{
    Tree tree;
    const RunResult dump = RunProgram({RIVO_TEST_PYTHON, Script(), application, "dump"}, "/", environment_, 60s);
    if (dump.exitCode != 0)
        return tree;
    std::istringstream lines(dump.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        const std::vector<std::string> fields = Split(line.substr(indent), '|');
        // Standard error is mixed into the output, so lines without exactly six fields, such as
        // warnings, are passed over. An object whose text holds a | is lost the same way.
        if (fields.size() != 6)
            continue;
        // Two spaces of indent make one level: four leading spaces give depth 2.
        Object object{static_cast<int>(indent / 2), fields[0], fields[1], fields[2], Split(fields[3], ','),
                      Split(fields[4], ',')};
        std::istringstream box(fields[5]);
        char comma = 0;
        // "10,20,300,40" gives x 10, y 20, width 300 and height 40; comma merely swallows the
        // separators.
        box >> object.x >> comma >> object.y >> comma >> object.width >> comma >> object.height;
        tree.push_back(std::move(object));
    }
    return tree;
}

std::optional<ScreenReader::Text> ScreenReader::readText(const std::string& application, const std::string& name) const
{
    const RunResult read = RunProgram({RIVO_TEST_PYTHON, Script(), application, "text", name}, "/", environment_, 60s);
    // Only the first line counts; without a line break, find returns npos and substr takes the
    // whole output.
    std::string line = read.output.substr(0, read.output.find('\n'));
    const std::vector<std::string> fields = Split(line, '|');
    if (read.exitCode != 0 || fields.size() != 4)
        return std::nullopt;
    return Text{fields[0], std::atoi(fields[1].c_str()), fields[2], fields[3]};
}

std::unique_ptr<Process> ScreenReader::listen(const std::string& application, const std::string& file, int seconds) const
{
    // Returns while the script still listens, and destroying the result ends it early. With -u
    // Python does not buffer, so events reach the file as they are printed and can be read during
    // the run.
    return std::make_unique<Process>(std::vector<std::string>{RIVO_TEST_PYTHON, "-u", Script(), application, "listen",
                                                              std::to_string(seconds)},
                                     "/", environment_, file);
}

bool ScreenReader::act(const std::string& application, const std::string& name, const std::string& action) const
{
    return RunProgram({RIVO_TEST_PYTHON, Script(), application, "do", name, action}, "/", environment_, 60s).exitCode == 0;
}

ScreenReader::Tree Below(const ScreenReader::Tree& tree, const std::string& role, const std::string& name)
{
    const auto top = std::ranges::find_if(tree, [&](const ScreenReader::Object& o) { return o.role == role && o.name == name; });
    ScreenReader::Tree below;
    if (top == tree.end())
        return below;
    // The tree lists each parent before its children, so the descendants are the unbroken run of
    // deeper entries after it. With depths 1, 2, 3, 2, 1 and the first as top, the next three are
    // taken and the second 1 ends the run. Only the first match is looked at.
    for (auto it = top + 1; it != tree.end() && it->depth > top->depth; ++it)
        below.push_back(*it);
    return below;
}

const ScreenReader::Object* Find(const ScreenReader::Tree& tree, const std::string& role, const std::string& name)
{
    const auto found = std::ranges::find_if(tree, [&](const ScreenReader::Object& o) { return o.role == role && o.name == name; });
    // The pointer leads into the caller's tree, so the tree must outlive it and stay unchanged; do
    // not pass the result of read() directly.
    return found == tree.end() ? nullptr : &*found;
}
