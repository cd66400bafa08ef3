// The cost of one calculation through CalculateDescentReport: a success, a
// field that is not a number, and impossible arithmetic.
#include <benchmark/benchmark.h>

#include <string>

#include "descent_calculation.h"
#include "failures.h"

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

}  // namespace

BENCHMARK_MAIN();
