// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of every figure of a short-lived command: a C++ program linked
// with the shared C++ runtime, as rivo is, that does nothing but end. Its
// start is the dynamic loader binding the runtime.
#include <string>

int main(int argc, char** argv)
{
    // A use of the runtime's own string, so that it is linked as rivo links it.
    const std::string name(argc > 0 ? argv[0] : "");
    return name.empty() ? 1 : 0;
}
