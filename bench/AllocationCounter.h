#pragma once
// Counts heap allocations of the whole program: linking AllocationCounter.cpp
// replaces the global operator new and delete.

#include <cstdint>

namespace RolvexBench {

/// Allocations through any operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace RolvexBench
