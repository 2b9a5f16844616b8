#pragma once
// A small fixture around the bar: the shared state, sounds, a star look, the low-energy image and
// the bar with its Progress, built in code.
#include <functional>

#include "../core/star_fixture.h"
#include "energy/Progress.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace glow {

inline const ld::Color kStarMaterial{1, 0.9f, 0.8f, 1};

/// Adds the star look "Player", the image "LowEnergy" and the bar "Bar"; returns the Progress.
inline Progress& AddBar(ld::Scene& s) {
  auto& starObj = s.createObject("Player");
  starObj.tag = "Player";
  starObj.addComponent<ld::SpriteRenderer>().materialColor = kStarMaterial;

  auto& low = s.createObject("LowEnergy");
  low.addComponent<ld::Image>();
  auto& imgAnim = low.addComponent<ld::Animator>();
  auto& lowPower = low.addComponent<LowPowerUp>();

  auto& bar = s.createObject("Bar");
  bar.tag = "Progress";
  bar.addComponent<ld::Image>();
  lowPower.lowAnim = &bar.addComponent<ld::Animator>();
  lowPower.lowAnimImg = &imgAnim;
  auto& p = bar.addComponent<Progress>();
  p.player = &starObj;
  p.lowAnim = &lowPower;
  p.lowenergyI = &low;
  return p;
}

/// The glow scene after its first frame.
struct Fixture {
  Harness h;
  Progress* p = nullptr;
  Helper* helper = nullptr;
  explicit Fixture(const std::function<void(ld::Scene&)>& more = {}) {
    EXPECT_TRUE(h.loadFixture([&](ld::Scene& s) {
      star::AddHelper(s);
      star::AddSounds(s, {"lowenergy", "points", "Startrecharge", "powerUp"});
      AddBar(s);
      if (more) more(s);
    }));
    h.frames(1);
    p = h.get<Progress>("Bar");
    helper = h.get<Helper>("Helper");
  }
  /// Whether the warning flags are up (both animators agree, or the test fails).
  bool warning() {
    bool bar = h.get<ld::Animator>("Bar")->getBool("lowenergy");
    EXPECT_EQ(bar, h.get<ld::Animator>("LowEnergy")->getBool("lowenergyImg"));
    return bar;
  }
  ld::Vec3 barScale() { return h.object("Bar")->transform().localScale(); }
};

}  // namespace glow
