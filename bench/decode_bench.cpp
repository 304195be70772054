// Decoding the built-in pictures, as building the windows does.

#include "assets/pictures.h"

#include <benchmark/benchmark.h>

namespace {

// The main window's eighteen pictures as the window builds them: the icons
// decoded, the portraits' headers checked and their rows viewed in place.
void BM_DecodeForm1Pictures(benchmark::State &state)
{
    for (auto _ : state) {
        mirutena::assets::Form1Pictures pictures;
        benchmark::DoNotOptimize(&pictures);
    }
}
BENCHMARK(BM_DecodeForm1Pictures)->Unit(benchmark::kMicrosecond);

// The version dialog's logo, the nineteenth.
void BM_DecodeVersionLogo(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mirutena::assets::versionLogo());
}
BENCHMARK(BM_DecodeVersionLogo)->Unit(benchmark::kMicrosecond);

} // namespace
