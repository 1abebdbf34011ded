// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// Tells the user of a failure that ends a start-up they did not see go
// wrong: Rivo is usually started by the desktop when a disc goes in, with no
// terminal to read. A desktop notification where the session has a
// notification service, else a message box the caller waits for.
class FailureNotice {
public:
    virtual ~FailureNotice() = default;
    // text: what failed and why, naming the disc's title where it is known.
    virtual void tell(const std::string& text) = 0;
};

} // namespace rivo
