// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaveFile.h"

#include "ImageFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace rivo {

namespace {

constexpr int MaxChunks = 64;

std::uint32_t Little32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

} // namespace

std::optional<WaveData> WaveDataOf(const std::string& path)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; the S_ISREG check below
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<WaveData> found;
    struct stat st {};
    unsigned char header[12];
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ReadAt(fd, reinterpret_cast<char*>(header), sizeof header, 0) == sizeof header &&
        std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0) {
        const std::int64_t fileBytes = st.st_size;
        std::int64_t at = sizeof header;
        // The bound on at + 8 keeps the chunk header inside the file, so fileBytes - (at + 8)
        // below cannot be negative.
        for (int chunk = 0; chunk < MaxChunks && at + 8 <= fileBytes; ++chunk) {
            unsigned char chunkHeader[8];
            if (ReadAt(fd, reinterpret_cast<char*>(chunkHeader), 8, at) != 8)
                break;
            const std::int64_t length = Little32(chunkHeader + 4);
            if (std::memcmp(chunkHeader, "data", 4) == 0) {
                // A writer that streamed the file left the length 0 or all ones.
                const bool open = length == 0 || length == 0xFFFFFFFF;
                // With the data header at 36 of a 1000-byte file the samples start at 44: a length
                // of 0 gives 956 bytes, 2000 is cut to 956, and 100 stays 100.
                found = WaveData {at + 8, open ? fileBytes - (at + 8) : std::min(length, fileBytes - (at + 8))};
                break;
            }
            // A body of odd length is followed by one pad byte: from 12, a length of 5 leads to 12
            // + 8 + 5 + 1 = 26.
            at += 8 + length + (length & 1);
        }
    }
    ::close(fd);
    return found;
}

} // namespace rivo
