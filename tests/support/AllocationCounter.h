#pragma once
// Counts heap allocations made through operator new on the thread that made the
// counter (the main thread, in tests of frames), so a
// test can show that a per-frame path allocates nothing.

namespace RolvexTest {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations since this counter was made.
    long Count() const;

private:
    long start_;
};

}  // namespace RolvexTest
