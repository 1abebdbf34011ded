// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartChoice.h"

#include "NoDiscPrompt.h"

#include "core/ArgumentText.h"
#include "platform/linux/FirstDiscDrive.h"

#include <filesystem>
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

// What the words after the options run.
StartChoice ChooseDisc(std::vector<std::string> words, bool firstDisc, DriveTable& drives)
{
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

} // namespace

StartChoice ChooseStart(std::vector<std::string> words, DriveTable& drives)
{
    std::vector<std::string> datFolders;
    bool firstDisc = false;
    for (;;) {
        if (!words.empty() && words.front() == FirstDiscOption && !firstDisc) {
            firstDisc = true;
            words.erase(words.begin());
        } else if (!words.empty() && words.front() == DatsOption) {
            if (words.size() < 2 || words[1].empty()) {
                StartChoice wrong;
                wrong.kind = StartChoice::Kind::WrongOption;
                wrong.run.exitStatus = 2;
                wrong.run.problem = std::string(DatsOption) + " needs the FOLDER of dat files";
                return wrong;
            }
            std::error_code failed;
            const std::filesystem::path folder = std::filesystem::absolute(words[1], failed);
            datFolders.push_back(failed ? words[1] : folder.string());
            words.erase(words.begin(), words.begin() + 2);
        } else {
            break;
        }
    }
    StartChoice chosen = ChooseDisc(std::move(words), firstDisc, drives);
    chosen.datFolders = std::move(datFolders);
    return chosen;
}

} // namespace rivo
