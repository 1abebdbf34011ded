// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line splitter, the reader of the program's words by the table
// of options and the desktop argument's reader on any text. Words never hold
// a double quote, and each word quoted and joined by blanks splits into the
// same words again; an option read takes only the words its row allows, a
// refused one says why on one line; a drive letter is a letter alone; a
// decoded path never holds a NUL.
#include "FuzzCheck.h"

#include "core/CommandLineOptions.h"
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

    for (const OptionProgram program : {OptionProgram::Rivo, OptionProgram::Windows, OptionProgram::Watch}) {
        const CommandLine read = ReadCommandLine(program, words);
        if (!read.problem.empty()) {
            const std::string told = UsageErrorLine(read.problem);
            FUZZ_CHECK(!read.option && told.find('\n') == told.size() - 1, "a usage error is one line");
        } else if (read.option) {
            FUZZ_CHECK(program == OptionProgram::Rivo || read.option->program == program, "a program reads its own");
            FUZZ_CHECK(read.words.size() >= read.option->leastWords && read.words.size() <= read.option->mostWords,
                       "an option takes the words its row allows");
            FUZZ_CHECK(read.words.size() + read.flags.size() + 1 == words.size(), "every word is read once");
            for (const std::string& flag : read.flags)
                FUZZ_CHECK(IsFlagOf(*read.option, flag), "a flag is its option's");
        } else {
            FUZZ_CHECK(read.words == words, "without an option the words are the DISC");
        }
    }

    // An argument comes from argv: it ends at its first NUL.
    const std::string given = line.substr(0, line.find('\0'));
    const DesktopArgument argument = ParseDesktopArgument(given);
    if (argument.form == ArgumentForm::Path || argument.form == ArgumentForm::AudioPath)
        FUZZ_CHECK(!argument.path.empty() && argument.path.find('\0') == std::string::npos, "a path is a path");
    if (argument.form == ArgumentForm::Invalid)
        FUZZ_CHECK(!argument.problem.empty(), "an argument refused says why");
    if (const std::optional<char> letter = DriveLetterNamed(given))
        FUZZ_CHECK(given.size() <= 3 && given[0] == *letter, "a drive letter is a letter alone");
    std::string decoded;
    if (PercentDecode(given, decoded))
        FUZZ_CHECK(decoded.find('\0') == std::string::npos && decoded.size() <= given.size(), "decoding only shortens");
    return 0;
}
