// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListedLookup.h"

namespace rivo {

// Starts the search at once on thread_, declared last so the members it uses already exist;
// answer_ is set before done_, and take() joins before moving it out.
ListedLookup::ListedLookup(std::function<ListedAnswer(ListedSearch&)> search)
    : thread_([this, search = std::move(search)] {
          answer_ = search(search_);
          done_ = true;
      })
{
}

ListedLookup::~ListedLookup()
{
    stop();
    if (thread_.joinable())
        thread_.join();
}

int ListedLookup::percent() const
{
    // Read once, so the zero test and the division use the same value.
    const std::uint64_t total = search_.toHash;
    return total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(100, search_.hashed * 100 / total));
}

ListedAnswer ListedLookup::take()
{
    if (thread_.joinable())
        thread_.join();
    return std::move(answer_);
}

} // namespace rivo
