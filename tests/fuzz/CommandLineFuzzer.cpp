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
            FUZZ_CHECK(told.find('\n') == told.size() - 1, "a usage error is one line");
            continue;
        }
        FUZZ_CHECK(!read.option || program == OptionProgram::Rivo || read.option->program == program,
                   "a program reads its own");
        const OptionRow* run =
            read.option ? read.option : StartOf(program == OptionProgram::Rivo ? OptionProgram::Windows : program);
        std::size_t readWords = read.words.size() + (read.option ? 1 : 0);
        for (const GivenSetting& setting : read.settings) {
            const OptionRow* row = FindOption(setting.name);
            FUZZ_CHECK(row && row->kind == OptionKind::Setting && run && TakesSetting(*run, setting.name) &&
                           setting.values.size() == row->leastWords,
                       "a setting is one its command takes, with its values");
            readWords += 1 + setting.values.size();
        }
        FUZZ_CHECK(readWords == words.size(), "every word is read once");
        if (run)
            FUZZ_CHECK(read.words.size() >= run->leastWords && read.words.size() <= run->mostWords,
                       "a command takes the words its row allows");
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
