/*
 * Takes the place of the C allocation functions, passing each call on to glibc and counting usable
 * bytes while a watch is on; it also sets the benchmarks' memory counters and sizes. PeakOf zeroes
 * both counts, opens the watch, runs the work once, closes the watch and reads the counts, which
 * Added and Removed have kept in between. The counts belong to the whole process, so two watches
 * must not overlap, and what other threads allocate meanwhile is counted too.
 */
#include "PeakMemory.hpp"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

// Bytes taken beyond what was live when the watch began, and their most;
// counted only while PeakOf watches, so the timed loops pay nothing for it.
std::atomic<bool> watching{false};
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Counting = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Counting = false;
#else
constexpr bool Counting = true;
#endif
#else
constexpr bool Counting = true;
#endif

[[maybe_unused]] void Added(void* p) {
    if (p == nullptr || !watching.load(std::memory_order_relaxed))
        return;
    const long long bytes = static_cast<long long>(malloc_usable_size(p));
    const long long now = live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long high = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `high`, so the loop ends as soon as another thread has stored a
    // peak no lower than `now`. Blocks of 64 and 32 usable bytes live together give 96, which
    // stays after both are freed.
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
}

[[maybe_unused]] void Removed(void* p) {
    if (p != nullptr && watching.load(std::memory_order_relaxed))
        live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

} // namespace

// jsoncpp keeps its strings in malloc's memory, not operator new's, so the
// count sits at malloc itself (glibc's own entry points do the work).
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) noexcept {
    void* p = __libc_malloc(size);
    Added(p);
    return p;
}

void* calloc(size_t count, size_t size) noexcept {
    void* p = __libc_calloc(count, size);
    Added(p);
    return p;
}

void* realloc(void* old, size_t size) noexcept {
    // Counted off before the call, since afterwards the old block may be gone and its size can no
    // longer be asked.
    Removed(old);
    void* p = __libc_realloc(old, size);
    // A failed realloc leaves the old block in place.
    Added(p != nullptr || size == 0 ? p : old);
    return p;
}

void free(void* p) noexcept {
    Removed(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) noexcept {
    void* p = __libc_memalign(alignment, size);
    Added(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    void* p = memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace BenchSupport {

size_t PeakOf(const std::function<void()>& work) {
    size_t kept = 0;
    return PeakOf(work, kept);
}

size_t PeakOf(const std::function<void()>& work, size_t& kept) {
    live.store(0);
    peak.store(0);
    watching.store(Counting);
    work();
    watching.store(false);
    // Below zero when the work freed more than it took, from blocks older than the watch; `kept`
    // is then 0. Where Counting is false, both results are 0.
    const long long after = live.load();
    kept = after > 0 ? static_cast<size_t>(after) : 0;
    return static_cast<size_t>(peak.load());
}

void ReportKept(benchmark::State& state, size_t bytes) {
    state.counters["kept_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void ReportPeak(benchmark::State& state, size_t bytes) {
    state.counters["peak_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool SmokeRun() {
    const char* smoke = std::getenv("QUILLANE_BENCH_SMOKE");
    // Only the first character counts: unset, empty or beginning with 0 means a full run.
    return smoke != nullptr && *smoke != '\0' && *smoke != '0';
}

// Needs at least one size, because a smoke run reads the first without asking.
void Sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int64_t> sizes) {
    if (SmokeRun()) {
        benchmark->Arg(*sizes.begin())->Iterations(1);
        return;
    }
    for (int64_t size : sizes)
        benchmark->Arg(size);
}

void ProjectSizes(benchmark::internal::Benchmark* benchmark) {
    Sizes(benchmark, {1000, 10000, 100000});
}

} // namespace BenchSupport
