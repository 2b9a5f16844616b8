// Synthesis primitives (sines, soft squares, filtered noise with simple envelopes) and the table
// of registered clips.
#include "platform/sdl/synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/named_table.h"

namespace ld::sdl {
namespace {

// Clips are mixed as mono float buffers: a recipe starts from silence, as Blip does, and the
// primitives add their samples on top of what is there. SynthesizeClip then looks the recipe up,
// scales the result to its registered peak and writes interleaved PCM. The recipe table and the
// name list are shared and have no lock, so registration must be over before another thread reads
// them.
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;
constexpr float kRate = float(kSynthRate);

// A small deterministic noise source, so that every run sounds the same.
struct Noise {
  uint32_t s = 0x1234567u;
  // Xorshift: a nonzero state never becomes zero, so the nonzero seed keeps the sequence going.
  // Dividing by 2^31 and subtracting 1 maps the 32-bit state to about -1..1.
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s) / 2147483648.0f - 1.0f;
  }
};

void Normalize(Samples& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // An empty or silent buffer stays as it is, since the division below would blow up.
  if (m < 1e-6f) return;
  for (float& v : b) v *= peak / m;
}

// What a name nobody registered sounds like.
Samples Blip() {
  Samples b = Silence(0.12f);
  Tone(b, 0, 0.1f, Note(5), Note(5), 0.5f, 25);
  return b;
}

struct Recipe {
  ClipRecipe make;
  float peak;
};

NamedTable<Recipe>& Recipes() {
  static NamedTable<Recipe> recipes;
  return recipes;
}

// One flag per thread, so watching it on one thread does not cut short clips made on another.
thread_local const std::atomic<bool>* abandonFlag = nullptr;

// Checked once every few thousand samples, so that the loops stay as they are.
bool Abandoned(size_t i) {
  // Index 0 passes the mask, so once the flag is set each later primitive call stops at its first
  // sample.
  return (i & 4095) == 0 && abandonFlag && abandonFlag->load(std::memory_order_relaxed);
}

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

float Note(float semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

Samples Silence(float seconds) { return Samples(size_t(seconds * kRate), 0.0f); }

void Tone(Samples& b, float start, float dur, float f0, float f1, float amp, float decay, int shape,
          float attack, bool wrap) {
  size_t n = size_t(dur * kRate), s0 = size_t(start * kRate);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    if (Abandoned(i)) return;
    float t = float(i) / kRate;
    float f = f0 + (f1 - f0) * (t / dur);
    // The phase is summed step by step because the frequency glides. Using sin(kTau * f * t)
    // instead would overshoot: a glide from 440 to 880 Hz would end sounding like 1320 Hz.
    phase += kTau * f / kRate;
    float v;
    if (shape == 1) v = std::tanh(3.0f * std::sin(phase)) * 0.8f;
    else if (shape == 2) v = 2.0f / kPi * std::asin(std::sin(phase));
    else v = std::sin(phase);
    float env = std::min(1.0f, t / attack) * std::exp(-t * decay);
    // End softly where the tone is cut.
    float tail = std::min(1.0f, (dur - t) / 0.01f);
    size_t k = s0 + i;
    if (wrap) k %= b.size();
    else if (k >= b.size()) break;
    b[k] += v * amp * env * tail;
  }
}

void NoiseBurst(Samples& b, float start, float dur, float amp, float decay, float c0, float c1) {
  Noise nz;
  float lp = 0;
  size_t n = size_t(dur * kRate), s0 = size_t(start * kRate);
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    if (Abandoned(i)) return;
    float t = float(i) / kRate;
    float c = c0 + (c1 - c0) * (t / dur);
    lp += c * (nz.next() - lp);
    float env = std::min(1.0f, t / 0.003f) * std::exp(-t * decay);
    b[s0 + i] += lp * amp * env * std::min(1.0f, (dur - t) / 0.01f);
  }
}

void Pad(Samples& b, float start, float dur, const std::vector<float>& notes, float amp) {
  if (b.empty()) return;
  size_t n = size_t(dur * kRate), s0 = size_t(start * kRate);
  for (float semis : notes) {
    float f = Note(semis);
    // Offsets in semitones; the copies also start at different phases (-1.2, 0 and 1.3 radians),
    // and the division by 3 below keeps their sum within `amp` per note.
    for (float detune : {-0.12f, 0.0f, 0.13f}) {
      float fr = f * std::pow(2.0f, detune / 12.0f);
      float ph = detune * 10.0f;
      for (size_t i = 0; i < n; ++i) {
        if (Abandoned(i)) return;
        float t = float(i) / kRate;
        float env = std::sin(kPi * t / dur);
        // Squared, the half sine starts and ends at zero with no slope, so the pad joins without a
        // click.
        env = env * env;
        ph += kTau * fr / kRate;
        b[(s0 + i) % b.size()] += std::sin(ph) * amp * env / 3.0f;
      }
    }
  }
}

void AbandonWhen(const std::atomic<bool>* flag) { abandonFlag = flag; }

void RegisterClip(std::string name, ClipRecipe make, float peak) {
  // The check must come before the table is set, or a new name would never be listed. A repeated
  // name keeps its first place in the list.
  if (!HasClip(name)) Names().push_back(name);
  Recipes().set(std::move(name), {make, peak});
}

const std::vector<std::string>& ClipNames() { return Names(); }

bool HasClip(std::string_view name) { return Recipes().find(name) != nullptr; }

std::vector<int16_t> SynthesizeClip(std::string_view name, int channels) {
  channels = std::clamp(channels, 1, 2);
  const Recipe* r = Recipes().find(name);
  Samples b = r && r->make ? r->make() : Blip();
  Normalize(b, r ? r->peak : 0.5f);
  std::vector<int16_t> out(b.size() * size_t(channels));
  for (size_t i = 0; i < b.size(); ++i) {
    // Clamping comes first because a value beyond the 16-bit range would not survive the cast.
    auto v = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = v;
  }
  return out;
}

std::vector<int16_t> Repitch(const std::vector<int16_t>& in, int channels, float pitch) {
  if (!(pitch > 0) || !std::isfinite(pitch) || std::fabs(pitch - 1) < 1e-3f || channels < 1) return in;
  size_t frames = in.size() / size_t(channels);
  if (frames < 2) return in;
  // The last output frame must not read past the input: 101 frames at pitch 2 give 100 / 2 + 1 =
  // 51, and frame 50 reads source position 100, the last one.
  auto outFrames = size_t(double(frames - 1) / pitch) + 1;
  std::vector<int16_t> out(outFrames * size_t(channels));
  for (size_t i = 0; i < outFrames; ++i) {
    double src = double(i) * pitch;
    // Stopping at the second-last frame keeps k + 1 valid; at position 100 of 101 frames, k is 99
    // and f is 1, which gives the last frame exactly.
    auto k = std::min(size_t(src), frames - 2);
    double f = std::min(1.0, src - double(k));
    for (int c = 0; c < channels; ++c) {
      double a = in[k * size_t(channels) + size_t(c)], b = in[(k + 1) * size_t(channels) + size_t(c)];
      out[i * size_t(channels) + size_t(c)] = int16_t(std::lround(a + (b - a) * f));
    }
  }
  return out;
}

}  // namespace ld::sdl
