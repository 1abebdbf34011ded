// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/ListedDiscs.h"

#include <atomic>
#include <functional>
#include <thread>

namespace rivo {

// A search of the dat lists on a thread of its own, so that the editor
// stays usable while a disc's files are hashed. Ended by its owner: the
// destructor asks the search to stop and waits for the thread, which checks
// between pieces of a file.
class ListedLookup {
public:
    explicit ListedLookup(std::function<ListedAnswer(ListedSearch&)> search);
    ~ListedLookup();
    ListedLookup(const ListedLookup&) = delete;
    ListedLookup& operator=(const ListedLookup&) = delete;

    [[nodiscard]] bool done() const { return done_; }
    // Hashed so far, in percent of what is to be hashed (0 before it is known).
    [[nodiscard]] int percent() const;
    void stop() { search_.stop = true; }
    // The answer, once done (the thread has ended then).
    [[nodiscard]] ListedAnswer take();

private:
    ListedSearch search_;
    std::atomic<bool> done_ {false};
    ListedAnswer answer_;
    std::thread thread_;
};

} // namespace rivo
