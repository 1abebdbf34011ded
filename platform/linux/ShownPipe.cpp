// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace rivo {

// Carries a descriptor number to a child through the environment: ShownPipeEntry writes it,
// TakeShownPipe parses and removes it, and SayShown uses up the descriptor.
std::string ShownPipeEntry()
{
    return std::string(ShownFdVariable) + "=" + std::to_string(ShownFdInChild);
}

bool IsShownPipeEntry(const char* entry)
{
    const std::size_t length = std::strlen(ShownFdVariable);
    // The '=' check keeps out longer names such as RIVO_SHOWN_FD2=3.
    return std::strncmp(entry, ShownFdVariable, length) == 0 && entry[length] == '=';
}

std::optional<int> TakeShownPipe()
{
    const char* text = std::getenv(ShownFdVariable);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    const bool named = end != text && !*end;
    // Comes after strtol because text points into the environment, and before the checks so that a
    // bad value goes too.
    unsetenv(ShownFdVariable);
    // Standard streams are refused, and fcntl fails on a number that is not open.
    if (!named || fd < 3 || fd > 1023 || ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC) != 0)
        return std::nullopt;
    return static_cast<int>(fd);
}

void SayShown(int fd)
{
    [[maybe_unused]] const ssize_t written = ::write(fd, "1", 1);
    ::close(fd);
}

} // namespace rivo
