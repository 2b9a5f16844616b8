// The bench binary's global operator new: counts while asked to, on the asking thread only,
// so the ad network's own thread and the benchmark library's bookkeeping stay out of the figure.
#include "bench/alloc_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local long long t_count = 0;
thread_local long long t_bytes = 0;

void* Allocate(std::size_t n, std::size_t align) {
  if (t_counting) {
    ++t_count;
    t_bytes += static_cast<long long>(n);
    ldbench::CountedAllocation(n);
  }
  if (n == 0) n = 1;
  void* p = align > alignof(std::max_align_t)
                ? std::aligned_alloc(align, (n + align - 1) / align * align)
                : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace ldbench {

void StartCountingAllocations() {
  t_count = 0;
  t_bytes = 0;
  t_counting = true;
}

long long StopCountingAllocations() {
  t_counting = false;
  return t_count;
}

long long CountedAllocationBytes() { return t_bytes; }

__attribute__((noinline)) void CountedAllocation(unsigned long bytes) {
  asm volatile("" ::"r"(bytes) : "memory");  // keeps the call for a breakpoint
}

}  // namespace ldbench

void* operator new(std::size_t n) { return Allocate(n, 0); }
void* operator new[](std::size_t n) { return Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
