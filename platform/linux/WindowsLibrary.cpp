#include "WindowsLibrary.h"

#include "ExecutableFolder.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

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
        void* library = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return {nullptr, dlerror()};
        void* entry = dlsym(library, entryName);
        if (!entry)
            return {nullptr, candidate.string() + " has no entry " + entryName};
        return {reinterpret_cast<WindowsEntry>(entry), ""};
    }
    return {nullptr, fileName + " is not installed (looked for " + tried + ")"};
}
