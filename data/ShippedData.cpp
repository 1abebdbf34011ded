// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShippedData.h"

#include "core/ShownText.h"
#include "platform/linux/ExecutableFolder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// Both paths are resolved through symbolic links and given a final "/", so /src/build2 does not
// pass as inside /src/build, while a folder counts as within itself.
bool IsWithin(const fs::path& folder, const fs::path& outer)
{
    std::error_code ec;
    const std::string inner = fs::weakly_canonical(folder, ec).string() + "/";
    const std::string prefix = fs::weakly_canonical(outer, ec).string() + "/";
    return !ec && inner.starts_with(prefix);
}

std::string FindShippedFolder()
{
    const fs::path home = ExecutableFolder();
    const fs::path installed = (home / RIVO_SHIPPED_DATA_RELATIVE).lexically_normal();
    std::error_code ec;
    // RIVO.DAT marks a usable installed folder. With an empty home the relative path would be
    // looked up from the current directory, hence the check.
    if (!home.empty() && fs::is_regular_file(installed / "RIVO.DAT", ec))
        return installed.string();
    if (!home.empty() && IsWithin(home, RIVO_BUILD_DIR))
        return RIVO_SOURCE_DATA_DIR;
    std::fprintf(stderr, "rivo: the files installed with Rivo are missing (looked in %s)\n", ShownText(installed.string()).c_str());
    return {};
}

} // namespace

std::string ShippedDataFolder()
{
    // The search runs once per process, so its message is printed at most once and an empty result
    // is kept too.
    static const std::string folder = FindShippedFolder();
    return folder;
}

std::string ShippedFilePath(const std::string& name)
{
    const std::string folder = ShippedDataFolder();
    // An empty folder must stay empty: adding the name would give "/RIVO.DAT", a path in the root
    // directory.
    return folder.empty() ? std::string() : folder + "/" + name;
}

std::string ShippedFile(const std::string& name)
{
    const std::string path = ShippedFilePath(name);
    if (path.empty())
        return {};
    // A file that cannot be opened yields no characters, so the result is "", the same as for an
    // empty file.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace rivo
