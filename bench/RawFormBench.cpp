// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hashing an ISO image's raw form as a dump list lists it (each 2048-byte
// block made into its 2352-byte sector, EDC and ECC computed, then hashed),
// against hashing the same 2352-byte sectors already made (the reference:
// what reading a cue/bin's track file costs beyond the disk).
#include "core/Sha1.h"
#include "disc/RawSector.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace rivo;

namespace {

constexpr std::size_t Sectors = 8192;   // 16 MiB of user data

const std::vector<std::uint8_t>& Blocks()
{
    static const std::vector<std::uint8_t> blocks = [] {
        std::vector<std::uint8_t> bytes(Sectors * UserDataBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
        return bytes;
    }();
    return blocks;
}

void BM_Sha1OfMadeSectors_Reference(benchmark::State& state)
{
    std::vector<std::uint8_t> raw(Sectors * RawSectorBytes);
    for (std::size_t s = 0; s < Sectors; ++s)
        EncodeMode1Sector(static_cast<std::uint32_t>(s),
                          std::span<const std::uint8_t, UserDataBytes>(Blocks().data() + s * UserDataBytes, UserDataBytes),
                          std::span<std::uint8_t, RawSectorBytes>(raw.data() + s * RawSectorBytes, RawSectorBytes));
    for (auto _ : state) {
        Sha1 sha;
        sha.update(raw.data(), raw.size());
        benchmark::DoNotOptimize(sha.digest());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(raw.size()));
}

void BM_HashRawFormAsMade(benchmark::State& state)
{
    std::array<std::uint8_t, RawSectorBytes> raw {};
    for (auto _ : state) {
        Sha1 sha;
        for (std::size_t s = 0; s < Sectors; ++s) {
            EncodeMode1Sector(static_cast<std::uint32_t>(s),
                              std::span<const std::uint8_t, UserDataBytes>(Blocks().data() + s * UserDataBytes, UserDataBytes),
                              raw);
            sha.update(raw.data(), raw.size());
        }
        benchmark::DoNotOptimize(sha.digest());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Sectors * RawSectorBytes));
}

} // namespace

BENCHMARK(BM_Sha1OfMadeSectors_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashRawFormAsMade)->Unit(benchmark::kMillisecond);
