// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <string>
#include <utility>

namespace rivo {

// Where the data files (RIVO.DAT, RIVO.SAV, RIVO.TIP, and a RIVO.HLP of the
// user's own) live for this run: the start directory. The folder may not
// exist yet; the first write makes it.
class DataFolder {
public:
    // An absolute path, or the reason there is none.
    struct Location : Result {
        std::string folder;

        [[nodiscard]] static Location at(std::string folder) { return {{}, std::move(folder)}; }
        [[nodiscard]] static Location none(std::string message) { return {Result::failure(std::move(message)), {}}; }
    };

    virtual ~DataFolder() = default;
    [[nodiscard]] virtual Location locate() = 0;
};

} // namespace rivo
