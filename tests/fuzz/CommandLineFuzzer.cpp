// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line splitter and the desktop argument's reader on any text.
// Words never hold a double quote, and each word quoted and joined by blanks
// splits into the same words again; a decoded path never holds a NUL.
#include "FuzzCheck.h"

#include "core/DesktopArgument.h"
#include "platform/linux/LinuxLauncher.h"

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string line(BytesOf(data, size));
    const std::vector<std::string> words = SplitCommandLine(line);
    std::size_t letters = 0;
    std::string requoted;
    for (const std::string& word : words) {
        FUZZ_CHECK(word.find('"') == std::string::npos, "quotes are removed");
        letters += word.size();
        requoted += (requoted.empty() ? "\"" : " \"") + word + "\"";
    }
    FUZZ_CHECK(letters <= line.size(), "words hold only the line's own bytes");
    FUZZ_CHECK(SplitCommandLine(requoted) == words, "quoted words split into the same words");

    // An argument comes from argv: it ends at its first NUL.
    const std::string given = line.substr(0, line.find('\0'));
    const DesktopArgument argument = ParseDesktopArgument(given);
    if (argument.form == ArgumentForm::Path || argument.form == ArgumentForm::AudioPath)
        FUZZ_CHECK(!argument.path.empty() && argument.path.find('\0') == std::string::npos, "a path is a path");
    if (argument.form == ArgumentForm::Invalid)
        FUZZ_CHECK(!argument.problem.empty(), "an argument refused says why");
    std::string decoded;
    if (PercentDecode(given, decoded))
        FUZZ_CHECK(decoded.find('\0') == std::string::npos && decoded.size() <= given.size(), "decoding only shortens");
    return 0;
}
