// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading RIVO.TIP from 10 to 64,000 tips, with every quote closed and with
// every text's quote left open (which once made the read quadratic).
#include "core/TipsFile.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace rivo;

namespace {

std::string TipsFile(int tips, bool closed)
{
    std::string bytes = "1,\"The first tip, with a count\"," + std::to_string(tips) + "\r\n";
    for (int n = 2; n <= tips; ++n)
        bytes += "1,\"Tip number " + std::to_string(n) + (closed ? "\",0\r\n" : " has a \"quote\" inside and none at its end,0\r\n");
    return bytes;
}

void Tips(benchmark::internal::Benchmark* b)
{
    for (int n : {10, 1'000, 8'000, 64'000})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

void BM_ParseTips(benchmark::State& state, bool closed)
{
    const int tips = static_cast<int>(state.range(0));
    const std::string bytes = TipsFile(tips, closed);
    for (auto _ : state) {
        TipTable table = ParseTips(bytes);
        if (table.TipCount != tips)
            state.SkipWithError("not every tip was read");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

} // namespace

BENCHMARK_CAPTURE(BM_ParseTips, closed_quotes, true)->Apply(Tips);
BENCHMARK_CAPTURE(BM_ParseTips, unclosed_quotes, false)->Apply(Tips);
