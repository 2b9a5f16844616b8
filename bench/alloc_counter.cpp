// The bench binary's malloc family: counts while asked to, on every thread, then hands the call
// to the C library. Defined in the executable, these take the place of the C library's own for
// every library the process loads.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

// glibc's own allocator entry points, so the replaced operators do not count themselves.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_count{0};
std::atomic<long long> g_bytes{0};

inline void Count(std::size_t n) {
  if (!g_counting.load(std::memory_order_relaxed)) return;
  g_count.fetch_add(1, std::memory_order_relaxed);
  g_bytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
  ldbench::CountedAllocation(n);
}
}  // namespace

namespace ldbench {

void StartCountingAllocations() {
  g_count = 0;
  g_bytes = 0;
  g_counting = true;
}

long long StopCountingAllocations() {
  g_counting = false;
  return g_count;
}

long long CountedAllocationBytes() { return g_bytes; }

__attribute__((noinline)) void CountedAllocation(unsigned long bytes) {
  asm volatile("" ::"r"(bytes) : "memory");  // keeps the call for a breakpoint
}

}  // namespace ldbench

extern "C" {
void* malloc(std::size_t n) {
  Count(n);
  return __libc_malloc(n);
}
void* calloc(std::size_t k, std::size_t n) {
  Count(k * n);
  return __libc_calloc(k, n);
}
void* realloc(void* p, std::size_t n) {
  Count(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
  Count(n);
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  Count(n);
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  Count(n);
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}  // extern "C"

namespace {
void* NewBlock(std::size_t n, std::size_t align) {
  if (n == 0) n = 1;
  void* p = align > alignof(std::max_align_t) ? aligned_alloc(align, n) : malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return NewBlock(n, 0); }
void* operator new[](std::size_t n) { return NewBlock(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return NewBlock(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewBlock(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
