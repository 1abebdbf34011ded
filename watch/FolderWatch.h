// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventSource.h"

#include <functional>
#include <string>

namespace rivo {

// Watches a folder (inotify, on an sd-event loop): changed is called for
// every entry made, removed, renamed, changed or re-linked in it, and once
// more when the folder itself goes (removed, renamed, unmounted), after
// which it watches nothing. A folder that does not exist is not watched.
class FolderWatch {
public:
    FolderWatch(sd_event* events, const std::string& folder, std::function<void()> changed);
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    [[nodiscard]] bool watching() const { return source_ != nullptr; }

private:
    static int changed(sd_event_source* source, const struct inotify_event* event, void* self);

    std::function<void()> changed_;
    EventSource source_;
};

} // namespace rivo
