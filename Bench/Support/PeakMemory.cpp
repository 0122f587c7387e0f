#include "PeakMemory.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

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

void Added(void* p) {
    size_t now = live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t high = peak.load(std::memory_order_relaxed);
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
}

void* Allocate(size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    Added(p);
    return p;
}

void Release(void* p) noexcept {
    if (p == nullptr)
        return;
    live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
#endif

namespace BenchSupport {

bool CountsAllocations() {
    return Counting;
}

size_t LiveBytes() {
    return live.load();
}

size_t PeakOf(const std::function<void()>& work) {
    const size_t before = live.load();
    peak.store(before);
    work();
    size_t high = peak.load();
    return high > before ? high - before : 0;
}

void ReportPeak(benchmark::State& state, size_t bytes) {
    state.counters["peak_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool SmokeRun() {
    const char* smoke = std::getenv("QUILLANE_BENCH_SMOKE");
    return smoke != nullptr && *smoke != '\0' && *smoke != '0';
}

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
