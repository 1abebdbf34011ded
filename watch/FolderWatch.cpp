// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatch.h"

#include <sys/inotify.h>

namespace rivo {

namespace {

constexpr std::uint32_t Watched = IN_ATTRIB | IN_MOVE | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF |
                                  IN_UNMOUNT | IN_MODIFY | IN_ONLYDIR;
constexpr std::uint32_t Gone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

} // namespace

FolderWatch::FolderWatch(sd_event* events, const std::string& folder, std::function<void()> changed)
    : changed_(std::move(changed))
{
    sd_event_source* source = nullptr;
    if (sd_event_add_inotify(events, &source, folder.c_str(), Watched, &FolderWatch::changed, this) >= 0)
        source_.reset(source);
}

int FolderWatch::changed(sd_event_source*, const struct inotify_event* event, void* self)
{
    auto* watch = static_cast<FolderWatch*>(self);
    if (event->mask & Gone)
        watch->source_.reset();
    // The callback may end this watch: nothing of it is used after.
    const std::function<void()> tell = watch->changed_;
    tell();
    return 0;
}

} // namespace rivo
