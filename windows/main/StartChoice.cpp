// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartChoice.h"

#include "NoDiscPrompt.h"

#include "core/ArgumentText.h"
#include "platform/linux/FirstDiscDrive.h"

#include <optional>

namespace rivo {

namespace {

StartChoice Resolved(const std::string& text, DriveTable& drives)
{
    StartChoice choice;
    choice.run = ResolveArgument(text, drives);
    if (choice.run.exitStatus != 0)
        choice.kind = StartChoice::Kind::Refused;
    return choice;
}

} // namespace

StartChoice ChooseStart(std::vector<std::string> words, DriveTable& drives)
{
    const bool firstDisc = !words.empty() && words.front() == FirstDiscOption;
    if (firstDisc)
        words.erase(words.begin());
    // No drive letter or path of a disc starts with '-'; what the toolkit
    // did not take as its own is an option Rivo does not know.
    if (!words.empty() && words.front().starts_with("-")) {
        StartChoice wrong;
        wrong.kind = StartChoice::Kind::WrongOption;
        wrong.run.exitStatus = 2;
        wrong.run.problem = "unknown option " + words.front();
        return wrong;
    }
    if (!firstDisc || !words.empty())
        return Resolved(JoinArguments(words), drives);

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

} // namespace rivo
