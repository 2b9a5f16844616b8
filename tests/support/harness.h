#pragma once
// The headless test harness: load a scene or a fixture, step frames, drive input, read state.
//
//   Harness h;
//   h.setting("isSound", 0);           // before loading: seeds the stored settings
//   ASSERT_TRUE(h.loadScene("play"));  // scenes/ of the source tree
//   h.stick(1, 0);
//   h.frames(60);
//   EXPECT_GT(h.object("Player")->transform().position().x, 0);
//
// Failed lookups and refused scenes are reported as test failures (ADD_FAILURE) and the call
// returns false or null, so a test never crashes on a missing object.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"

namespace ld::test {

/// The scenes folder of the source tree.
std::string SourceScenesDir();

class Harness {
 public:
  /// A harness with an in-memory settings store and a recording audio backend, seed 1.
  Harness();
  ~Harness();

  // --- before loading ---
  /// Seeds one stored setting (also works after loading: the live store).
  void setting(std::string_view key, int value);
  /// Keeps settings in a file in a fresh temporary folder; returns the file's path.
  std::string useSettingsFile();
  /// Keeps settings in the file `path` (loaded now).
  void useSettingsFile(const std::string& path);
  /// The seed of the run's random source.
  void seed(uint64_t s) { session_.setSeed(s); }

  // --- loading ---
  /// Loads "menu" or "play" from the source tree's scenes/ and starts it.
  bool loadScene(std::string_view name);
  /// Starts a scene built in code, as build index `buildIndex` (default 1, the play scene).
  bool loadFixture(SceneBuilder build, int buildIndex = 1);

  // --- driving ---
  /// Runs `n` frames of 1/60 s (fewer when the game quits).
  void frames(long long n) { session_.frames(n); }
  /// Holds the steering at (x, y) until changed.
  void stick(float x, float y) { session_.stick(x, y); }
  /// Presses, releases or clicks a Button by object path ("power": the space-key button).
  bool press(std::string_view name);
  /// Lets go of a Button (also one hidden while held).
  bool release(std::string_view name);
  /// Taps a Button: its onClick bindings run.
  bool click(std::string_view name);
  /// Sets a Toggle on or off.
  bool toggle(std::string_view name, bool on);
  /// The back key goes down in the next frame.
  void back() { session_.back(); }
  /// Sets "Type.field" of an object from a JSON text ("7", "true", "\"Red\"", "[1,2]").
  bool set(std::string_view path, std::string_view typeDotField, std::string_view json);

  // --- reading ---
  /// The object at `path` (a test failure when missing).
  GameObject* object(std::string_view path);
  /// The object at `path`, or null without a failure.
  GameObject* find(std::string_view path) const { return session_.object(path); }
  /// The first component of type T on the object at `path` (a test failure when missing).
  template <class T>
  T* get(std::string_view path) {
    GameObject* o = object(path);
    if (!o) return nullptr;
    T* c = o->getComponent<T>();
    if (!c) ADD_FAILURE() << "object \"" << path << "\" has no " << T::kTypeName;
    return c;
  }
  /// The value of "Type.field" of the object at `path` as JSON (null and a failure when missing).
  Json field(std::string_view path, std::string_view typeDotField);
  /// Everything a script's `print PATH` shows of the object.
  Json print(std::string_view path);
  /// Every debug log line so far.
  const ld::LogLines& log() const { return session_.log(); }
  /// Log lines since the previous logSince().
  std::vector<std::string> logSince() { return session_.logSince(); }
  /// Whether some log line so far equals `line`.
  bool logged(std::string_view line) const;
  /// Sound labels played so far, in order.
  std::vector<std::string> sounds() const { return session_.sounds(); }
  /// Sound labels played since the previous soundsSince().
  std::vector<std::string> soundsSince() { return session_.soundsSince(); }
  /// The recording audio backend (played, paused, resumed flags).
  RecordingAudio& audio() { return *session_.recording(); }
  /// Whether the play is paused (Helper.Ispaused, or time scale 0 without a Helper).
  bool paused() const { return session_.paused(); }
  /// The stored settings.
  Settings& settings() { return session_.settings(); }
  /// The last scene load asked for since loading (pending or done), or -1.
  int requestedScene() const { return session_.requestedScene(); }
  /// The build index of the active scene.
  int activeScene() const { return session_.activeScene(); }
  /// The runtime (after loading).
  Runtime& rt() { return session_.rt(); }
  /// The active scene (after loading).
  Scene& scene() { return session_.rt().scene(); }
  /// The shared session (for what the harness does not wrap).
  Session& session() { return session_; }

 private:
  Session session_;
  std::string tempDir_;
};

}  // namespace ld::test

using ld::test::Harness;
