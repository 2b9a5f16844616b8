#pragma once
// The engine instance and the services game code reaches through small static facades.
//
// One frame (Runtime::iterate):
//   1. Events: window, app lifecycle, input; the game-thread queue is drained (ad events).
//   2. First-frame hooks of behaviours that became active since the last frame.
//   3. Physics steps while the accumulated scaled time covers a step: every physics-step hook,
//      then the physics engine's step (moves, forces), then the contacts of that step, each to
//      both objects' created, enabled behaviours (also those whose first frame is still to come).
//   4. Every-frame hooks, in creation order.
//   Hooks of steps 2 to 4 go to the started (2: not yet started), enabled behaviours of active
//   objects, in the creation order of their objects and then in the order they sit on them; a
//   switched-off behaviour gets no hooks at all, contacts included, until switched on again.
//   A hook that hands out or gives back objects changes what the rest of that step reaches.
//   5. Timed routines and scheduled calls that are due; routines waiting one frame resume.
//   6. Animations and effects advance; the frame is drawn (skipped headless); stored settings
//      are written when due (see Settings::maybeFlush); objects given to Scene::Destroy go; a requested scene
//      load takes effect (a deferred load one frame after the frame that asked for it).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "log_lines.h"
#include "math.h"
#include "scene.h"

namespace ld {

/// Game seconds one physics step covers at time scale 1; every scene starts with it.
inline constexpr float kBaseFixedDeltaTime = 0.02f;

class Settings;
class AudioBackend;
class Presenter;
struct RoutineScheduler;
class Collider2D;
struct ListedComponent;
/// A contact of the last physics step as the runtime delivers it.
struct PhysicsContactCopy {
  Collider2D* a;  ///< one collider of the pair
  Collider2D* b;  ///< the other
  bool trigger;   ///< whether either is a trigger
};

/// Steering and keys as the game reads them; filled by the window, the harness or a replay.
struct InputState {
  Vec2 stick{};            ///< keyboard, gamepad or harness steering, each axis -1..1
  bool backDown = false;   ///< the back key went down this frame
  bool pauseDown = false;  ///< the pause key went down this frame
};

/// Builds the scene of a build index; returns null and fills `error` when it cannot.
using SceneFactory = std::function<std::unique_ptr<Scene>(int buildIndex, std::string& error)>;

/// How a Runtime runs.
struct RuntimeOptions {
  /// No window and no audio device; every frame lasts fixedFrameTime.
  bool headless = true;
  float fixedFrameTime = 1.0f / 60.0f;  ///< headless frame time, in real seconds
  /// Seed of the run's random source.
  uint64_t seed = 1;
};

/// A scene change that waits one frame, polled once per frame. Loading itself is done at once
/// when it happens (scenes are small); the frame of grace lets the asker show a loading panel.
struct DeferredLoad {
  /// The scene to load.
  int buildIndex = -1;
  /// Set once the new scene has replaced the old one.
  bool isDone = false;
};

/// The engine: owns the active scene, time, input, settings, audio, log and random source.
class Runtime {
 public:
  /// A runtime with no scene yet; it becomes `current()` until it is destroyed.
  Runtime(RuntimeOptions opts, SceneFactory factory, std::unique_ptr<Settings> settings,
          std::unique_ptr<AudioBackend> audio);
  /// Shuts down (settings written, scene ended); the runtime made before becomes current again.
  ~Runtime();
  Runtime(const Runtime&) = delete;

  /// The runtime that game code talks to (the one most recently made and not yet destroyed).
  static Runtime& current();
  /// Whether any runtime exists (game code may run outside one in tests).
  static bool hasCurrent();

  /// Loads the scene of `buildIndex` at once and starts it; false (with `error`) when refused.
  bool init(int buildIndex, std::string& error);
  /// Runs one frame with the given real time elapsed (headless: the fixed frame time).
  void iterate(float realDeltaSeconds);
  /// Runs one headless frame of the fixed frame time.
  void step() { iterate(opts_.fixedFrameTime); }
  /// Writes stored settings and ends the scene.
  void shutdown();

  /// Attaches the window (drawing and events); null for headless runs.
  void setPresenter(Presenter* p) { presenter_ = p; }
  /// The attached window, or null.
  Presenter* presenter() const { return presenter_; }

  /// The active scene; only after a successful init (see hasScene).
  Scene& scene() { return *scene_; }
  /// Whether a scene is loaded.
  bool hasScene() const { return scene_ != nullptr; }
  /// This frame's steering and keys; the window, harness or replay writes them.
  InputState& input() { return input_; }
  /// The stored settings.
  Settings& settings() { return *settings_; }
  /// Where the channels sound.
  AudioBackend& audio() { return *audio_; }
  /// The options the runtime was made with.
  const RuntimeOptions& options() const { return opts_; }

  // --- time ---
  /// Game seconds of this frame; inside physics-step hooks, the physics step length.
  float deltaTime() const { return inPhysicsStep_ ? fixedDelta_ : deltaTime_; }
  /// Real seconds of this frame (clamped, not scaled).
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float time() const { return time_; }  ///< game time since the scene started
  /// The same game time at full precision (timed waits compare against it).
  double preciseTime() const { return clock_; }
  /// Real seconds run since the runtime began (clamped frame times summed).
  double realTime() const { return realClock_; }
  /// Game seconds one physics step covers.
  float fixedDeltaTime() const { return fixedDelta_; }
  /// Sets the physics step length; back to kBaseFixedDeltaTime at every scene change.
  void setFixedDeltaTime(float s) { fixedDelta_ = s; }
  /// The global time scale (0 freezes physics and timed waits).
  float timeScale() const { return timeScale_; }
  /// Sets the global time scale (negative counts as 0); it carries over scene changes. Freezing
  /// (a pause) writes the stored settings.
  void setTimeScale(float s);
  /// Sets the time scale and scales the physics step with it from kBaseFixedDeltaTime, so that
  /// slow motion takes as many steps per game second as normal time.
  void setTimeScaleWithStep(float s) {
    setTimeScale(s);
    setFixedDeltaTime(kBaseFixedDeltaTime * timeScale());
  }
  /// Fraction (0..1) of a physics step that the accumulator holds: for drawing between steps.
  float physicsAlpha() const;
  /// Frames run since the runtime began.
  uint64_t frameCount() const { return frame_; }
  /// Physics steps run since the runtime began.
  uint64_t physicsStepCount() const { return physicsSteps_; }

  // --- scenes ---
  /// Requests that `buildIndex` replace the active scene at the end of this frame.
  void loadScene(int buildIndex);
  /// Requests that `buildIndex` replace the active scene at the end of the frame after this one
  /// (the whole load happens then, on the game thread); poll the answer's isDone.
  DeferredLoad& loadSceneDeferred(int buildIndex);
  /// The scene load requested this frame or pending, or -1.
  int requestedScene() const { return requestedScene_; }
  /// The error of the last refused scene load ("" when none).
  const std::string& sceneError() const { return sceneError_; }

  // --- log and random ---
  /// Appends a line to the debug log.
  void log(std::string_view line);
  /// Appends a line the player must hear about (a save that failed, a missing font) to the log
  /// and to stderr, with or without the echo.
  void warn(std::string_view line);
  /// Every debug log line so far (tests read them).
  const LogLines& logLines() const { return log_; }
  /// Lines written since the runtime was made, including those dropped from the front of
  /// logLines() (a long session keeps only its most recent lines).
  std::size_t logLinesWritten() const { return log_.dropped() + log_.size(); }
  /// How many lines logLines() keeps at most before it drops its older half.
  static constexpr std::size_t kLogKeep = 100000;
  /// The text logLines() keeps at most, reserved up front (the older half goes when it is full).
  static constexpr std::size_t kLogKeepBytes = std::size_t(1) << 20;
  /// Echo log lines to stderr as they are written.
  void setLogEcho(bool on) { logEcho_ = on; }
  int randomInt(int lo, int hi);          ///< [lo, hi); lo when hi <= lo
  float randomFloat(float lo, float hi);  ///< [lo, hi]
  /// The next raw 64 random bits of the run's source.
  uint64_t randomNext();
  /// Restarts the random source from `seed`.
  void seedRandom(uint64_t seed);

  // --- application ---
  /// Asks the loop to end after this frame.
  void requestQuit() { quitRequested_ = true; }
  /// Whether quitting was asked for.
  bool quitRequested() const { return quitRequested_; }
  /// Queues work for the game thread from any thread; run at the start of the next frame.
  void postToGameThread(std::function<void()> fn);
  /// Called by the app when the window loses focus or the app goes to the background.
  void onFocusLost();
  /// The frame rate the window loop aims at (set by the game at start-up; default 60).
  int targetFrameRate() const { return targetFps_; }
  /// Sets the frame rate the window loop aims at.
  void setTargetFrameRate(int fps) { targetFps_ = fps; }
  /// Vertical sync count: 0 off (the game sets it off).
  int vSyncCount() const { return vsync_; }
  /// Sets the vertical sync count.
  void setVSyncCount(int n) { vsync_ = n; }

  // --- engine internals used by behaviours and the scene ---
  /// The live routines of the scene (Behaviour starts and stops them).
  RoutineScheduler& routines() { return *routines_; }
  /// A call by name, due at game time `at`; a null target is spent.
  struct ScheduledCall {
    Behaviour* target;  ///< the behaviour called (null: spent)
    std::string name;   ///< the handler's name
    double at;          ///< game time it is due
  };
  /// Calls `target`'s handler `name` after `delaySeconds` of game time.
  void schedule(Behaviour* target, std::string_view name, float delaySeconds);
  /// Drops scheduled calls and routines that target a destroyed behaviour.
  void forget(Behaviour* b);

  /// Hooks run when the app loses focus (the game installs its pause here).
  std::function<void()> focusLostHook;
  /// Hooks run right after a new scene has started (tests and tools observe scene changes).
  std::function<void(Scene&)> sceneStartedHook;

 private:
  template <class Fn>
  void forEachRunning(const std::vector<ListedComponent>& hooks, Fn fn);
  void runFirstFrameHooks();
  void runPhysicsSteps();
  void runFrameHooks();
  void runRoutinesAndCalls();
  void runScheduledCalls();
  void physicsStep();
  void deliverContacts();
  void deliver(GameObject& self, GameObject& other, bool trigger);
  void advanceAnimations();
  void dropScene();
  void finishFrame();
  bool swapScene(int buildIndex, std::string& error);

  RuntimeOptions opts_;
  SceneFactory factory_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<Scene> scene_;
  Presenter* presenter_ = nullptr;
  InputState input_;
  float deltaTime_ = 0, unscaledDelta_ = 0, time_ = 0, accumulator_ = 0;
  float fixedDelta_ = kBaseFixedDeltaTime, timeScale_ = 1;
  uint64_t frame_ = 0, physicsSteps_ = 0;
  int requestedScene_ = -1;
  DeferredLoad deferred_;
  bool deferredPending_ = false;
  std::string sceneError_;
  LogLines log_{kLogKeep, kLogKeepBytes};
  bool logEcho_ = false;
  uint64_t rng_[2] = {1, 2};
  bool quitRequested_ = false;
  std::vector<ScheduledCall> calls_;
  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_, queueSwap_;
  Runtime* previous_ = nullptr;
  double clock_ = 0, realClock_ = 0;
  uint64_t deferredRequestFrame_ = 0;
  int directScene_ = -1;
  bool directPending_ = false;
  bool shutDown_ = false;
  bool inPhysicsStep_ = false;
  std::vector<PhysicsContactCopy> contactScratch_;
  int targetFps_ = 60;
  int vsync_ = 0;
};

/// Game time, the physics step length and the global time scale.
namespace Time {
/// Game seconds of this frame (the step length inside physics-step hooks).
inline float deltaTime() { return Runtime::current().deltaTime(); }
/// Game seconds since the scene started.
inline float time() { return Runtime::current().time(); }
/// Game seconds one physics step covers.
inline float fixedDeltaTime() { return Runtime::current().fixedDeltaTime(); }
/// Sets the physics step length.
inline void setFixedDeltaTime(float s) { Runtime::current().setFixedDeltaTime(s); }
/// The global time scale.
inline float timeScale() { return Runtime::current().timeScale(); }
/// Sets the global time scale (0 freezes).
inline void setTimeScale(float s) { Runtime::current().setTimeScale(s); }
/// Sets the time scale with the physics step scaled to it (see Runtime::setTimeScaleWithStep).
inline void setTimeScaleWithStep(float s) { Runtime::current().setTimeScaleWithStep(s); }
}  // namespace Time

/// Scene changes by build index (0 menu, 1 play).
namespace Scenes {
/// The active scene's build index.
inline int activeIndex() { return Runtime::current().scene().buildIndex; }
/// Replaces the scene at the end of this frame.
inline void load(int buildIndex) { Runtime::current().loadScene(buildIndex); }
/// Replaces the scene at the end of the next frame; poll the answer once per frame.
inline DeferredLoad& loadDeferred(int buildIndex) { return Runtime::current().loadSceneDeferred(buildIndex); }
/// The active scene.
inline Scene& active() { return Runtime::current().scene(); }
}  // namespace Scenes

/// The debug log.
namespace Log {
/// Appends a line to the debug log.
inline void write(std::string_view line) { Runtime::current().log(line); }
}  // namespace Log

/// The run's seedable random source.
namespace Rand {
/// A whole number in [lo, hi).
inline int range(int lo, int hi) { return Runtime::current().randomInt(lo, hi); }
/// A number in [lo, hi].
inline float range(float lo, float hi) { return Runtime::current().randomFloat(lo, hi); }
}  // namespace Rand

/// Keys that game code reads directly.
namespace Input {
/// Whether the back key (Escape, gamepad B, Android back) went down this frame.
inline bool backKeyDown() { return Runtime::current().input().backDown; }
}  // namespace Input

/// Application settings that outlive scenes.
namespace App {
/// Sets the frame rate the window loop aims at.
inline void setTargetFrameRate(int fps) { Runtime::current().setTargetFrameRate(fps); }
/// Sets the vertical sync count (0 off).
inline void setVSyncCount(int n) { Runtime::current().setVSyncCount(n); }
/// Ends the application after this frame.
inline void quit() { Runtime::current().requestQuit(); }
}  // namespace App

/// Scene-wide lookups and copies on the active scene.
inline GameObject* findWithTag(std::string_view tag) { return Scenes::active().findWithTag(tag); }
/// The first active component of type T in the active scene, or null.
template <class T>
T* findObjectOfType() {
  return Scenes::active().findObjectOfType<T>();
}
/// A copy of `original` (with children and field values) at `position`, in the active scene.
inline GameObject* instantiate(GameObject* original, Vec3 position, float rotation = 0) {
  return Scenes::active().instantiate(original, position, rotation);
}

}  // namespace ld
