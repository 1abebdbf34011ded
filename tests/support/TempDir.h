// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string str() const { return path_.string(); }
    // Writes a file below the directory (folders made as needed) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const;
    [[nodiscard]] std::string read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// The names in a folder, sorted.
[[nodiscard]] std::vector<std::string> EntriesOf(const std::filesystem::path& folder);

// Runs a command line through /bin/sh (test fixtures only); returns its exit code.
int RunCommand(const std::string& commandLine);
