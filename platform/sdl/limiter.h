#pragma once
// The last stage of the mix: a peak limiter that keeps the loudest moment below full scale.
// No SDL here, so tests can feed it samples directly.
#include <cstddef>
#include <cstdint>

namespace ld::sdl {

/// The mixer sums its channels at this fraction of their volume, leaving room above the loudest
/// sums so that they are not cut at full scale before the limiter sees them.
constexpr float kMixHeadroom = 0.5f;

/// A peak limiter over interleaved 16-bit frames: gives back the level the headroom took, and
/// turns the gain down at once wherever a frame would pass its ceiling, letting it recover
/// smoothly; no sample leaves it at full scale.
class Limiter {
 public:
  /// The ceiling, as a fraction of full scale (just under 1 dB below it).
  static constexpr float kCeiling = 0.89f;

  /// A limiter for `channels` interleaved channels at `rate` frames a second.
  Limiter(int channels, int rate);
  /// Limits `count` interleaved samples in place (called on the audio thread).
  void process(int16_t* samples, std::size_t count);
  /// The gain applied to the last frame (1 when it was not limited).
  float gain() const { return gain_; }

 private:
  int channels_;
  float release_;  // the share of the way back to full gain made each frame
  float gain_ = 1;
};

}  // namespace ld::sdl
