// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseScan.h"

#include "DatabaseFile.h"
#include "DiscIdentity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

// The passes over the bytes work on 32 bytes at a time (the compiler's
// vector types); on x86-64 a second build of each for processors with AVX2
// is chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RIVO_WIDE_PASS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define RIVO_WIDE_PASS
#endif

namespace {

constexpr std::size_t Width = 32;
using Block = unsigned char __attribute__((vector_size(Width)));
using Words = std::uint64_t __attribute__((vector_size(Width)));

constexpr char DosEndOfFile = '\x1a';

[[nodiscard]] bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Inlined into each build of a pass, so that a block never crosses a call.
#define RIVO_INLINE [[gnu::always_inline]] inline

RIVO_INLINE void Load(Block& block, const char* at)
{
    std::memcpy(&block, at, Width);
}

[[nodiscard]] bool EndsLine(std::string_view bytes, std::size_t i)
{
    return bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'));
}

RIVO_WIDE_PASS
std::size_t CountLineEndsIn(const char* data, std::size_t size, std::size_t from, std::size_t to)
{
    std::size_t count = 0;
    std::size_t i = from;
    // Each block needs the byte after it, to tell a CR of its own from CR LF.
    const std::size_t stop = std::min(to, size - 1);
    const Block lf = Block{} + '\n';
    const Block cr = Block{} + '\r';
    while (i + Width <= stop) {
        // Byte lanes count up to 255 before they are summed.
        const std::size_t blocks = std::min<std::size_t>((stop - i) / Width, 255);
        Block lanes{};
        for (std::size_t block = 0; block < blocks; ++block, i += Width) {
            Block here;
            Block next;
            Load(here, data + i);
            Load(next, data + i + 1);
            const Block nextIsLf = reinterpret_cast<Block>(next == lf);
            lanes -= reinterpret_cast<Block>(here == lf) | (reinterpret_cast<Block>(here == cr) & ~nextIsLf);
        }
        for (std::size_t lane = 0; lane < Width; ++lane)
            count += lanes[lane];
    }
    const std::string_view bytes(data, size);
    for (; i < to; ++i)
        count += EndsLine(bytes, i) ? 1 : 0;
    return count;
}

RIVO_WIDE_PASS
std::size_t FindBytesIn(const char* data, std::size_t from, std::size_t to, const char* needle, std::size_t length)
{
    if (length == 0 || to < from || to - from < length)
        return std::string_view::npos;
    const std::size_t last = length - 1;
    const unsigned char firstByte = static_cast<unsigned char>(needle[0]);
    const unsigned char lastByte = static_cast<unsigned char>(needle[last]);
    std::size_t i = from;
    // Blocks of candidate starts whose first and last needle bytes match.
    const std::size_t blocks = to - from >= last + Width ? (to - from - last) / Width : 0;
    for (std::size_t block = 0; block < blocks; ++block, i += Width) {
        Block head;
        Block tail;
        Load(head, data + i);
        Load(tail, data + i + last);
        const Block hits = reinterpret_cast<Block>((head == firstByte) & (tail == lastByte));
        Words words;
        std::memcpy(&words, &hits, Width);
        if ((words[0] | words[1] | words[2] | words[3]) == 0)
            continue;
        // Only the lanes set are looked at, lowest first.
        for (std::size_t word = 0; word < Width / 8; ++word) {
            for (std::uint64_t bits = words[word]; bits != 0;) {
                const int bit = __builtin_ctzll(bits);
                const std::size_t at = i + word * 8 + static_cast<std::size_t>(bit / 8);
                if (std::memcmp(data + at, needle, length) == 0)
                    return at;
                bits &= ~(std::uint64_t{0xff} << (bit & ~7));
            }
        }
    }
    for (; i + length <= to; ++i)
        if (data[i] == needle[0] && std::memcmp(data + i, needle, length) == 0)
            return i;
    return std::string_view::npos;
}

// What a field holding exactly `value` must show in its line. A value with
// blanks at either end, a comma, or a leading quote can only have been
// quoted: the line then holds a quote and the value, followed by the closing
// quote or the line's end. Any other value stands in its line as it is,
// quoted or not.
struct Needle {
    std::string text;
    bool quoted = false;
};

[[nodiscard]] Needle NeedleFor(const std::string& value)
{
    const bool blankAtAnEnd = value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t';
    if (blankAtAnEnd || value.front() == '"' || value.find(',') != std::string::npos)
        return {'"' + value, true};
    return {value, false};
}

class EntryScanner {
public:
    EntryScanner(std::string_view bytes, const DiscIdentity& disc) : bytes_(bytes.substr(0, ContentLength(bytes))), disc_(disc) {}

    EntryScan run()
    {
        if (disc_.AudioId != 0)
            return audio();
        return data();
    }

private:
    EntryScan data()
    {
        const std::string& label = disc_.DiscLabel;
        const std::string& size = disc_.DiscSizeText;
        // A text with a line break is in no line.
        if (label.find_first_of("\r\n") != std::string::npos || size.find_first_of("\r\n") != std::string::npos)
            return {true, std::nullopt};
        // The longer text is the rarer; an empty one is no help.
        const std::string& searched = size.size() >= label.size() ? size : label;
        if (searched.empty())
            return {false, std::nullopt};
        const Needle needle = NeedleFor(searched);
        const auto plausible = [this, &needle](std::size_t hit) {
            if (!needle.quoted)
                return true;
            const std::size_t after = hit + needle.text.size();
            return after >= bytes_.size() || bytes_[after] == '"' || IsLineEnd(bytes_[after]);
        };
        const auto matches = [this](const DiscRecordView& record) {
            return record.VolLabel == disc_.DiscLabel && record.SizeText == disc_.DiscSizeText;
        };
        return search(needle.text, plausible, matches);
    }

    EntryScan audio()
    {
        // A number past the field's range is clamped to its end: such a
        // field holds other digits than the number's.
        const std::int32_t id = disc_.AudioId;
        if (id == std::numeric_limits<std::int32_t>::max() || id == std::numeric_limits<std::int32_t>::min())
            return {false, std::nullopt};
        const std::string digits = std::to_string(id < 0 ? -static_cast<std::int64_t>(id) : static_cast<std::int64_t>(id));
        // The number opens the line: before its digits only blanks, a quote,
        // a sign and leading zeros, and no digit after them.
        const auto plausible = [this, &digits](std::size_t hit) {
            const std::size_t after = hit + digits.size();
            if (after < bytes_.size() && bytes_[after] >= '0' && bytes_[after] <= '9')
                return false;
            if (hit == 0)
                return true;
            const char before = bytes_[hit - 1];
            return before == ' ' || before == '\t' || before == '"' || before == '+' || before == '-' || before == '0' || IsLineEnd(before);
        };
        const auto matches = [id](const DiscRecordView& record) { return record.DiscId == id; };
        return search(digits, plausible, matches);
    }

    template <typename Plausible, typename Matches>
    EntryScan search(const std::string& needle, const Plausible& plausible, const Matches& matches)
    {
        std::size_t from = 0;
        std::size_t counted = 0;   // line ends counted in [0, counted)
        std::size_t lineEnds = 0;
        while (from < bytes_.size()) {
            const std::size_t hit = FindBytes(bytes_, from, bytes_.size(), needle);
            if (hit == std::string_view::npos)
                break;
            if (!plausible(hit)) {
                from = hit + 1;
                continue;
            }
            // Each line is walked back over at most once: the search goes on
            // after the line.
            std::size_t start = hit;
            while (start > 0 && !IsLineEnd(bytes_[start - 1]))
                --start;
            std::size_t end = hit;
            while (end < bytes_.size() && !IsLineEnd(bytes_[end]))
                ++end;
            std::size_t next = end;
            if (next < bytes_.size())
                next += bytes_[next] == '\r' && next + 1 < bytes_.size() && bytes_[next + 1] == '\n' ? 2 : 1;

            lineEnds += CountLineEnds(bytes_, counted, start);
            counted = start;
            const std::size_t record = lineEnds + 1;
            if (record >= static_cast<std::size_t>(FirstDiscEntry) && matches(ParseRecordLineView(bytes_.substr(start, end - start)))) {
                if (record > static_cast<std::size_t>(std::numeric_limits<int>::max()))
                    return {false, std::nullopt};
                return {true, ScannedEntry{static_cast<int>(record), start, next - start}};
            }
            from = next;
        }
        return {true, std::nullopt};
    }

    std::string_view bytes_;
    const DiscIdentity& disc_;
};

} // namespace

std::size_t CountLineEnds(std::string_view bytes, std::size_t from, std::size_t to)
{
    to = std::min(to, bytes.size());
    if (from >= to)
        return 0;
    return CountLineEndsIn(bytes.data(), bytes.size(), from, to);
}

std::size_t ContentLength(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == DosEndOfFile)
        --end;
    if (end < bytes.size() && (end == 0 || IsLineEnd(bytes[end - 1])))
        return end;
    return bytes.size();
}

std::size_t CountLines(std::string_view bytes)
{
    bytes = bytes.substr(0, ContentLength(bytes));
    const std::size_t ends = CountLineEnds(bytes, 0, bytes.size());
    return ends + (!bytes.empty() && !IsLineEnd(bytes.back()) ? 1 : 0);
}

std::size_t FindBytes(std::string_view bytes, std::size_t from, std::size_t to, std::string_view needle)
{
    to = std::min(to, bytes.size());
    return FindBytesIn(bytes.data(), from, to, needle.data(), needle.size());
}

EntryScan ScanForDiscEntry(std::string_view bytes, const DiscIdentity& disc)
{
    return EntryScanner(bytes, disc).run();
}
