// The engine instance: the frame, time, scene changes, log, random source and game-thread queue.
#include "runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audio.h"
#include "hash.h"
#include "physics.h"
#include "presenter.h"
#include "render.h"
#include "routine_scheduler.h"
#include "settings.h"

namespace ld {

namespace {

constexpr float kMaxFrameTime = 1.0f / 3.0f;

// Runtimes nest in tests (one per harness); the most recent live one is current.
std::vector<Runtime*>& Stack() {
  static std::vector<Runtime*> s;
  return s;
}
// The top of the stack, kept apart: game code asks for it many times a frame (time, rays).
Runtime* gCurrent = nullptr;

}  // namespace

Runtime::Runtime(RuntimeOptions opts, SceneFactory factory, std::unique_ptr<Settings> settings,
                 std::unique_ptr<AudioBackend> audio)
    : opts_(opts),
      factory_(std::move(factory)),
      settings_(settings ? std::move(settings) : std::make_unique<Settings>()),
      audio_(audio ? std::move(audio) : std::make_unique<RecordingAudio>()),
      routines_(std::make_unique<RoutineScheduler>()) {
  previous_ = Stack().empty() ? nullptr : Stack().back();
  Stack().push_back(this);
  gCurrent = this;
  seedRandom(opts_.seed);
  // A busy step's contacts and a frame's calls fit without growing during play.
  contactScratch_.reserve(1024);
  calls_.reserve(64);
  queue_.reserve(64);
  queueSwap_.reserve(64);
  if (!settings_->loadMessage().empty()) warn(settings_->loadMessage());
  settings_->setReporter([this](const std::string& line) { warn(line); });
}

Runtime::~Runtime() {
  shutdown();
  auto& s = Stack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  gCurrent = s.empty() ? nullptr : s.back();
}

Runtime& Runtime::current() {
  if (!gCurrent) {
    // A programming error (engine services used with no runtime made): say so plainly.
    std::fprintf(stderr, "ld::Runtime::current() called with no runtime\n");
    std::abort();
  }
  return *gCurrent;
}
bool Runtime::hasCurrent() { return gCurrent != nullptr; }

bool Runtime::init(int buildIndex, std::string& error) { return swapScene(buildIndex, error); }

void Runtime::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  settings_->flush();
  dropScene();
}

void Runtime::dropScene() {
  if (!scene_) return;
  scene_->teardown();
  routines_->clear();
  calls_.clear();
  scene_.reset();
}

bool Runtime::swapScene(int buildIndex, std::string& error) {
  error.clear();
  std::unique_ptr<Scene> next;
  if (factory_) next = factory_(buildIndex, error);
  else error = "no scene factory";
  if (!next) {
    if (error.empty()) error = "scene " + std::to_string(buildIndex) + " could not be built";
    sceneError_ = error;
    log(error);
    return false;
  }
  sceneError_.clear();
  const bool replacing = scene_ != nullptr;
  dropScene();
  settings_->flush();  // after the old scene's last hooks, which may still store values
  // Only stored settings and the time scale carry over; everything timed starts again.
  time_ = 0;
  clock_ = 0;
  accumulator_ = 0;
  if (replacing) fixedDelta_ = kBaseFixedDeltaTime;
  scene_ = std::move(next);
  scene_->buildIndex = buildIndex;
  scene_->start();
  if (sceneStartedHook) sceneStartedHook(*scene_);
  return true;
}

// --- the frame ------------------------------------------------------------------------------

void Runtime::iterate(float realDeltaSeconds) {
  ++frame_;
  float real = opts_.headless ? opts_.fixedFrameTime : realDeltaSeconds;
  if (!(real > 0)) real = 0;  // also catches NaN
  unscaledDelta_ = std::min(real, kMaxFrameTime);
  deltaTime_ = unscaledDelta_ * timeScale_;
  clock_ += deltaTime_;
  time_ = static_cast<float>(clock_);
  realClock_ += unscaledDelta_;

  // 1. events and the game-thread queue
  if (presenter_) presenter_->pollEvents(*this);
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queueSwap_.swap(queue_);
  }
  for (auto& fn : queueSwap_)
    if (fn) fn();
  queueSwap_.clear();

  if (scene_) {
    runFirstFrameHooks();   // 2
    runPhysicsSteps();      // 3
    runFrameHooks();        // 4
    runRoutinesAndCalls();  // 5
    finishFrame();          // 6
  }
}

// Calls `fn` on every started, enabled behaviour of active objects, in creation order.
template <class Fn>
void Runtime::forEachRunning(const std::vector<ListedComponent>& hooks, Fn fn) {
  scene_->forEachListed(hooks, [&](Behaviour& b) {
    // Between hooks an object is live exactly when it is active in the hierarchy.
    if (b.started() && b.enabled() && !b.removed() && b.gameObject().live_) fn(b);
  });
}

void Runtime::runFirstFrameHooks() {
  // Every behaviour is started here, whether or not its class has a first-frame hook.
  std::vector<ListedComponent>& waiting = scene_->unstarted_;
  if (waiting.empty()) return;
  scene_->forEachListed(waiting, [](Behaviour& b) {
    if (!b.gameObject().live_ || b.started_ || !b.enabled() || b.removed()) return;
    b.started_ = true;
    b.onFirstFrame();
  });
  scene_->dropStarted();
}

void Runtime::runPhysicsSteps() {
  accumulator_ += deltaTime_;
  // A step length changed by a hook applies from the next step on.
  while (fixedDelta_ > 0 && accumulator_ + 1e-7f >= fixedDelta_ && scene_) {
    accumulator_ -= fixedDelta_;
    physicsStep();
  }
  if (accumulator_ < 0) accumulator_ = 0;
}

void Runtime::physicsStep() {
  inPhysicsStep_ = true;
  forEachRunning(scene_->physicsStepHooks_, [](Behaviour& b) { b.onPhysicsStep(); });
  PhysicsWorld& world = scene_->physics();
  world.preStep();
  world.step(fixedDelta_);
  world.postStep();
  deliverContacts();
  inPhysicsStep_ = false;
  ++physicsSteps_;
}

void Runtime::deliverContacts() {
  PhysicsWorld& world = scene_->physics();
  // Hooks may change the world (activate, deactivate): deliver from a copy.
  contactScratch_.clear();
  for (auto& c : world.contacts()) contactScratch_.push_back({c.a, c.b, c.trigger});
  world.clearContacts();
  for (auto& c : contactScratch_) {
    if (!c.a || !c.b || c.a->removed() || c.b->removed()) continue;
    GameObject& a = c.a->gameObject();
    GameObject& b = c.b->gameObject();
    // One that an earlier contact of this step deactivated takes no further part.
    if (!a.activeInHierarchy() || !b.activeInHierarchy()) continue;
    deliver(a, b, c.trigger);
    deliver(b, a, c.trigger);
  }
}

void Runtime::deliver(GameObject& self, GameObject& other, bool trigger) {
  for (std::size_t i = 0; i < self.components().size(); ++i) {
    auto* b = As<Behaviour>(self.components()[i].get());
    if (!b || b->removed() || !b->created() || !b->enabled()) continue;
    if (trigger) b->onTrigger(other);
    else b->onCollision(other);
  }
}

void Runtime::runFrameHooks() {
  forEachRunning(scene_->frameHooks_, [](Behaviour& b) { b.onFrame(); });
}

void Runtime::runRoutinesAndCalls() {
  routines_->resumeDue(frame_, clock_, deltaTime_ > 0);
  runScheduledCalls();
}

void Runtime::runScheduledCalls() {
  // Calls scheduled while running these wait at least for the next frame.
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!calls_[i].target || clock_ + 1e-7 < calls_[i].at) continue;
    Behaviour* target = calls_[i].target;
    calls_[i].target = nullptr;
    if (target->removed()) continue;  // taken off its object: no more calls
    HandlerInfo h;
    if (FindHandler(*target, calls_[i].name, h) && h.call) {
      h.call(target);
    } else {
      log("invoke: " + std::string(target->typeName()) + " has no handler \"" + calls_[i].name + "\"");
    }
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const ScheduledCall& c) { return !c.target; }),
               calls_.end());
}

void Runtime::advanceAnimations() {
  for (const Scene::Listed& l : scene_->animators_)
    if (l.c) static_cast<Animator*>(l.c)->advance(deltaTime_);
}

void Runtime::finishFrame() {
  advanceAnimations();
  scene_->advanceEffects(deltaTime_);
  if (presenter_) {
    presenter_->animate(*this, unscaledDelta_);
    presenter_->draw(*this);
  }
  settings_->maybeFlush(
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
  scene_->flushDestroyed();
  scene_->flushLists();

  int load = -1;
  bool fromDeferred = false;
  bool any = false;
  if (directPending_) {
    load = directScene_;
    any = true;  // a load at once replaces a deferred one still waiting
  } else if (deferredPending_ && frame_ > deferredRequestFrame_) {
    load = deferred_.buildIndex;
    fromDeferred = any = true;
  }
  if (!any) return;
  directPending_ = false;
  requestedScene_ = -1;
  deferredPending_ = false;
  std::string error;
  bool ok = swapScene(load, error);
  if (fromDeferred) deferred_.isDone = ok;
}

// --- scenes ---------------------------------------------------------------------------------

void Runtime::loadScene(int buildIndex) {
  directScene_ = buildIndex;
  directPending_ = true;
  requestedScene_ = buildIndex;
}

DeferredLoad& Runtime::loadSceneDeferred(int buildIndex) {
  deferred_.buildIndex = buildIndex;
  deferred_.isDone = false;
  deferredPending_ = true;
  deferredRequestFrame_ = frame_;
  requestedScene_ = buildIndex;
  return deferred_;
}

// --- services -------------------------------------------------------------------------------

void Runtime::setTimeScale(float s) {
  const float next = s < 0 ? 0 : s;
  if (next == 0 && timeScale_ != 0) settings_->flush();
  timeScale_ = next;
}

float Runtime::physicsAlpha() const {
  if (fixedDelta_ <= 0) return 0;
  return Clamp(accumulator_ / fixedDelta_, 0.0f, 1.0f);
}

void Runtime::log(std::string_view line) {
  // Hours of play must not grow the log without bound; the recent half is what anyone reads.
  log_.push(line);
  if (logEcho_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Runtime::warn(std::string_view line) {
  log(line);
  if (!logEcho_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Runtime::seedRandom(uint64_t seed) {
  uint64_t x = seed;
  rng_[0] = SplitMix(x);
  rng_[1] = SplitMix(x);
  if (rng_[0] == 0 && rng_[1] == 0) rng_[1] = 1;
}

uint64_t Runtime::randomNext() {
  // xorshift128+
  uint64_t s1 = rng_[0];
  const uint64_t s0 = rng_[1];
  rng_[0] = s0;
  s1 ^= s1 << 23;
  rng_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return rng_[1] + s0;
}

int Runtime::randomInt(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  uint64_t pick = static_cast<uint64_t>((static_cast<unsigned __int128>(randomNext()) * span) >> 64);
  return static_cast<int>(lo + static_cast<int64_t>(pick));
}

float Runtime::randomFloat(float lo, float hi) {
  // 24 random bits over 2^24 - 1 steps: both ends can come up.
  float u = static_cast<float>(randomNext() >> 40) / static_cast<float>((1u << 24) - 1);
  float v = lo + (hi - lo) * u;
  return std::min(std::max(v, std::min(lo, hi)), std::max(lo, hi));
}

void Runtime::postToGameThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(fn));
}

void Runtime::onFocusLost() {
  if (focusLostHook) focusLostHook();
  settings_->flush();
}

void Runtime::schedule(Behaviour* target, std::string_view name, float delaySeconds) {
  if (!target) return;
  calls_.push_back(ScheduledCall{target, std::string(name), clock_ + std::max(0.0f, delaySeconds)});
}

void Runtime::forget(Behaviour* b) {
  for (auto& c : calls_)
    if (c.target == b) c.target = nullptr;
  routines_->stopAll(b);
}

}  // namespace ld
