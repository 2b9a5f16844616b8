// Routine frames, their recycling allocator, the awaitables and the scheduler.
#include "routine.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "component.h"
#include "routine_scheduler.h"
#include "runtime.h"

namespace ld {

namespace {

// Coroutine frames come in a handful of sizes per build; recycling them by size class keeps
// steady play free of heap traffic. Frames larger than the biggest class go to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 32;  // up to 2 KiB

struct FreeBlock {
  FreeBlock* next;
};

struct FramePool {
  FreeBlock* heads[kClassCount] = {};
  ~FramePool() {
    for (auto*& h : heads)
      while (h) {
        FreeBlock* n = h->next;
        ::operator delete(h);
        h = n;
      }
  }
};

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

std::size_t ClassOf(std::size_t n) { return (n + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t n) {
  std::size_t c = ClassOf(n);
  if (c >= kClassCount) return ::operator new(n);
  FramePool& pool = Pool();
  if (FreeBlock* b = pool.heads[c]) {
    pool.heads[c] = b->next;
    return b;
  }
  return ::operator new((c + 1) * kClassBytes);
}

void Routine::promise_type::operator delete(void* p, std::size_t n) noexcept {
  if (!p) return;
  std::size_t c = ClassOf(n);
  if (c >= kClassCount) {
    ::operator delete(p);
    return;
  }
  FramePool& pool = Pool();
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pool.heads[c];
  pool.heads[c] = b;
}

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {}
  if (Runtime::hasCurrent()) Runtime::current().log(std::string("routine ended by an error: ") + what);
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  Runtime& rt = Runtime::current();
  p.wakeAt = rt.preciseTime() + seconds;
  p.waitFrame = rt.frameCount();
  p.waitsFrame = false;
  p.waiting = true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitFrame = Runtime::current().frameCount();
  p.waitsFrame = true;
  p.waiting = true;
}

// --- scheduler ------------------------------------------------------------------------------

void RoutineScheduler::start(Routine::Handle h, Behaviour* owner) {
  h.promise().owner = owner;
  entries_.push_back(Entry{h, owner});
  resumeAt(entries_.size() - 1);
}

void RoutineScheduler::resumeAt(std::size_t i) {
  Routine::Handle h = entries_[i].handle;
  entries_[i].running = true;
  h.promise().waiting = false;
  ++depth_;
  h.resume();
  --depth_;
  // The entry vector may have grown while the routine ran: index again.
  Entry& e = entries_[i];
  e.running = false;
  if (e.stopRequested || h.done()) release(e);
}

void RoutineScheduler::release(Entry& e) {
  e.handle.destroy();
  e.handle = {};
  e.owner = nullptr;
}

void RoutineScheduler::stop(Entry& e) {
  // A running routine's frame is still on the stack: it goes when it next suspends.
  if (e.running) e.stopRequested = true;
  else release(e);
}

void RoutineScheduler::stopAll(Behaviour* owner) {
  for (auto& e : entries_)
    if (e.owner == owner && e.handle) stop(e);
}

void RoutineScheduler::clear() {
  for (auto& e : entries_)
    if (e.handle) stop(e);
  if (depth_ == 0) compact();
}

void RoutineScheduler::resumeDue(uint64_t frame, double time, bool timedWaitsRun) {
  // Routines started during this pass already ran their first step; they wait for the next.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running) continue;
    auto& p = e.handle.promise();
    if (!p.waiting) continue;
    bool due = p.waitsFrame ? p.waitFrame < frame : timedWaitsRun && time + 1e-7 >= p.wakeAt;
    if (due) resumeAt(i);
  }
  if (depth_ == 0) compact();
}

void RoutineScheduler::compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

int RoutineScheduler::live() const {
  int n = 0;
  for (auto& e : entries_)
    if (e.handle && !e.stopRequested) ++n;
  return n;
}

}  // namespace ld
