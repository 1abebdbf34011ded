/*
 * Lets callers ask for text without knowing which implementation supplies it.
 */
#pragma once

#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    [[nodiscard]] virtual std::string text() = 0;
};
