#pragma once
// Clips made away from the game thread: the menu's music takes longer to synthesise than the
// whole window takes to open, so nobody waits for it; a clip asked for plays once it is made.
// The browser build has no threads: there a clip is made at once, when it is asked for.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ld::sdl {

/// A clip as the mixer keeps it: its name and its pitch (kept to two decimals).
using ClipKey = std::pair<std::string, float>;
/// A made clip's interleaved 16-bit stereo samples, shared by its pitch variants' maker.
using ClipPcm = std::shared_ptr<std::vector<int16_t>>;

/// Makes clips in the order asked, the urgent ones first, each once.
class ClipWorker {
 public:
  /// Called with each clip made on the worker's thread (never from inside ask()).
  using Done = std::function<void(const ClipKey&, ClipPcm)>;
  /// A worker that hands what it makes to `done`; its thread starts with the first request.
  explicit ClipWorker(Done done);
  /// Calls stop().
  ~ClipWorker();
  ClipWorker(const ClipWorker&) = delete;
  ClipWorker& operator=(const ClipWorker&) = delete;

  /// Asks for `key`, ahead of everything queued when `urgent`. Returns the samples when they
  /// were made at once (the browser), else null: `done` gets them later. A key asked again is
  /// made once (an urgent ask moves it ahead).
  ClipPcm ask(const ClipKey& key, bool urgent);
  /// Queues the clips `names` at their own pitch behind everything asked for, so that they are
  /// ready before the game needs them; does nothing where there are no threads.
  void prepare(const std::vector<std::string>& names);
  /// Gives up the clip being made (within a few thousand samples) and waits for the thread:
  /// `done` is not called after it returns. Asks after it are ignored.
  void stop();

 private:
  ClipPcm make(const ClipKey& key);
  void run();
  Done done_;
  std::map<std::string, ClipPcm> made_;  // each name at its own pitch, for its variants
#ifndef __EMSCRIPTEN__
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<ClipKey> queue_;
  std::set<ClipKey> asked_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
#endif
};

}  // namespace ld::sdl
