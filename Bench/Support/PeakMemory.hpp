// The heap a piece of work takes, counted at malloc and free while it runs
// (not under the sanitizers, which own the allocator), so that a verb's peak
// can stand beside jsoncpp's own for the same document in the same run.
#ifndef PEAKMEMORY_HPP
#define PEAKMEMORY_HPP

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>

namespace BenchSupport {

// Runs `work` once and gives the most bytes live at once during it beyond
// what was live before: the host's own project and the inputs at hand don't count.
size_t PeakOf(const std::function<void()>& work);

// Runs `work` once and gives its peak as PeakOf does, and in `kept` the bytes
// still live after it: for a verb that changes the project, what the host
// keeps (new elements, the undo journal, report lines), which is in the peak too.
size_t PeakOf(const std::function<void()>& work, size_t& kept);

// Sets the "peak_MiB" counter.
void ReportPeak(benchmark::State& state, size_t bytes);
// Sets the "kept_MiB" counter.
void ReportKept(benchmark::State& state, size_t bytes);

// 10^3, 10^4 and 10^5; in a smoke run (QUILLANE_BENCH_SMOKE set) only the
// first, once: the run checks that every benchmark runs, it doesn't time them.
void ProjectSizes(benchmark::internal::Benchmark* benchmark);
// The given sizes, or only the first one once in a smoke run.
void Sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int64_t> sizes);
bool SmokeRun();

} // namespace BenchSupport

#endif
