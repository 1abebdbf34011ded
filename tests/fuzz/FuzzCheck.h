// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the harnesses share: a property that does not hold is a finding, as a
// crash is, and a scratch folder for inputs that must be files.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#define FUZZ_CHECK(condition, what)                                                        \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s, %s:%d)\n", what, #condition, \
                         __FILE__, __LINE__);                                              \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

// A folder of this process's own, removed when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rivo-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Writes a file in the folder, replacing it; returns its path.
    std::string write(const std::string& name, std::string_view bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        FUZZ_CHECK(out.good(), "the scratch file is written");
        return file.string();
    }

private:
    std::filesystem::path path_;
};

inline std::string_view BytesOf(const unsigned char* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// For a harness that must work in its scratch folder (names inside its
// inputs are relative to the current folder): makes the paths libFuzzer is
// given absolute, adds an artifact prefix for the folder it was started in
// when none was given, then changes into `folder`. Call it from
// LLVMFuzzerInitialize, which runs before libFuzzer reads its arguments.
inline void WorkInFolder(int* argc, char*** argv, const std::filesystem::path& folder)
{
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    const std::filesystem::path started = std::filesystem::current_path();
    const auto absolute = [&started](const std::string& path) {
        return path.empty() || path.front() == '/' ? path : (started / path).string();
    };
    bool hasArtifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        if (i > 0 && !argument.starts_with('-')) {
            argument = absolute(argument);
        } else if (i > 0) {
            for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir=",
                                     "-merge_control_file="}) {
                const std::string prefix = flag;
                if (argument.starts_with(prefix)) {
                    hasArtifactPrefix = hasArtifactPrefix || prefix == "-artifact_prefix=";
                    argument = prefix + absolute(argument.substr(prefix.size()));
                }
            }
        }
        arguments.push_back(argument);
    }
    if (!hasArtifactPrefix)
        arguments.push_back("-artifact_prefix=" + started.string() + "/");
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();
    FUZZ_CHECK(chdir(folder.c_str()) == 0, "the scratch folder is current");
}
