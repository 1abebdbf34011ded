// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sha1.h"

#include "base/AsciiText.h"


namespace rivo {

Sha1::Sha1()
{
    sha1_init(&context_);
}

void Sha1::update(const void* bytes, std::size_t size)
{
    sha1_update(&context_, size, static_cast<const std::uint8_t*>(bytes));
}

Sha1Digest Sha1::digest()
{
    Sha1Digest digest {};
    // Nettle resets the context after writing the digest, so a second call without a new update
    // gives the SHA-1 of empty input, not the same value.
    sha1_digest(&context_, digest.size(), digest.data());
    return digest;
}

Sha1Digest Sha1Of(std::string_view bytes)
{
    Sha1 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.digest();
}

std::string HexOf(const Sha1Digest& digest)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        // High half first: 0xA7 gives "a7".
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    return hex;
}

std::optional<Sha1Digest> Sha1FromHex(std::string_view hex)
{
    // Checked before the loop, whose highest index into the text is 2 * 19 + 1 = 39.
    if (hex.size() != 40)
        return std::nullopt;
    Sha1Digest digest {};
    for (std::size_t i = 0; i < 20; ++i) {
        const int high = HexDigitValue(hex[2 * i]);
        const int low = HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "a7" this is 10 << 4 | 7 = 167.
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

} // namespace rivo
