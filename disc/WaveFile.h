// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rivo {

// Where a WAVE file's samples lie: its data chunk, cut at the file's end
// (and running to it when its length is 0 or all ones, as a writer that
// streamed the file leaves it).
struct WaveData {
    std::int64_t offset = 0;
    std::int64_t bytes = 0;
};

// The data chunk of a RIFF WAVE file, found by walking at most 64 chunks
// from the header; nullopt for anything else.
[[nodiscard]] std::optional<WaveData> WaveDataOf(const std::string& path);

} // namespace rivo
