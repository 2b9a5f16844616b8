#pragma once
// The runtime's table of live routines. Engine-internal: game code starts and stops routines
// through Behaviour only.
#include <cstdint>
#include <vector>

#include "routine.h"

namespace ld {

/// Every suspended routine of the running scene, with its owner; driven by the Runtime.
struct RoutineScheduler {
  /// One suspended routine.
  struct Entry {
    Routine::Handle handle{};    ///< the coroutine (null once stopped)
    Behaviour* owner = nullptr;  ///< the behaviour that started it
    bool running = false;        ///< inside resume(): its frame must outlive the call
    bool stopRequested = false;  ///< stopped while running: destroyed when it suspends
  };

  /// Takes `h` (owned by `owner`) and runs its first step at once.
  void start(Routine::Handle h, Behaviour* owner);
  /// Stops every routine of `owner` (deferred for one that is running right now).
  void stopAll(Behaviour* owner);
  /// Destroys every routine (the scene ends).
  void clear();
  /// Resumes routines whose wait is over: one-frame waits begun before `frame`, timed waits
  /// due at `time` (only when `timedWaitsRun`, i.e. game time advanced this frame).
  void resumeDue(uint64_t frame, double time, bool timedWaitsRun);
  /// Number of live routines (tests).
  int live() const;

 private:
  void resumeAt(std::size_t i);
  static void release(Entry& e);
  static void stop(Entry& e);
  void compact();
  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace ld
