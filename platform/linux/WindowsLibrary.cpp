// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsLibrary.h"

#include "ExecutableFolder.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

// The sanitizers' runtimes refuse RTLD_DEEPBIND.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RIVO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define RIVO_SANITIZED_BUILD 1
#endif
#endif

namespace {

// The library's own dependencies (the window toolkit, bound at once) are
// searched before the program's few, as they would be had rivo linked them:
// otherwise each of the toolkit's many symbols is first looked for, in vain,
// in the program and libcdio. The program has no copy relocations of data
// that could change (main.cpp is built position-independent), so both see
// the same data. A preloaded library (a replacement malloc, a tracer) must
// stay ahead of everything, so with one the usual order is kept.
int OpenFlags()
{
    constexpr int flags = RTLD_LAZY | RTLD_LOCAL;
#ifdef RIVO_SANITIZED_BUILD
    return flags;
#else
    const char* preload = std::getenv("LD_PRELOAD");
    if ((preload && *preload) || access("/etc/ld.so.preload", F_OK) == 0)
        return flags;
    return flags | RTLD_DEEPBIND;
#endif
}

} // namespace

LoadedWindows LoadWindowsLibrary(const std::string& fileName, const std::vector<std::string>& folders,
                                 const char* entryName)
{
    const fs::path home = ExecutableFolder();
    if (home.empty())
        return {nullptr, "the folder of the rivo program is unknown"};

    std::string tried;
    for (const std::string& folder : folders) {
        const fs::path candidate = (home / folder / fileName).lexically_normal();
        if (access(candidate.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + candidate.string();
            continue;
        }
        void* library = dlopen(candidate.c_str(), OpenFlags());
        if (!library)
            return {nullptr, dlerror()};
        void* entry = dlsym(library, entryName);
        if (!entry)
            return {nullptr, candidate.string() + " has no entry " + entryName};
        return {reinterpret_cast<WindowsEntry>(entry), ""};
    }
    return {nullptr, fileName + " is not installed (looked for " + tried + ")"};
}
