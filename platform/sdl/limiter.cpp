/*
 * Divides interleaved samples by the mix headroom in place, turning a frame's channels down
 * together when the loudest would pass the ceiling. The gain carries over between calls, so a
 * stream's buffers must go through one limiter in order.
 */
#include "platform/sdl/limiter.h"

#include <algorithm>
#include <cmath>

namespace ld::sdl {
namespace {
constexpr float kFullScale = 32767.0f;
constexpr float kReleaseSeconds = 0.15f;
}  // namespace

Limiter::Limiter(int channels, int rate)
    : channels_(std::max(1, channels)),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(1, rate))))) {}

void Limiter::process(int16_t* samples, std::size_t count) {
  const float makeup = 1.0f / kMixHeadroom;
  const float ceiling = kCeiling * kFullScale;
  const std::size_t step = std::size_t(channels_);
  for (std::size_t i = 0; i + step <= count; i += step) {
    float peak = 0;
    for (std::size_t c = 0; c < step; ++c) peak = std::max(peak, std::fabs(float(samples[i + c]) * makeup));
    // Closes a fixed share of the gap to 1 each frame: at 48000 Hz about 1/7200, so 63% of a
    // reduction is gone after 0.15 s.
    gain_ += (1.0f - gain_) * release_;
    // No look-ahead: the gain drops on the very frame that would pass the ceiling.
    if (peak * gain_ > ceiling) gain_ = ceiling / peak;
    const float k = makeup * gain_;
    for (std::size_t c = 0; c < step; ++c) {
      float v = std::clamp(float(samples[i + c]) * k, -ceiling, ceiling);
      samples[i + c] = int16_t(std::lround(v));
    }
  }
}

}  // namespace ld::sdl
