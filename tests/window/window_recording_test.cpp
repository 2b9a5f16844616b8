// A person playing in the window, recorded and replayed: synthesized SDL events go through the
// real input router into the widgets, the recorder watches the frame's event step, and a
// replay without any window repeats the run exactly from the recording alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "devtools/recording.h"
#include "devtools/state_hash.h"
#include "devtools/window_inputs.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/presenter.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"
#include "platform/ui.h"

namespace {

using ld::Vec2;

/// Keeps in its fields everything the player's inputs did, so the state hash sees them.
class Pilot : public ld::Behaviour {
  LD_COMPONENT(Pilot)
 public:
  int presses = 0, releases = 0, clicks = 0, backs = 0, focusLosses = 0, adsClosed = 0;
  bool lights = true;
  void describe(ld::FieldList& f) override {
    f.add("presses", presses);
    f.add("releases", releases);
    f.add("clicks", clicks);
    f.add("backs", backs);
    f.add("focusLosses", focusLosses);
    f.add("adsClosed", adsClosed);
    f.add("lights", lights);
    f.handler<&Pilot::onPress>("onPress");
    f.handler<&Pilot::onRelease>("onRelease");
    f.handler<&Pilot::onClick>("onClick");
    f.handler<&Pilot::onLights>("onLights");
  }
  void onPress() { ++presses; }
  void onRelease() { ++releases; }
  void onClick() { ++clicks; }
  void onLights(bool on) { lights = on; }
  void onFirstFrame() override {
    ld::Runtime::current().focusLostHook = [this] { ++focusLosses; };
  }
  void onDestroy() override {
    if (ad_) ad_->clearHandlers();
  }
  // Steered by the on-screen stick (or the keys when it is not held), at the frame's length.
  void onFrame() override {
    auto* stick = gameObject().scene()->find("HUD/Stick")->getComponent<ld::Joystick>();
    Vec2 d = stick->Direction() * (3 * ld::Time::deltaTime());
    auto p = gameObject().transform().position();
    gameObject().transform().setPosition({p.x + d.x, p.y + d.y, p.z});
    if (ld::Input::backKeyDown()) ++backs;
    // A video comes up over the game a while in, for the player to close.
    if (++frames_ == kAdFrame) {
      ad_ = std::make_shared<ld::ads::RewardedAd>("unit-rewarded");
      ad_->OnAdClosed = [this] { ++adsClosed; };
      ad_->loadAd({});
    }
    if (ad_ && ad_->isLoaded()) ad_->Show();
  }
  static constexpr int kAdFrame = 140;

 private:
  int frames_ = 0;
  std::shared_ptr<ld::ads::RewardedAd> ad_;  // shared: components copy when cloned
};

ld::GameObject& Widget(ld::Scene& s, const char* name, ld::GameObject* parent, Vec2 anchor, Vec2 size) {
  auto& o = s.createObject(name, parent);
  auto& r = o.addComponent<ld::UIRect>();
  r.anchor = anchor;
  r.size = size;
  return o;
}

// A star to steer, a floating joystick on the left, the power button on the right, a switch.
void BuildScreen(ld::Scene& s) {
  auto& cam = s.createObject("Camera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<ld::Camera>().size = 5;
  s.createObject("Star").addComponent<Pilot>();
  auto& hud = Widget(s, "HUD", nullptr, {0.5f, 0.5f}, {1920, 1080});
  Widget(s, "Stick", &hud, {0.15f, 0.25f}, {400, 400}).addComponent<ld::Joystick>().kind = "floating";
  auto& power = Widget(s, "Power", &hud, {0.85f, 0.25f}, {200, 200});
  power.addComponent<ld::Image>().shape = "circle";
  auto& pb = power.addComponent<ld::Button>();
  pb.key = "space";
  pb.onPress = "Star:onPress";
  pb.onRelease = "Star:onRelease";
  pb.onClick = "Star:onClick";
  Widget(s, "Switch", &hud, {0.5f, 0.5f}, {140, 70}).addComponent<ld::Toggle>().onValueChanged =
      "Star:onLights";
}

// Screen positions (logical pixels, y down) of the stick, the power button and the switch.
constexpr float kStickX = 288, kStickY = 810, kPowerX = 1632, kPowerY = 810, kSwitchX = 960, kSwitchY = 540;

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x / 1920;
  e.tfinger.y = y / 1080;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

/// The window in small: the real router and painter on SDL's software renderer, fed the events
/// queued for the next frame.
class SoftwareWindow final : public ld::Presenter {
 public:
  SoftwareWindow() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    canvas_ = std::make_unique<ld::sdl::Canvas>(renderer_);
    text_ =
        std::make_unique<ld::sdl::TextCache>(renderer_, std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf");
    painter_ = std::make_unique<ld::sdl::ScenePainter>(*canvas_, *text_);
    router_ = std::make_unique<ld::sdl::InputRouter>(*painter_);
  }
  ~SoftwareWindow() override {
    router_.reset();
    painter_.reset();
    text_.reset();
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  std::vector<SDL_Event> next;  ///< events of the coming frame
  bool loseFocus = false;       ///< the coming frame's events take the focus away, as the window does
  void pollEvents(ld::Runtime& rt) override {
    router_->beginFrame(rt);
    for (const auto& e : next) router_->handle(e, rt);
    if (loseFocus) {
      router_->releaseAll();
      rt.onFocusLost();
    }
    router_->endFrame(rt);
    next.clear();
    loseFocus = false;
  }
  void animate(ld::Runtime& rt, float dt) override { painter_->animate(rt, dt); }
  void draw(ld::Runtime& rt) override { painter_->draw(rt); }
  bool screenshot(const std::string&) override { return false; }
  bool closeRequested() const override { return false; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ld::sdl::Canvas> canvas_;
  std::unique_ptr<ld::sdl::TextCache> text_;
  std::unique_ptr<ld::sdl::ScenePainter> painter_;
  std::unique_ptr<ld::sdl::InputRouter> router_;
};

/// What a person does, frame by frame: steer with a finger, tap the power button with the
/// mouse, flip the switch, hold a key, press Escape, hold space; later the window loses focus
/// and Escape closes a video.
std::vector<SDL_Event> Play(int frame) {
  switch (frame) {
    case 3:
      return {Finger(SDL_FINGERDOWN, 1, kStickX, kStickY)};
    case 30:
      return {Finger(SDL_FINGERUP, 1, kStickX + 150, kStickY - 60)};
    case 40:
      return {Mouse(SDL_MOUSEBUTTONDOWN, int(kPowerX), int(kPowerY))};
    case 55:
      return {Mouse(SDL_MOUSEBUTTONUP, int(kPowerX), int(kPowerY))};
    case 60:
      return {Finger(SDL_FINGERDOWN, 2, kSwitchX, kSwitchY), Finger(SDL_FINGERUP, 2, kSwitchX, kSwitchY)};
    case 70:
      return {Key(SDL_KEYDOWN, SDLK_a)};
    case 95:
      return {Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYDOWN, SDLK_ESCAPE)};
    case 96:
      return {Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_SPACE)};
    case 110:
      return {Key(SDL_KEYUP, SDLK_SPACE)};
    case 200:
      return {Key(SDL_KEYDOWN, SDLK_ESCAPE)};
    default:
      if (frame > 3 && frame < 30)
        return {Finger(SDL_FINGERMOTION, 1, kStickX + 6.0f * (frame - 3), kStickY - 2.0f * (frame - 3))};
      return {};
  }
}

constexpr int kFrames = 240;

/// A windowed run's frames take uneven real time; the replay must use the recorded lengths.
float FrameLength(int frame) { return frame % 3 == 0 ? 0.021f : 0.015f; }

struct RunResult {
  ld::Recording rec;
  uint64_t finalHash = 0;
  struct {
    int presses = 0, releases = 0, clicks = 0, backs = 0, focusLosses = 0, adsClosed = 0;
    bool lights = true;
  } pilot;
  Vec2 star{};
};

void Finish(ld::Session& s, RunResult& run) {
  ld::StateHash h;
  ld::HashScene(s.rt().scene(), h);
  run.finalHash = h.total;
  ld::GameObject* star = s.object("Star");
  auto* p = star->getComponent<Pilot>();
  run.pilot.presses = p->presses, run.pilot.releases = p->releases, run.pilot.clicks = p->clicks;
  run.pilot.backs = p->backs, run.pilot.lights = p->lights, run.pilot.focusLosses = p->focusLosses;
  run.pilot.adsClosed = p->adsClosed;
  run.star = {star->transform().position().x, star->transform().position().y};
}

/// Plays kFrames frames in the software window and records them.
RunResult PlayInWindow() {
  RunResult run;
  ld::ads::Reset();
  SoftwareWindow window;
  ld::Session s;
  s.runtimeOptions().headless = false;
  ld::PlayerInputs inputs(s);
  std::unique_ptr<ld::WindowInputRecorder> watcher;
  s.onRuntimeCreated = [&](ld::Runtime& rt) {
    watcher = std::make_unique<ld::WindowInputRecorder>(window, inputs);
    rt.setPresenter(watcher.get());
  };
  int frame = 0;
  s.frameDriver = [&](ld::Runtime& rt) { rt.iterate(FrameLength(frame)); };
  ld::Recorder recorder;
  recorder.begin(s, 1, 1, "fill", 0, inputs);
  std::string error;
  EXPECT_TRUE(s.startFixture(BuildScreen, 1, error)) << error;
  for (frame = 0; frame < kFrames; ++frame) {
    window.next = Play(frame);
    window.loseFocus = frame == 120;
    s.frames(1);
    recorder.afterFrame(s);
  }
  Finish(s, run);
  s.rt().setPresenter(nullptr);
  run.rec = recorder.recording();
  return run;
}

/// Replays `rec` with no window; `mismatch` holds the first mismatch, if any.
RunResult Replay(const ld::Recording& rec, std::string& mismatch) {
  RunResult run;
  ld::ads::Reset();
  ld::Session s;
  s.runtimeOptions().headless = false;
  ld::PlayerInputs inputs(s);
  ld::Replayer replayer(rec);
  ld::ReplayEventStep events(replayer, inputs);
  s.onRuntimeCreated = [&](ld::Runtime& rt) { rt.setPresenter(&events); };
  uint64_t frames = 0;
  s.frameDriver = [&](ld::Runtime& rt) { rt.iterate(rec.frameTimes[frames]); };
  std::string error;
  EXPECT_TRUE(s.startFixture(BuildScreen, 1, error)) << error;
  while (!replayer.done(frames)) {
    replayer.beforeFrame(inputs);
    s.frames(1);
    inputs.frame = ++frames;
    if (!replayer.afterFrame(s, frames)) break;
  }
  mismatch = replayer.mismatch();
  Finish(s, run);
  s.rt().setPresenter(nullptr);
  return run;
}

/// The recorded run, played once for every test (software drawing is slow in a debug build).
const RunResult& RecordInWindow() {
  static const RunResult run = PlayInWindow();
  return run;
}

}  // namespace

TEST(WindowRecording, APersonsWindowRunReplaysHeadlessExactly) {
  const RunResult& played = RecordInWindow();
  // The person's inputs reached the game through the window.
  EXPECT_EQ(played.pilot.presses, 2);
  EXPECT_EQ(played.pilot.releases, 2);
  EXPECT_EQ(played.pilot.clicks, 1);  // the mouse tap; the space key holds, it does not tap
  EXPECT_EQ(played.pilot.backs, 1);
  EXPECT_EQ(played.pilot.focusLosses, 1);
  EXPECT_EQ(played.pilot.adsClosed, 1) << "Escape closes the video";
  EXPECT_FALSE(played.pilot.lights);
  EXPECT_GT(played.star.y, 0.1f) << "the finger dragged the star up";

  // Through the file format, as --record and --replay use it.
  ld::Recording loaded;
  std::string error;
  ASSERT_TRUE(ld::DecodeRecording(ld::EncodeRecording(played.rec), loaded, error)) << error;
  ASSERT_EQ(loaded.frameTimes.size(), std::size_t(kFrames));
  auto drags = std::count_if(loaded.inputs.begin(), loaded.inputs.end(),
                             [](const ld::InputEvent& e) { return e.kind == ld::InputEvent::Kind::Drag; });
  EXPECT_GT(drags, 20);

  std::string mismatch;
  RunResult again = Replay(loaded, mismatch);
  EXPECT_EQ(mismatch, "");
  EXPECT_EQ(again.finalHash, played.finalHash);
  EXPECT_EQ(again.pilot.presses, played.pilot.presses);
  EXPECT_EQ(again.pilot.clicks, played.pilot.clicks);
  EXPECT_EQ(again.pilot.backs, played.pilot.backs);
  EXPECT_EQ(again.pilot.focusLosses, 1);
  EXPECT_EQ(again.pilot.adsClosed, 1);
  EXPECT_EQ(again.star.x, played.star.x);
  EXPECT_EQ(again.star.y, played.star.y);
}

TEST(WindowRecording, AReplayMissingAKindOfWindowInputGoesAnotherWay) {
  const RunResult& played = RecordInWindow();
  using K = ld::InputEvent::Kind;
  // Each kind the window gives must be in the recording for the replay to match.
  for (K dropped : {K::Drag, K::Click, K::Toggle, K::Stick, K::Back, K::FocusLost, K::CloseAd}) {
    ld::Recording cut = played.rec;
    std::erase_if(cut.inputs, [&](const ld::InputEvent& e) { return e.kind == dropped; });
    ASSERT_LT(cut.inputs.size(), played.rec.inputs.size())
        << "kind " << int(dropped) << " was never recorded";
    std::string mismatch;
    RunResult again = Replay(cut, mismatch);
    EXPECT_NE(mismatch, "") << "kind " << int(dropped);
    EXPECT_NE(again.finalHash, played.finalHash) << "kind " << int(dropped);
  }
}
