#pragma once
// The game's sounds, made in code: every clip is synthesised at start-up into 16-bit PCM.
// No SDL here, so the tests can listen to the clips without an audio device.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ld::sdl {

/// The sample rate the clips are made at (the mixer opens the device at the same rate).
constexpr int kSynthRate = 44100;

/// The names of the built-in clips: the effects first, then the two looping music pieces.
const std::vector<std::string>& BuiltInClipNames();

/// Whether `name` is one of the built-in clips (exact, case-sensitive).
bool IsBuiltInClip(std::string_view name);

/// Synthesises the clip `name` as interleaved 16-bit samples with `channels` channels (1 or 2).
/// An unknown name gets the default blip.
std::vector<int16_t> SynthesizeClip(std::string_view name, int channels = 2);

/// The clip played faster (pitch > 1, shorter and higher) or slower, by linear resampling.
/// A pitch that is not a positive finite number leaves the clip as it is.
std::vector<int16_t> Repitch(const std::vector<int16_t>& in, int channels, float pitch);

}  // namespace ld::sdl
