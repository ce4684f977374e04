// SPDX-License-Identifier: MIT
// Number texts beside the C library on the same values: FormatGrouped/FormatGeneral against
// snprintf("%.17e") (the expansion they round on), ParseReal against strtod.
#include "common/NumberText.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Typical values of a calculation and report row: impedances in mOhm, lengths, currents.
constexpr std::array<double, 8> kValues = {1957.2, 12.345678, 0.0123, 123456.789, 40.0, 3.5, 287.0 / 3.0, 1234567.891};
// Mostly kValues written as text, with two other shapes for the parsers: leading blanks in "
// 95.66" and an exponent in "1.5e3". Both parsing benchmarks walk this array in order, so their
// times compare on equal input.
const std::array<const char*, 8> kTexts = {"1957.2", "12.345678", "0.0123", "123456.789", "40", "3.5", "  95.66", "1.5e3"};

// The second text is the UTF-8 no-break space, one character in two bytes.
const zomir::NumberFormat kFormat{",", "\xC2\xA0"};

void BM_FormatGrouped2(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zomir::FormatGrouped(kValues[i], 2, kFormat));
        // Steps through the eight values and wraps from 7 to 0, so the reported time is an average
        // over the whole array, not the cost of one value.
        i = (i + 1) % kValues.size();
    }
}
BENCHMARK(BM_FormatGrouped2);

void BM_FormatGrouped0(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zomir::FormatGrouped(kValues[i], 0, kFormat));
        i = (i + 1) % kValues.size();
    }
}
BENCHMARK(BM_FormatGrouped0);

void BM_FormatGeneral(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zomir::FormatGeneral(kValues[i], kFormat));
        i = (i + 1) % kValues.size();
    }
}
BENCHMARK(BM_FormatGeneral);

void BM_Snprintf17e(benchmark::State& state)
{
    std::size_t i = 0;
    // Large enough for any finite double: sign, digit, point, 17 decimals and an exponent of up to
    // five characters make 25, plus the terminating zero.
    char buf[40];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.17e", kValues[i]));
        // The line above keeps only the returned length; this makes the compiler treat the text in
        // buf as read too.
        benchmark::ClobberMemory();
        i = (i + 1) % kValues.size();
    }
}
BENCHMARK(BM_Snprintf17e);

void BM_ParseReal(benchmark::State& state)
{
    std::size_t i = 0;
    int pos = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zomir::ParseReal(kTexts[i], pos));
        // The position is a second result of the parse, kept alive like the end pointer in
        // BM_Strtod.
        benchmark::DoNotOptimize(pos);
        i = (i + 1) % kTexts.size();
    }
}
BENCHMARK(BM_ParseReal);

void BM_Strtod(benchmark::State& state)
{
    std::size_t i = 0;
    char* end = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(kTexts[i], &end));
        benchmark::DoNotOptimize(end);
        i = (i + 1) % kTexts.size();
    }
}
BENCHMARK(BM_Strtod);

} // namespace
