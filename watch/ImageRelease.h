// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/LaunchRecord.h"

#include <functional>
#include <string>

namespace rivo {

// Unmounts, through udisks2, the images a drive's record lists as mounted by
// Rivo, but `keep` (the drive's medium while it is in use; "" for none), and
// frees their loop devices. One that is still busy stays listed, and is
// told through `told`; the record is written back.
void ReleaseMountedImages(LaunchRecord& record, const std::string& keep,
                          const std::function<void(const std::string&)>& told);

} // namespace rivo
