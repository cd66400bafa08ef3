// The cost of one calculation through CalculateDescentReport: a success, a
// field that is not a number, and impossible arithmetic; and of its reading
// and arithmetic alone in each number type the library has.
#include <benchmark/benchmark.h>

#include <string>

#include "descent_calculation.h"
#include "extended.h"
#include "failures.h"
#include "generic_calculation.h"

namespace {

void BM_ReportSuccess(benchmark::State& state) {
  for (auto _ : state) {
    std::string report =
        descent::CalculateDescentReport("10100", "4200", "10", "500", {});
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_ReportSuccess);

// Runs a calculation that must fail, catching its failure as a caller would.
template <typename Failure>
void RunFailing(benchmark::State& state, const char* start, const char* vertical) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(
          descent::CalculateDescentReport(start, "4200", vertical, "500", {}));
      state.SkipWithError("the calculation did not fail");
      break;
    } catch (const Failure& failure) {
      benchmark::DoNotOptimize(failure.what());
    }
  }
}

void BM_ReportConvertError(benchmark::State& state) {
  RunFailing<descent::EConvertError>(state, "10100a", "10");
}
BENCHMARK(BM_ReportConvertError);

void BM_ReportMathError(benchmark::State& state) {
  RunFailing<descent::EZeroDivide>(state, "10100", "0");
}
BENCHMARK(BM_ReportMathError);

// The arithmetic of one calculation, and the reading of a level, in Float80
// and, where long double is the x87 format, in the hardware's long double
// (the library uses the faster, extended::Real).
template <typename T>
void BM_Calculation(benchmark::State& state) {
  descent::TDescentResult result;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        descent::TryCalculateDescentIn<T>(10100, 4200, 10, 500, result));
    benchmark::DoNotOptimize(result);
  }
}

template <typename T>
void ReadLevel(benchmark::State& state, const char* text) {
  double level = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(descent::TryReadLevelIn<T>(text, {}, level));
    benchmark::DoNotOptimize(level);
  }
}

template <typename T>
void BM_ReadWholeLevel(benchmark::State& state) {
  ReadLevel<T>(state, "10100");
}

template <typename T>
void BM_ReadLevelWithExponent(benchmark::State& state) {
  ReadLevel<T>(state, "10100.5e-3");
}

using descent::extended::Float80;
BENCHMARK_TEMPLATE(BM_Calculation, Float80);
BENCHMARK_TEMPLATE(BM_ReadWholeLevel, Float80);
BENCHMARK_TEMPLATE(BM_ReadLevelWithExponent, Float80);
#if DESCENT_X87_LONG_DOUBLE
BENCHMARK_TEMPLATE(BM_Calculation, long double);
BENCHMARK_TEMPLATE(BM_ReadWholeLevel, long double);
BENCHMARK_TEMPLATE(BM_ReadLevelWithExponent, long double);
#endif

}  // namespace

BENCHMARK_MAIN();
