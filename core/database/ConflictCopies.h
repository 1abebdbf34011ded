// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace rivo {

// The names sync tools give the copy of RIVO.DAT they keep when two
// machines changed it at once (in any case):
//   RIVO.sync-conflict-20270104-101500-ABCDEF7.DAT        (Syncthing)
//   RIVO (conflicted copy 2027-01-04 101500).DAT          (Nextcloud)
//   RIVO (Anna's conflicted copy 2027-01-04).DAT          (Dropbox, maybe with " (1)" after)
// Such a copy holds entries saved on the other machine; `rivo --merge`
// merges it, and then renames it MergedName(name).
[[nodiscard]] bool IsConflictCopyName(std::string_view name);

// What a merged conflict copy is renamed: kept, but no longer told of.
[[nodiscard]] std::string MergedName(std::string_view name);

} // namespace rivo
