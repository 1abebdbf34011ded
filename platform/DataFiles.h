#pragma once

#include "core/WriteResult.h"

#include <string>
#include <string_view>

// The program's data files (RIVO.DAT, RIVO.SAV, RIVO.TIP), always in the
// start directory, named without regard to case: "rivo.dat" and "RIVO.DAT"
// are one file. A replace never leaves a half-written file behind.
class DataFiles {
public:
    struct ReadResult {
        enum class Status { Ok, Missing, Failed };
        Status status = Status::Missing;
        std::string bytes;
        std::string error; // for Failed: what went wrong, as a sentence

        [[nodiscard]] bool ok() const { return status == Status::Ok; }
    };

    virtual ~DataFiles() = default;
    [[nodiscard]] virtual ReadResult read(const std::string& name) = 0;
    // The file's contents become exactly `bytes`, or it is left as it was.
    [[nodiscard]] virtual WriteResult replace(const std::string& name, std::string_view bytes) = 0;
};
