// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FileBytes.h"
#include "base/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace rivo {

// The program's data files (RIVO.DAT, RIVO.SAV, RIVO.TIP), always in the
// start directory, named without regard to case: "rivo.dat" and "RIVO.DAT"
// are one file. A replace never leaves a half-written file behind, and no two
// copies of the program write the data files of one folder at once.
class DataFiles {
public:
    // A read that did not fail found the file (its bytes) or found none.
    struct ReadResult : Result {
        bool found = false;
        FileBytes bytes;

        [[nodiscard]] static ReadResult contents(FileBytes bytes) { return {{}, true, std::move(bytes)}; }
        [[nodiscard]] static ReadResult missing() { return {}; }
        [[nodiscard]] static ReadResult failed(std::string message) { return {Result::failure(std::move(message)), false, {}}; }
    };

    virtual ~DataFiles() = default;
    [[nodiscard]] virtual ReadResult read(const std::string& name) = 0;
    // The file's contents become exactly `bytes`, or it is left as it was.
    [[nodiscard]] virtual Result replace(const std::string& name, std::string_view bytes) = 0;

    // Read, check and write as one step: `change` gets the file as it is now
    // (its bytes may be moved out) and gives the bytes that replace it, or a
    // refusal (then nothing is written). No other copy of the program
    // replaces the file in between.
    using Change = std::function<Result(ReadResult& now, FileBytes& bytes)>;
    [[nodiscard]] virtual Result update(const std::string& name, const Change& change)
    {
        ReadResult now = read(name);
        FileBytes bytes;
        if (Result refused = change(now, bytes); !refused.ok())
            return refused;
        return replace(name, bytes);
    }
};

} // namespace rivo
