#pragma once
// Counts the heap allocations of the whole process: the bench binary replaces malloc and its
// relatives (so Box2D's, the C library's and every thread's allocations are seen) and the
// global operator new goes through them.

namespace ldbench {

/// Starts counting every thread's allocations from zero.
void StartCountingAllocations();
/// Stops counting; the number of allocations since StartCountingAllocations.
long long StopCountingAllocations();
/// Bytes asked for since StartCountingAllocations (valid after StopCountingAllocations too).
long long CountedAllocationBytes();
/// Called on every counted allocation; break here under gdb to see where one comes from.
void CountedAllocation(unsigned long bytes);

}  // namespace ldbench
