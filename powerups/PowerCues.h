#pragma once
// What the screen shows of the glow and the power beyond the bar itself: the power button in
// the armed power's colour and icon, a vignette in that colour while a power works (beating in
// its last seconds), the bar and an alarm ring at the star while the glow is low, and a burst
// where the star was when its glow ran out. Reads the bar's state; changes no rule.
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class Image;
class Animator;
class ParticleSystem;
}  // namespace ld
class Progress;

/// Drives the glow and power cues from the bar's state, once a frame.
class PowerCues : public ld::Behaviour {
  LD_COMPONENT(PowerCues)
 public:
  Progress* progress = nullptr;                ///< the glow meter and power timer (scene)
  ld::GameObject* powerButton = nullptr;       ///< takes the armed power's colour (scene)
  ld::Image* powerIcon = nullptr;              ///< shows the armed power's icon (scene)
  ld::GameObject* vignette = nullptr;          ///< the screen's edge in the power's colour (scene)
  ld::GameObject* alarm = nullptr;             ///< the ring at the star while the glow is low (scene)
  ld::ParticleSystem* glowOutBurst = nullptr;  ///< played where the star's glow ran out (scene)
  ld::Color lowGlow{1, 0.3f, 0.25f, 1};        ///< the bar's colour while the glow is low (scene)
  /// Describes the cues' fields for scene files.
  void describe(ld::FieldList& f) override;
  /// Finds the bar's warning animator.
  void onFirstFrame() override;
  /// Brings every cue up to date with the bar.
  void onFrame() override;

 private:
  ld::Animator* barAnimator_ = nullptr;
  bool wasLow_ = false;
  bool burst_ = false;
};
