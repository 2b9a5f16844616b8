// The clip worker's thread and queue.
#include "platform/sdl/clip_worker.h"

#include <algorithm>

#include "platform/sdl/synthesis.h"

namespace ld::sdl {

ClipWorker::ClipWorker(Done done) : done_(std::move(done)) {}

ClipPcm ClipWorker::make(const ClipKey& key) {
  // Needs no lock: where there are threads, only run() on the worker calls this.
  ClipPcm& base = made_[key.first];
  if (!base) base = std::make_shared<std::vector<int16_t>>(SynthesizeClip(key.first, 2));
  // At pitch 1 the caller shares the very buffer kept in made_, so changing its samples would
  // alter every variant made later.
  if (key.second == 1.0f) return base;
  return std::make_shared<std::vector<int16_t>>(Repitch(*base, 2, key.second));
}

#ifdef __EMSCRIPTEN__

ClipWorker::~ClipWorker() = default;

ClipPcm ClipWorker::ask(const ClipKey& key, bool) { return make(key); }

void ClipWorker::prepare(const std::vector<std::string>&) {}

void ClipWorker::stop() {}

void ClipWorker::run() {}

#else

ClipWorker::~ClipWorker() { stop(); }

void ClipWorker::stop() {
  {
    // Though stop_ is atomic, setting it outside the lock could fall between the worker's check
    // and its sleep: the wake-up would be lost and join() would hang.
    std::lock_guard lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

ClipPcm ClipWorker::ask(const ClipKey& key, bool urgent) {
  {
    std::lock_guard lock(m_);
    if (stop_) return nullptr;
    if (!asked_.insert(key).second) {
      // Already made or being made, or waiting: an urgent ask only moves a waiting one ahead.
      auto it = std::find(queue_.begin(), queue_.end(), key);
      if (!urgent || it == queue_.end()) return nullptr;
      queue_.erase(it);
    }
    if (urgent) queue_.push_front(key);
    else queue_.push_back(key);
    // Started after the push and under the same lock as the stop_ check, so no thread can appear
    // once stop() has set the flag.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  cv_.notify_one();
  return nullptr;
}

void ClipWorker::prepare(const std::vector<std::string>& names) {
  for (const std::string& name : names) ask({name, 1.0f}, false);
}

void ClipWorker::run() {
  AbandonWhen(&stop_);
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    ClipKey key = queue_.front();
    queue_.pop_front();
    // Unlocked while making, so ask() does not hold up its caller through a long synthesis.
    lock.unlock();
    ClipPcm pcm = make(key);
    if (stop_) break;  // cut short: nobody may hear it
    done_(key, std::move(pcm));
    lock.lock();
  }
  AbandonWhen(nullptr);
}

#endif

}  // namespace ld::sdl
