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

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The passes over the bytes work on blocks of 16 or 32 bytes: the count with
// the compiler's vector types, of which x86-64 gets a second build for
// processors with AVX2, chosen at load time; the search, which needs the
// bit mask of a comparison, with the processor's own on x86-64 (SSE2, or
// AVX2 where there is), byte by byte elsewhere.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RIVO_WIDE_PASS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define RIVO_WIDE_PASS
#endif

namespace rivo {

namespace {

constexpr std::size_t Width = 32;
using Block = unsigned char __attribute__((vector_size(Width)));

constexpr char DosEndOfFile = '\x1a';

[[nodiscard]] bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Inlined into each build of a pass, so that a block never crosses a call.
#define RIVO_INLINE [[gnu::always_inline]] inline

RIVO_INLINE void Load(Block& block, const char* at)
{
    std::memcpy(&block, at, Width);
}

// A line ends at i where bytes[i] is LF, or CR with no LF after it. The
// passes count instead the places j where bytes[j] is CR or bytes[j + 1] is
// LF: each line end has exactly one (a CR, alone or before its LF, at its
// own place; an LF after anything else at the place before it), so one
// comparison of each of two loads suffices. Over [from, to) the two counts
// differ only by an LF at `from`, whose place lies before the range, and one
// at `to`, whose place lies in it.
std::size_t LineEndsFromPlaces(std::string_view bytes, std::size_t from, std::size_t to, std::size_t places)
{
    if (bytes[from] == '\n')
        ++places;
    if (to < bytes.size() && bytes[to] == '\n')
        --places;
    return places;
}

[[nodiscard]] bool IsPlaceOfLineEnd(std::string_view bytes, std::size_t j)
{
    return bytes[j] == '\r' || (j + 1 < bytes.size() && bytes[j + 1] == '\n');
}

RIVO_WIDE_PASS
std::size_t CountLineEndsIn(const char* data, std::size_t size, std::size_t from, std::size_t to)
{
    std::size_t places = 0;
    std::size_t i = from;
    // Each block needs the byte after it.
    const std::size_t stop = std::min(to, size - 1);
    const Block lf = Block{} + '\n';
    const Block cr = Block{} + '\r';
    while (i + Width <= stop) {
        // Byte lanes count up to 255 before they are summed.
        const std::size_t blocks = std::min<std::size_t>((stop - i) / Width, 255);
        Block lanes{};
#pragma GCC unroll 8
        for (std::size_t block = 0; block < blocks; ++block, i += Width) {
            Block here;
            Block next;
            Load(here, data + i);
            Load(next, data + i + 1);
            lanes -= reinterpret_cast<Block>(here == cr) | reinterpret_cast<Block>(next == lf);
        }
        for (std::size_t lane = 0; lane < Width; ++lane)
            places += lanes[lane];
    }
    const std::string_view bytes(data, size);
    for (; i < to; ++i)
        places += IsPlaceOfLineEnd(bytes, i) ? 1 : 0;
    return LineEndsFromPlaces(bytes, from, to, places);
}

// The candidate starts of a block whose first and last needle bytes match
// are a bit mask; only its set bits are looked at, lowest first.
template <typename Mask>
std::size_t FirstOfMask(const char* data, std::size_t at, Mask mask, const char* needle, std::size_t length)
{
    for (; mask != 0; mask &= mask - 1) {
        const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctzll(mask));
        if (std::memcmp(data + candidate, needle, length) == 0)
            return candidate;
    }
    return std::string_view::npos;
}

#if defined(__x86_64__)
// What may follow the needle, as the blocks test it: anything; a byte below
// '#', as every follower of a quoted text is (its closing quote, a line
// end), bytes from 0x80 up passing too, being signed bytes below it, so that
// one comparison does and the candidate's own check is exact; or one of
// three given bytes.
enum class Followers { Any, Low, Three };

// The candidates of the 32 bytes at `at`, a lane each: the needle's first and
// last byte in place, and a byte after it that may follow it. keys: the
// first and last byte, then what may follow (the bound below which a Low
// follower lies, or the three bytes).
template <Followers Follow>
__attribute__((target("avx2"), always_inline)) inline __m256i CandidatesAvx2(const char* at, std::size_t length, const __m256i (&keys)[5])
{
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + length - 1));
    const __m256i placed = _mm256_and_si256(_mm256_cmpeq_epi8(head, keys[0]), _mm256_cmpeq_epi8(tail, keys[1]));
    if constexpr (Follow == Followers::Any) {
        return placed;
    } else {
        const __m256i follower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + length));
        if constexpr (Follow == Followers::Low)
            return _mm256_and_si256(placed, _mm256_cmpgt_epi8(keys[2], follower));
        const __m256i follows = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(follower, keys[2]), _mm256_cmpeq_epi8(follower, keys[3])),
                                                _mm256_cmpeq_epi8(follower, keys[4]));
        return _mm256_and_si256(placed, follows);
    }
}

__attribute__((target("avx2"), always_inline)) inline std::size_t FirstOfLanesAvx2(const char* data, std::size_t at, const __m256i& lanes, const char* needle, std::size_t length)
{
    const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
    return mask != 0 ? FirstOfMask(data, at, mask, needle, length) : std::string_view::npos;
}

template <Followers Follow>
__attribute__((target("avx2"))) std::size_t FindBlocksAvx2(const char* data, std::size_t& from, std::size_t blocks, const char* needle, std::size_t length, const char* after)
{
    __m256i keys[5] = {_mm256_set1_epi8(needle[0]), _mm256_set1_epi8(needle[length - 1]),
                       _mm256_set1_epi8(Follow == Followers::Low ? '#' : after[0]), _mm256_set1_epi8(after[1]), _mm256_set1_epi8(after[2])};
    // Kept as it is: told the bound is a constant, the compiler would test
    // a Low follower with two instructions instead of one.
    __asm__("" : "+x"(keys[2]));
    std::size_t i = from;
    std::size_t block = 0;
    // Eight blocks a round, their candidates tested as one; a round that has
    // any is looked at again block by block.
    for (; block + 7 < blocks; block += 8, i += 256) {
        __m256i any = CandidatesAvx2<Follow>(data + i, length, keys);
        for (std::size_t k = 1; k < 8; ++k)
            any = _mm256_or_si256(any, CandidatesAvx2<Follow>(data + i + 32 * k, length, keys));
        if (_mm256_testz_si256(any, any) != 0)
            continue;
        for (std::size_t k = 0; k < 8; ++k)
            if (const std::size_t found = FirstOfLanesAvx2(data, i + 32 * k, CandidatesAvx2<Follow>(data + i + 32 * k, length, keys), needle, length); found != std::string_view::npos) {
                from = i;
                return found;
            }
    }
    for (; block < blocks; ++block, i += 32)
        if (const std::size_t found = FirstOfLanesAvx2(data, i, CandidatesAvx2<Follow>(data + i, length, keys), needle, length); found != std::string_view::npos) {
            from = i;
            return found;
        }
    from = i;
    return std::string_view::npos;
}

std::size_t FindBlocksSse2(const char* data, std::size_t& i, std::size_t blocks, const char* needle, std::size_t length, const char* after, std::size_t next)
{
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[length - 1]);
    const __m128i after0 = _mm_set1_epi8(after[0]);
    const __m128i after1 = _mm_set1_epi8(after[1]);
    const __m128i after2 = _mm_set1_epi8(after[2]);
    for (std::size_t block = 0; block < blocks; ++block, i += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + length - 1));
        const __m128i follower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + next));
        const __m128i follows = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(follower, after0), _mm_cmpeq_epi8(follower, after1)), _mm_cmpeq_epi8(follower, after2));
        const auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last)), follows)));
        if (mask != 0)
            if (const std::size_t found = FirstOfMask(data, i, mask, needle, length); found != std::string_view::npos)
                return found;
    }
    return std::string_view::npos;
}
#endif

std::size_t FindBytesIn(const char* data, std::size_t from, std::size_t to, std::string_view needle, std::string_view followedBy)
{
    const std::size_t length = needle.size();
    if (length == 0 || to < from || to - from < length)
        return std::string_view::npos;
    const auto follows = [&](std::size_t at) {
        return followedBy.empty() || at + length == to || followedBy.find(data[at + length]) != std::string_view::npos;
    };
    std::size_t i = from;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool low = std::all_of(followedBy.begin(), followedBy.end(), [](char c) { return static_cast<unsigned char>(c) < '#'; });
    // Three followers at most, but any number of low ones with AVX2.
    if (followedBy.size() <= 3 || (low && avx2)) {
        // The blocks' loads stay within [from, to): each reads the byte after
        // its last candidate's needle.
        char after[3];
        for (std::size_t k = 0; k < 3; ++k)
            after[k] = followedBy.empty() ? needle.back() : followedBy[std::min(k, followedBy.size() - 1)];
        const Followers follow = followedBy.empty() ? Followers::Any : low ? Followers::Low : Followers::Three;
        while (i + length <= to) {
            const std::size_t blocks = (to - i - length) / (avx2 ? 32 : 16);
            std::size_t found = std::string_view::npos;
            if (!avx2)
                found = FindBlocksSse2(data, i, blocks, needle.data(), length, after, followedBy.empty() ? length - 1 : length);
            else if (follow == Followers::Any)
                found = FindBlocksAvx2<Followers::Any>(data, i, blocks, needle.data(), length, after);
            else if (follow == Followers::Low)
                found = FindBlocksAvx2<Followers::Low>(data, i, blocks, needle.data(), length, after);
            else
                found = FindBlocksAvx2<Followers::Three>(data, i, blocks, needle.data(), length, after);
            if (found == std::string_view::npos)
                break;
            if (follows(found))
                return found;
            i = found + 1;
        }
    }
#endif
    for (; i + length <= to; ++i)
        if (data[i] == needle[0] && std::memcmp(data + i, needle.data(), length) == 0 && follows(i))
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
        return search(needle.text, needle.quoted ? std::string_view("\"\r\n") : std::string_view(), plausible, matches);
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
        return search(digits, {}, plausible, matches);
    }

    // Lines holding `needle` (followed by one of followedBy's bytes or the
    // end, where it is not empty) that are plausible are read as records.
    template <typename Plausible, typename Matches>
    EntryScan search(const std::string& needle, std::string_view followedBy, const Plausible& plausible, const Matches& matches)
    {
        std::size_t from = 0;
        std::size_t counted = 0;   // line ends counted in [0, counted)
        std::size_t lineEnds = 0;
        while (from < bytes_.size()) {
            const std::size_t hit = FindBytes(bytes_, from, bytes_.size(), needle, followedBy);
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

std::size_t FindBytes(std::string_view bytes, std::size_t from, std::size_t to, std::string_view needle, std::string_view followedBy)
{
    to = std::min(to, bytes.size());
    return FindBytesIn(bytes.data(), from, to, needle, followedBy);
}

EntryScan ScanForDiscEntry(std::string_view bytes, const DiscIdentity& disc)
{
    return EntryScanner(bytes, disc).run();
}

} // namespace rivo
