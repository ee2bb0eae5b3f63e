#include "foundation/Memory.h"

#include <benchmark/benchmark.h>

// Paragraph streams and selections are built a byte or an integer at a time.
static void BM_MemoryAppendBytes(benchmark::State& state)
{
    for (auto _ : state) {
        TMemory m;
        for (int i = 0; i < state.range(0); ++i)
            m.AppendByte(static_cast<uint8_t>(i | 1));
        benchmark::DoNotOptimize(m.Data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemoryAppendBytes)->Arg(64)->Arg(4096)->Arg(1 << 20);
