#pragma once
// A runtime over a scene built in the test, and a behaviour that writes down its call moments.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace ld::test {

/// The moments written by every Recorder, as "id:moment".
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// Writes each call moment it receives; routines and handlers on demand.
class Recorder : public Behaviour {
  LD_COMPONENT(Recorder)
 public:
  std::string id = "r";
  bool loopEveryFrame = false;  ///< start a routine in the first frame that ticks every frame
  float tickSeconds = 0;        ///< start a routine in the first frame that ticks every N s
  GameObject* deactivateOnContact = nullptr;
  int ticks = 0;

  void describe(FieldList& f) override {
    f.add("id", id);
    f.handler<&Recorder::ping>("ping");
    f.handler<&Recorder::setFlag>("setFlag");
  }
  void ping() { note("ping"); }
  void setFlag(bool on) { note(on ? "flag-on" : "flag-off"); }

  void onCreate() override { note("create"); }
  void onFirstFrame() override {
    note("first");
    if (loopEveryFrame) startCoroutine(everyFrame());
    if (tickSeconds > 0) startCoroutine(everyFewSeconds());
  }
  void onActivate() override { note("activate"); }
  void onDeactivate() override { note("deactivate"); }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("physics"); }
  void onTrigger(GameObject& other) override {
    note("trigger:" + other.name);
    if (deactivateOnContact) deactivateOnContact->setActive(false);
  }
  void onCollision(GameObject& other) override { note("collision:" + other.name); }
  void onDestroy() override { note("destroy"); }

  Routine everyFrame() {
    for (;;) {
      note("routine");
      co_await NextFrame();
    }
  }
  Routine everyFewSeconds() {
    for (;;) {
      ++ticks;
      note("tick");
      co_await WaitSeconds(tickSeconds);
    }
  }

 private:
  void note(const std::string& moment) { Events().push_back(id + ":" + moment); }
};

/// A headless runtime whose every scene is built by `build` (build index passed along).
struct Engine {
  using Builder = std::function<void(Scene&, int buildIndex)>;
  explicit Engine(Builder b, RuntimeOptions opts = {}, std::unique_ptr<Settings> settings = nullptr)
      : build(std::move(b)) {
    Events().clear();
    rt = std::make_unique<Runtime>(
        opts,
        [this](int index, std::string& error) -> std::unique_ptr<Scene> {
          if (index < 0) {
            error = "no scene " + std::to_string(index);
            return nullptr;
          }
          auto s = std::make_unique<Scene>("test");
          build(*s, index);
          return s;
        },
        std::move(settings), nullptr);
    std::string error;
    started = rt->init(1, error);
  }
  Scene& scene() { return rt->scene(); }
  GameObject& obj(std::string_view path) { return *rt->scene().find(path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->step();
  }
  /// Events recorded since the last call.
  std::vector<std::string> take() {
    auto out = Events();
    Events().clear();
    return out;
  }

  Builder build;
  std::unique_ptr<Runtime> rt;
  bool started = false;
};

/// Options with a frame exactly as long as one physics step.
inline RuntimeOptions OneStepPerFrame() {
  RuntimeOptions o;
  o.fixedFrameTime = 0.02f;
  return o;
}

}  // namespace ld::test
