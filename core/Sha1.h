// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nettle/sha1.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivo {

using Sha1Digest = std::array<std::uint8_t, 20>;

// SHA-1 of a stream of bytes, fed in pieces of any size: what dat files list
// a track file by. Nettle computes it.
class Sha1 {
public:
    Sha1();
    void update(const void* bytes, std::size_t size);
    [[nodiscard]] Sha1Digest digest();   // ends the stream

private:
    sha1_ctx context_ {};
};

[[nodiscard]] Sha1Digest Sha1Of(std::string_view bytes);
[[nodiscard]] std::string HexOf(const Sha1Digest& digest);
// 40 hexadecimal digits, either case; nullopt for anything else.
[[nodiscard]] std::optional<Sha1Digest> Sha1FromHex(std::string_view hex);

} // namespace rivo
