#pragma once
// Sounds made in code: a few synthesis primitives and a table of named clips, each made from a
// recipe the game registers at start-up and turned into 16-bit PCM when first played.
// No SDL here, so the tests can listen to the clips without an audio device.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ld::sdl {

/// The sample rate the clips are made at (the mixer opens the device at the same rate).
constexpr int kSynthRate = 44100;

/// Mono samples in -1..1 (peaks above are fine: a clip is normalised when it is made).
using Samples = std::vector<float>;

/// The frequency of a note `semitonesFromA4` semitones above (or below) A4 = 440 Hz.
float Note(float semitonesFromA4);

/// `seconds` of silence to draw sounds into.
Samples Silence(float seconds);

/// Adds a tone starting at `start` seconds: frequency gliding from f0 to f1, exponential decay,
/// a short attack against clicks. `shape` 0 = sine, 1 = soft square, 2 = triangle.
/// With `wrap` the tail continues from the start of the buffer (seamless loops).
void Tone(Samples& b, float start, float dur, float f0, float f1, float amp, float decay, int shape = 0,
          float attack = 0.004f, bool wrap = false);

/// Adds noise through a one-pole low-pass whose cutoff falls from c0 to c1 (0..1 coefficients).
void NoiseBurst(Samples& b, float start, float dur, float amp, float decay, float c0, float c1);

/// Adds a soft pad chord: a few slightly detuned sines per note (semitones from A4), swelling in
/// and out over `dur`; wraps around the buffer's end.
void Pad(Samples& b, float start, float dur, const std::vector<float>& notes, float amp);

/// A function making one clip's samples.
using ClipRecipe = Samples (*)();

/// Adds the clip `name` (exact, case-sensitive), made by `make` and normalised to `peak` (0..1);
/// a name given again replaces its recipe. Call at start-up, before the sound device opens.
void RegisterClip(std::string name, ClipRecipe make, float peak);

/// The names of the registered clips, in the order they were registered.
const std::vector<std::string>& ClipNames();

/// Whether `name` is a registered clip (exact, case-sensitive).
bool HasClip(std::string_view name);

/// Synthesises the clip `name` as interleaved 16-bit samples with `channels` channels (1 or 2).
/// An unknown name gets a short default blip.
std::vector<int16_t> SynthesizeClip(std::string_view name, int channels = 2);

/// From now on, on the calling thread, the primitives above return early once `*flag` is set,
/// so a clip nobody will hear (the game is closing) stops being made; null watches nothing.
void AbandonWhen(const std::atomic<bool>* flag);

/// The clip played faster (pitch > 1, shorter and higher) or slower, by linear resampling.
/// A pitch that is not a positive finite number leaves the clip as it is.
std::vector<int16_t> Repitch(const std::vector<int16_t>& in, int channels, float pitch);

}  // namespace ld::sdl
