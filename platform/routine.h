#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. A routine runs at once up to its first
// wait, then resumes in the frame's routine phase once its wait is over. Waits count game time
// (scaled by the global time scale), so a frozen game holds every routine where it is.
#include <cstddef>
#include <cstdint>
#include "platform/coroutine.h"

namespace ld {

class Behaviour;

/// The return type of a timed routine: `ld::Routine loop() { ...; co_await ld::WaitSeconds(1); }`.
class Routine {
 public:
  /// The coroutine's own state, read by the scheduler.
  struct promise_type {
    /// The behaviour whose deactivation stops the routine.
    Behaviour* owner = nullptr;
    double wakeAt = 0;        ///< game time at which a timed wait ends
    uint64_t waitFrame = 0;   ///< frame in which the current wait began
    bool waitsFrame = false;  ///< waiting for the next frame's routine phase
    bool waiting = false;     ///< suspended on a wait
    /// Coroutine protocol: routines start suspended; the scheduler runs the first step.
    Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
    /// Routines start suspended.
    co::suspend_always initial_suspend() noexcept { return {}; }
    /// A finished routine stays until the scheduler frees it.
    co::suspend_always final_suspend() noexcept { return {}; }
    /// Nothing to return.
    void return_void() {}
    /// A routine that throws is logged and ended; the game goes on.
    void unhandled_exception();
    /// Routine frames come from a recycling pool, so starting one allocates nothing in steady state.
    static void* operator new(std::size_t n);
    /// Gives the frame back to the pool.
    static void operator delete(void* p, std::size_t n) noexcept;
  };
  /// The coroutine handle the scheduler keeps.
  using Handle = co::coroutine_handle<promise_type>;

  /// An empty routine (owns nothing).
  Routine() = default;
  /// Owns `h`.
  explicit Routine(Handle h) : h_(h) {}
  /// Takes over `o`'s coroutine.
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  /// Takes over `o`'s coroutine, destroying an unscheduled one of its own.
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  /// Destroys a coroutine that was never handed to the scheduler.
  ~Routine();
  /// Gives up ownership of the coroutine (the scheduler takes it).
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_{};
};

/// Awaitable: waits `seconds` of game time. `co_await WaitSeconds(0.4f);`
struct WaitSeconds {
  /// Game seconds to wait.
  float seconds;
  /// A wait of `s` game seconds.
  constexpr explicit WaitSeconds(float s) : seconds(s) {}
  /// Always suspends.
  bool await_ready() const noexcept { return false; }
  /// Makes `h` wait `seconds`.
  void await_suspend(Routine::Handle h) const noexcept;
  /// Nothing to hand back.
  void await_resume() const noexcept {}
};

/// Awaitable: waits until the next frame's routine phase. `co_await NextFrame();`
struct NextFrame {
  /// Always suspends.
  bool await_ready() const noexcept { return false; }
  /// Makes `h` wait for the next frame.
  void await_suspend(Routine::Handle h) const noexcept;
  /// Nothing to hand back.
  void await_resume() const noexcept {}
};

}  // namespace ld
