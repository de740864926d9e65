// The program's replacement of operator new; one per test program.

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<int> g_counters{0};
// Only the thread that counts: the ad network's thread stands for an outside
// service's own, whose allocations are its own, as a GL driver's are.
thread_local bool t_counting = false;
bool Counting() { return t_counting && g_counters.load(std::memory_order_relaxed) > 0; }
}  // namespace

void* operator new(std::size_t size) {
    if (Counting()) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* pointer = std::malloc(size == 0 ? 1 : size)) return pointer;
    throw std::bad_alloc();
}
// Libraries in the process (the GL driver's compiler) use the nothrow form; it must pair with the
// delete below, or the sanitizer sees new freed with free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (Counting()) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { std::free(pointer); }

namespace RolvexTest {

AllocationCounter::AllocationCounter() : start_(g_allocations.load()) {
    ++g_counters;
    t_counting = true;
}
AllocationCounter::~AllocationCounter() {
    --g_counters;
    t_counting = false;
}
long AllocationCounter::Count() const { return g_allocations.load() - start_; }

}  // namespace RolvexTest
