#pragma once

#include <string>

enum class WindowStyle { Normal = 1, Minimized = 2 };

// Starts a program from a whole command line and returns at once. The line is
// split into words without a shell; the program outlives Rivo.
class Launcher {
public:
    virtual ~Launcher() = default;
    // "" when started; otherwise what failed, as a sentence.
    [[nodiscard]] virtual std::string launch(const std::string& commandLine, WindowStyle style) = 0;
};
