// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IsoVolumeReader.h"

#include <cstdint>
#include <memory>

namespace rivo {

// The volume of a disc's later session, as a multi-session mount reads it:
// blocks below the session's start are read from the session's start on
// (the system area and the volume descriptors from its block 16), every
// other block where the disc has it (the volume was mastered for its
// place). `disc` numbers the disc's blocks.
class SessionBlocks : public IsoBlockSource {
public:
    SessionBlocks(std::unique_ptr<IsoBlockSource> disc, std::int64_t sessionStart);

    [[nodiscard]] std::int64_t blockCount() const override { return disc_->blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override;
    [[nodiscard]] std::int64_t volumeStart() const override { return sessionStart_; }

private:
    std::unique_ptr<IsoBlockSource> disc_;
    std::int64_t sessionStart_;
};

} // namespace rivo
