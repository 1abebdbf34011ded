// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DosdevicesLinks.h"

#include "base/Sentence.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rivo {

namespace {

// Makes, replaces and removes the two links of a drive letter in a dosdevices folder, "x:" for the
// root folder and "x::" for the medium. New links are made under temporary names and renamed into
// place, the medium's last, and upper-case spellings are removed after that. Failures come back as
// a Result that names the link concerned.
std::string Lower(char letter)
{
    return std::string(1, (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter);
}

std::string Upper(char letter)
{
    return std::string(1, (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter);
}

// Reads errno, so it has to run before any clean-up; the callers keep its result in `failed`
// before they unlink.
std::string Failed(const std::string& what, const std::string& path)
{
    return Sentence("Could not " + what + " " + path + ": " + std::strerror(errno));
}

} // namespace

Result ReplaceDriveLinks(const std::string& folder, char letter, const std::string& medium, const std::string& root)
{
    const std::string mediumLink = folder + "/" + Lower(letter) + "::";
    const std::string rootLink = folder + "/" + Lower(letter) + ":";
    // The process id keeps two running instances off each other's temporary links. Leftovers under
    // the same names are unlinked first, because symlink fails on a name that exists.
    const std::string suffix = ".rivo-new" + std::to_string(getpid());
    const std::string newMedium = mediumLink + suffix;
    const std::string newRoot = rootLink + suffix;
    ::unlink(newMedium.c_str());
    ::unlink(newRoot.c_str());
    if (::symlink(medium.c_str(), newMedium.c_str()) != 0)
        return Result::failure(Failed("make", mediumLink));
    if (!root.empty() && ::symlink(root.c_str(), newRoot.c_str()) != 0) {
        const Result failed = Result::failure(Failed("make", rootLink));
        ::unlink(newMedium.c_str());
        return failed;
    }
    if (root.empty()) {
        // ENOENT is no failure: without an "x:" the folder is already as wanted.
        if (::unlink(rootLink.c_str()) != 0 && errno != ENOENT) {
            const Result failed = Result::failure(Failed("remove", rootLink));
            ::unlink(newMedium.c_str());
            return failed;
        }
    } else if (::rename(newRoot.c_str(), rootLink.c_str()) != 0) {
        const Result failed = Result::failure(Failed("replace", rootLink));
        ::unlink(newRoot.c_str());
        ::unlink(newMedium.c_str());
        return failed;
    }
    if (::rename(newMedium.c_str(), mediumLink.c_str()) != 0) {
        const Result failed = Result::failure(Failed("replace", mediumLink));
        ::unlink(newMedium.c_str());
        return failed;
    }
    // An upper-case entry left over would name the old disc to anyone who reads it first.
    ::unlink((folder + "/" + Upper(letter) + "::").c_str());
    ::unlink((folder + "/" + Upper(letter) + ":").c_str());
    return Result::success();
}

Result RemoveDriveLinks(const std::string& folder, char letter)
{
    // Usually not all four names exist, so ENOENT is passed over. Any other error stops the loop
    // and leaves the names after it in place.
    for (const std::string& name : {Lower(letter) + "::", Lower(letter) + ":", Upper(letter) + "::", Upper(letter) + ":"}) {
        const std::string path = folder + "/" + name;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return Result::failure(Failed("remove", path));
    }
    return Result::success();
}

} // namespace rivo
