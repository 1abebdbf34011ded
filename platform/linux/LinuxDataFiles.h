#pragma once

#include "platform/DataFiles.h"

#include <string>

// Data files in the start directory. A name is looked up without regard to
// case and the existing file used (the upper-case spelling when there are
// several); new files take the upper-case name. Replacing writes a temporary
// file beside the old one and renames it over it.
class LinuxDataFiles : public DataFiles {
public:
    // startDir is read at every call; it is the shared StartDir.
    explicit LinuxDataFiles(const std::string& startDir);
    ReadResult read(const std::string& name) override;
    Result replace(const std::string& name, std::string_view bytes) override;

private:
    const std::string& startDir_;
};
