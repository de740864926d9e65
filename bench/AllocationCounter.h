#pragma once
// Counts heap allocations of the whole program and of each thread: linking
// AllocationCounter.cpp replaces the global operator new and delete.

#include <cstdint>

namespace RolvexBench {

/// Allocations through any operator new since the program started.
std::uint64_t AllocationCount();
/// Allocations through any operator new made by the calling thread.
std::uint64_t ThreadAllocationCount();

}  // namespace RolvexBench
