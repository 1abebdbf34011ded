// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivo {

using Sha1Digest = std::array<std::uint8_t, 20>;

// SHA-1 of a stream of bytes, fed in pieces of any size: what dat files list
// a track file by.
class Sha1 {
public:
    Sha1();
    void update(const void* bytes, std::size_t size);
    [[nodiscard]] Sha1Digest digest();   // ends the stream

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 5> state_;
    std::array<std::uint8_t, 64> buffer_ {};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

[[nodiscard]] Sha1Digest Sha1Of(std::string_view bytes);
[[nodiscard]] std::string HexOf(const Sha1Digest& digest);
// 40 hexadecimal digits, either case; nullopt for anything else.
[[nodiscard]] std::optional<Sha1Digest> Sha1FromHex(std::string_view hex);

} // namespace rivo
