// The simulated ad network behind the ad SDK interface. Loads and shows are answered after a
// delay counted in frame time (so headless runs repeat exactly); due events are raised on the
// network's own thread (at once in the threadless browser build), which hands them to the game
// thread's queue. Ad state changes and handlers run only on the game thread, when the queue is
// drained.
#include "platform/ads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace ld::ads {

namespace detail {

enum class Kind { Banner, Interstitial, Rewarded };

/// The part of an ad that events and the overlay refer to; it outlives its handle while shown.
struct AdCore {
  Kind kind;
  std::string unitId;
  bool loaded = false;
  InterstitialAd* interstitial = nullptr;  // the handle, null once it is gone
  RewardedAd* rewarded = nullptr;

  AdCore(Kind k, std::string id) : kind(k), unitId(std::move(id)) {}
  static std::shared_ptr<AdCore> make(Kind k, std::string id) {
    return std::make_shared<AdCore>(k, std::move(id));
  }
};

}  // namespace detail

namespace {

using detail::AdCore;
using detail::Kind;

enum class Event { Loaded, FailedToLoad, Opening, FailedToShow, Rewarded, Closed };

struct Job {
  std::weak_ptr<AdCore> core;
  Event event;
  std::string message;
  double due = 0;
};

constexpr float kInterstitialSeconds = 3;
constexpr float kRewardedSeconds = 5;
constexpr const char* kPanelTitle = "ADVERTISEMENT";
constexpr double kRewardAmount = 1;
constexpr const char* kRewardType = "reward";
// Events in flight at once that travel without a heap allocation; more still travel, allocating.
constexpr int kJobSlots = 64;

#ifdef __EMSCRIPTEN__
/// The browser build has no threads: the raises happen at once, in the same order, and reach
/// the game through the same queue as on the desktop. Their delays are timers on the frame clock.
class NetworkThread {
 public:
  void start() {}
  void raise(std::vector<std::function<void()>>& batch) {
    for (auto& fn : batch) fn();
    batch.clear();
  }
};
#else
constexpr std::size_t kBatchRoom = kJobSlots;

/// Runs the network's thread: it takes batches of raises and performs them.
class NetworkThread {
 public:
  ~NetworkThread() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  /// Raises every job of `batch` on the network thread and waits until all are handed over.
  /// Starts the thread if it is not running yet (the first raise would, later than need be).
  void start() {
    std::lock_guard lock(m_);
    startLocked();
  }
  void raise(std::vector<std::function<void()>>& batch) {
    if (batch.empty()) return;
    std::unique_lock lock(m_);
    startLocked();
    work_.swap(batch);
    ++submitted_;
    cv_.notify_all();
    doneCv_.wait(lock, [this] { return done_ == submitted_; });
    batch.clear();
  }

 private:
  void startLocked() {
    if (thread_.joinable()) return;
    work_.reserve(kBatchRoom);
    thread_ = std::thread([this] { run(); });
  }
  void run() {
    std::unique_lock lock(m_);
    std::vector<std::function<void()>> mine;
    mine.reserve(kBatchRoom);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || done_ != submitted_; });
      if (stop_) return;
      mine.swap(work_);
      lock.unlock();
      for (auto& fn : mine) fn();
      mine.clear();
      lock.lock();
      done_ = submitted_;
      doneCv_.notify_all();
    }
  }
  std::mutex m_;
  std::condition_variable cv_, doneCv_;
  std::vector<std::function<void()>> work_;
  unsigned long submitted_ = 0, done_ = 0;
  bool stop_ = false;
  std::thread thread_;
};
#endif

std::vector<int> AllSlots() {
  std::vector<int> all;
  all.reserve(kJobSlots);
  for (int i = kJobSlots - 1; i >= 0; --i) all.push_back(i);
  return all;
}

/// Everything the simulated network knows; touched on the game thread only.
struct Network {
  std::string mode = "fill";
  bool immediate = false;
  std::string failNextShow;
  int initCount = 0;
  std::string appId;
  double clock = 0;
  const Runtime* lastRuntime = nullptr;
  uint64_t lastFrame = 0;
  std::vector<Job> pending;
  std::vector<Job> due;
  std::vector<std::function<void()>> batch;
  // Events on their way to the game thread, by slot: the raise and the game's queue carry just
  // the slot number, small enough for the callable to hold without a heap allocation. Slots are
  // taken and given back on the game thread only, and survive Reset (an event may be queued).
  Job slots[kJobSlots];
  std::vector<int> freeSlots = AllSlots();
  std::shared_ptr<AdCore> showing;
  float secondsLeft = 0;
  bool rewardGranted = false;
  const BannerView* banner = nullptr;
  NetworkThread thread;  // last: joined before the rest goes
};

Network& Net() {
  static Network net;
  return net;
}

// The events both kinds of full-screen ad raise; false for the events only a rewarded ad has.
template <class Ad>
bool DeliverShared(Ad& ad, const Job& job) {
  switch (job.event) {
    case Event::Loaded:
      if (ad.OnAdLoaded) ad.OnAdLoaded();
      return true;
    case Event::FailedToLoad:
      if (ad.OnAdFailedToLoad) ad.OnAdFailedToLoad(job.message);
      return true;
    case Event::Opening:
      if (ad.OnAdOpening) ad.OnAdOpening();
      return true;
    case Event::Closed:
      if (ad.OnAdClosed) ad.OnAdClosed();
      return true;
    default:
      return false;
  }
}

void Deliver(const Job& job) {
  std::shared_ptr<AdCore> core = job.core.lock();
  if (!core) return;
  if (job.event == Event::Loaded) core->loaded = true;
  if (job.event == Event::FailedToLoad) core->loaded = false;
  if (InterstitialAd* ad = core->interstitial) {
    DeliverShared(*ad, job);
  } else if (RewardedAd* ad = core->rewarded) {
    if (DeliverShared(*ad, job)) return;
    if (job.event == Event::FailedToShow && ad->OnAdFailedToShow) ad->OnAdFailedToShow(job.message);
    if (job.event == Event::Rewarded && ad->OnUserEarnedReward)
      ad->OnUserEarnedReward(Reward{kRewardAmount, kRewardType});
  }
}

void DeliverSlot(int slot) {
  Network& net = Net();
  const Job job = std::move(net.slots[slot]);
  net.slots[slot] = Job{};
  net.freeSlots.push_back(slot);
  Deliver(job);
}

void PostToGame(Runtime& rt, Job job) {
  rt.postToGameThread([job = std::move(job)] { Deliver(job); });
}

// Called on the game thread: the event waits in a slot, or travels whole when none is free.
std::function<void()> Carrier(Runtime& rt, Job job) {
  Network& net = Net();
  Runtime* target = &rt;
  if (net.freeSlots.empty())
    return [target, job = std::move(job)]() mutable { PostToGame(*target, std::move(job)); };
  const int slot = net.freeSlots.back();
  net.freeSlots.pop_back();
  net.slots[slot] = std::move(job);
  return [target, slot] { target->postToGameThread([slot] { DeliverSlot(slot); }); };
}

void Raise(const std::shared_ptr<AdCore>& core, Event event, double delay, std::string message = {}) {
  Network& net = Net();
  Job job{core, event, std::move(message), net.clock + delay};
  if (net.immediate && Runtime::hasCurrent()) {
    Carrier(Runtime::current(), std::move(job))();
    return;
  }
  net.pending.push_back(std::move(job));
}

/// Answers a load request by the network mode.
void AnswerLoad(const std::shared_ptr<AdCore>& core) {
  const std::string& mode = Net().mode;
  if (mode == "fill") Raise(core, Event::Loaded, 0.5);
  else if (mode == "slow") Raise(core, Event::Loaded, 4.0);
  else if (mode == "nofill") Raise(core, Event::FailedToLoad, 0.5, "No fill");
  else Raise(core, Event::FailedToLoad, 0.1, "Network error: offline");
}

bool StartShowing(const std::shared_ptr<AdCore>& core, float seconds) {
  Network& net = Net();
  if (net.showing) return false;
  core->loaded = false;  // a shown ad is used up
  net.showing = core;
  net.secondsLeft = seconds;
  net.rewardGranted = false;
  Raise(core, Event::Opening, 0);
  return true;
}

}  // namespace

void Initialize(const std::string& appId) {
  Network& net = Net();
  ++net.initCount;
  net.appId = appId;
  net.thread.start();  // now, not amid play when the first answer is due
}

int InitializeCount() { return Net().initCount; }
std::string InitializedAppId() { return Net().appId; }

// --- banner ---

BannerView::BannerView(std::string unitId, AdSize, AdPosition position)
    : unitId_(std::move(unitId)), position_(position), core_(AdCore::make(Kind::Banner, unitId_)) {}

BannerView::~BannerView() {
  if (Net().banner == this) Net().banner = nullptr;
}

void BannerView::loadAd(const AdRequest&) { AnswerLoad(core_); }

void BannerView::Show() {
  visible_ = true;
  Net().banner = this;
}

void BannerView::Hide() {
  visible_ = false;
  if (Net().banner == this) Net().banner = nullptr;
}

bool BannerView::loaded() const { return core_->loaded; }

// --- interstitial ---

InterstitialAd::InterstitialAd(std::string unitId)
    : core_(AdCore::make(Kind::Interstitial, std::move(unitId))) {
  core_->interstitial = this;
}

InterstitialAd::~InterstitialAd() { core_->interstitial = nullptr; }

void InterstitialAd::loadAd(const AdRequest&) { AnswerLoad(core_); }

bool InterstitialAd::isLoaded() const { return core_->loaded; }

void InterstitialAd::Show() {
  if (core_->loaded) StartShowing(core_, kInterstitialSeconds);
}

void InterstitialAd::clearHandlers() {
  OnAdLoaded = nullptr;
  OnAdFailedToLoad = nullptr;
  OnAdOpening = nullptr;
  OnAdClosed = nullptr;
  OnAdLeavingApplication = nullptr;
}

// --- rewarded ---

RewardedAd::RewardedAd(std::string unitId) : core_(AdCore::make(Kind::Rewarded, std::move(unitId))) {
  core_->rewarded = this;
}

RewardedAd::~RewardedAd() { core_->rewarded = nullptr; }

void RewardedAd::loadAd(const AdRequest&) { AnswerLoad(core_); }

bool RewardedAd::isLoaded() const { return core_->loaded; }

void RewardedAd::Show() {
  Network& net = Net();
  if (!net.failNextShow.empty()) {
    core_->loaded = false;
    Raise(core_, Event::FailedToShow, 0, std::exchange(net.failNextShow, {}));
    return;
  }
  if (!core_->loaded) {
    Raise(core_, Event::FailedToShow, 0, "The ad is not ready");
    return;
  }
  if (!StartShowing(core_, kRewardedSeconds)) Raise(core_, Event::FailedToShow, 0, "Another ad is showing");
}

void RewardedAd::clearHandlers() {
  OnAdLoaded = nullptr;
  OnAdFailedToLoad = nullptr;
  OnAdOpening = nullptr;
  OnAdFailedToShow = nullptr;
  OnUserEarnedReward = nullptr;
  OnAdClosed = nullptr;
}

// --- the network ---

bool SetNetworkMode(const std::string& mode) {
  if (mode != "fill" && mode != "nofill" && mode != "offline" && mode != "slow") return false;
  Net().mode = mode;
  return true;
}

std::string NetworkMode() { return Net().mode; }
void SetImmediateDelivery(bool on) { Net().immediate = on; }
void FailNextShow(const std::string& message) { Net().failNextShow = message; }

void Tick() {
  if (!Runtime::hasCurrent()) return;
  Runtime& rt = Runtime::current();
  Network& net = Net();
  if (net.lastRuntime == &rt && net.lastFrame == rt.frameCount()) return;
  net.lastRuntime = &rt;
  net.lastFrame = rt.frameCount();
  const float dt = rt.unscaledDeltaTime();
  net.clock += dt;

  if (net.showing) {
    net.secondsLeft = std::max(0.0f, net.secondsLeft - dt);
    if (net.showing->kind == Kind::Rewarded && net.secondsLeft <= 0 && !net.rewardGranted) {
      net.rewardGranted = true;
      Raise(net.showing, Event::Rewarded, 0);
    }
  }

  // Due jobs keep their order; later ones wait.
  net.due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < net.pending.size(); ++i) {
    if (net.pending[i].due <= net.clock) net.due.push_back(std::move(net.pending[i]));
    else if (kept++ != i) net.pending[kept - 1] = std::move(net.pending[i]);  // never onto itself
  }
  net.pending.resize(kept);
  if (net.due.empty()) return;
  for (Job& job : net.due) net.batch.push_back(Carrier(rt, std::move(job)));
  net.due.clear();
  net.thread.raise(net.batch);
}

void Reset() {
  Network& net = Net();
  net.mode = "fill";
  net.immediate = false;
  net.failNextShow.clear();
  net.initCount = 0;
  net.appId.clear();
  net.clock = 0;
  net.lastRuntime = nullptr;
  net.lastFrame = 0;
  net.pending.clear();
  net.showing.reset();
  net.secondsLeft = 0;
  net.rewardGranted = false;
  net.banner = nullptr;
}

// --- the overlay ---

namespace Overlay {

bool active() { return Net().showing != nullptr; }

std::string title() { return active() ? kPanelTitle : ""; }

std::string kind() {
  if (!active()) return "";
  return Net().showing->kind == Kind::Rewarded ? "rewarded" : "interstitial";
}

float secondsLeft() { return active() ? Net().secondsLeft : 0; }

bool closeAvailable() {
  if (!active()) return false;
  return Net().showing->kind == Kind::Rewarded || Net().secondsLeft <= 0;
}

void close() {
  if (!closeAvailable()) return;
  Network& net = Net();
  Raise(net.showing, Event::Closed, 0);
  net.showing.reset();
}

const BannerView* banner() { return Net().banner; }

}  // namespace Overlay

}  // namespace ld::ads
