// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrivateBus.h"
#include "Process.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The accessibility stack a screen reader uses (at-spi2-core's bus launcher
// and registry) on a private session bus, and a reader of an application's
// objects through it (python3-pyatspi, tests/support/atspi_tree.py).
class ScreenReader {
public:
    // One accessible object, as the reader lists it.
    struct Object {
        int depth = 0;
        std::string role;
        std::string name;
        std::string description;
        std::vector<std::string> actions;
        std::vector<std::string> states;
        int x = 0, y = 0, width = 0, height = 0;   // on the screen

        [[nodiscard]] bool has(const std::string& state) const;
        [[nodiscard]] bool can(const std::string& action) const;
    };
    using Tree = std::vector<Object>;

    // `display` is the X display's environment (DISPLAY, HOME).
    ScreenReader(PrivateBus& bus, const std::map<std::string, std::string>& display);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // False when at-spi2-core or python3-pyatspi is missing or did not start.
    [[nodiscard]] bool ready() const { return ready_; }
    // What an application started with it needs: the bus, accessibility on.
    [[nodiscard]] std::map<std::string, std::string> environment() const;

    // The application's objects; empty when it cannot be read.
    [[nodiscard]] Tree read(const std::string& application) const;
    // The first object of that name (showing ones first) read through its
    // text interface: its role, the caret, the line at the caret, the whole
    // text (line breaks as "\n"); nullopt when it cannot be read.
    struct Text {
        std::string role;
        int caret = -1;
        std::string line;
        std::string all;
    };
    [[nodiscard]] std::optional<Text> readText(const std::string& application, const std::string& name) const;
    // Writes the application's focus and caret events, as a screen reader
    // hears them, to `file` for at most `seconds`, one a line after a first
    // line "listening": event|role|name|line at the caret.
    [[nodiscard]] std::unique_ptr<Process> listen(const std::string& application, const std::string& file,
                                                  int seconds) const;
    // Performs an action of the first object of that name (showing ones first).
    bool act(const std::string& application, const std::string& name, const std::string& action) const;

    // Whether at-spi2-core and pyatspi are installed.
    static bool Available();

private:
    std::map<std::string, std::string> environment_;
    std::unique_ptr<Process> launcher_;
    bool ready_ = false;
};

// The objects of `tree` below the first one with this role and name, to the
// end of its subtree; empty when there is none.
ScreenReader::Tree Below(const ScreenReader::Tree& tree, const std::string& role, const std::string& name);
// The first object with this role and name, or nullptr.
const ScreenReader::Object* Find(const ScreenReader::Tree& tree, const std::string& role, const std::string& name);
