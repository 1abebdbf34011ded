// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartChoice.h"

#include "NoDiscPrompt.h"

#include "core/ArgumentText.h"
#include "core/CommandLineOptions.h"
#include "platform/linux/FirstDiscDrive.h"

#include <filesystem>
#include <optional>

namespace rivo {

namespace {

using Words = std::vector<std::string>;

StartChoice Resolved(const std::string& text, DriveTable& drives)
{
    StartChoice choice;
    choice.run = ResolveArgument(text, drives);
    if (choice.run.exitStatus != 0)
        choice.kind = StartChoice::Kind::Refused;
    return choice;
}

StartChoice WrongOption(const std::string& problem)
{
    StartChoice wrong;
    wrong.kind = StartChoice::Kind::WrongOption;
    wrong.run.exitStatus = UsageErrorStatus;
    wrong.run.problem = problem;
    return wrong;
}

// The named disc runs. No drive letter or path of a disc starts with '-':
// what the toolkit did not take as its own is an option Rivo does not know.
StartChoice NamedDisc(const Words& words, DriveTable& drives)
{
    if (!words.empty() && words.front().starts_with("-"))
        return WrongOption("unknown option " + words.front());
    return Resolved(JoinArguments(words), drives);
}

// --first-disc [DISC]: without a disc named, the first drive that holds a
// disc runs (FirstDiscDrive), and with none a window offers to open a disc
// image.
StartChoice FirstDisc(const CommandLine& line, DriveTable& drives)
{
    if (!line.words.empty())
        return NamedDisc(line.words, drives);
    if (std::optional<ArgumentRun> found = FirstDiscDrive(drives)) {
        StartChoice choice;
        choice.run = std::move(*found);
        return choice;
    }
    const std::optional<std::string> image = AskForDiscImage();
    if (!image) {
        StartChoice none;
        none.kind = StartChoice::Kind::NothingChosen;
        return none;
    }
    return Resolved(*image, drives);
}

constexpr OptionHandler<StartChoice (*)(const CommandLine&, DriveTable&)> WindowsOptions[] = {
    {"--first-disc", &FirstDisc},
};
static_assert(AnswersItsOptions(OptionProgram::Windows, WindowsOptions),
              "every option of the windows program needs its handler");

// The --dats folders, from the root.
std::vector<std::string> DatFoldersOf(const CommandLine& line)
{
    std::vector<std::string> folders;
    for (const std::string& folder : line.valuesOf("--dats")) {
        std::error_code failed;
        const std::filesystem::path absolute = std::filesystem::absolute(folder, failed);
        folders.push_back(failed ? folder : absolute.string());
    }
    return folders;
}

} // namespace

StartChoice ChooseStart(const std::vector<std::string>& words, DriveTable& drives)
{
    const CommandLine line = ReadCommandLine(OptionProgram::Windows, words);
    if (!line.problem.empty())
        return WrongOption(line.problem);
    StartChoice chosen = line.option ? (*HandlerOf(*line.option, WindowsOptions))(line, drives)
                                     : NamedDisc(line.words, drives);
    chosen.datFolders = DatFoldersOf(line);
    return chosen;
}

} // namespace rivo
