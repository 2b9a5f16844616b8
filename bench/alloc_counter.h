#pragma once
// Counts the heap allocations of one thread: the bench binary replaces the global operator new.

namespace ldbench {

/// Starts counting the calling thread's allocations from zero.
void StartCountingAllocations();
/// Stops counting; the number of allocations since StartCountingAllocations.
long long StopCountingAllocations();
/// Bytes asked for since StartCountingAllocations (valid after StopCountingAllocations too).
long long CountedAllocationBytes();
/// Called on every counted allocation; break here under gdb to see where one comes from.
void CountedAllocation(unsigned long bytes);

}  // namespace ldbench
