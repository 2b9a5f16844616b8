// Sound design: short, distinct effects and two gentle looping pieces, built from sines,
// soft square waves and filtered noise with simple envelopes.
#include "content/content.h"

#include <cmath>
#include <vector>

#include "platform/sdl/synthesis.h"

namespace ld::content {
namespace {

using sdl::NoiseBurst;
using sdl::Note;
using sdl::Pad;
using sdl::Silence;
using sdl::Tone;
using Buffer = sdl::Samples;

Buffer Click() {
  Buffer b = Silence(0.05f);
  Tone(b, 0, 0.04f, 1900, 1500, 0.8f, 90);
  NoiseBurst(b, 0, 0.01f, 0.3f, 400, 0.6f, 0.3f);
  return b;
}

Buffer ButtonSound() {
  Buffer b = Silence(0.16f);
  Tone(b, 0, 0.07f, Note(7), Note(7), 0.5f, 25, 1);
  Tone(b, 0.06f, 0.1f, Note(14), Note(14), 0.5f, 25, 1);
  return b;
}

Buffer Victory() {
  Buffer b = Silence(2.2f);
  const float melody[] = {3, 7, 10, 15};  // C, E, G, C an octave up
  for (int i = 0; i < 4; ++i) {
    Tone(b, 0.13f * float(i), 0.3f, Note(melody[i]), Note(melody[i]), 0.5f, 5, 2);
    Tone(b, 0.13f * float(i), 0.3f, Note(melody[i] + 12), Note(melody[i] + 12), 0.12f, 8);
  }
  for (float semis : {3.0f, 7.0f, 10.0f, 15.0f, 19.0f}) {
    Tone(b, 0.55f, 1.6f, Note(semis), Note(semis) * 1.002f, 0.3f, 1.8f, 2, 0.02f);
  }
  Tone(b, 0.55f, 1.6f, Note(-9), Note(-9), 0.35f, 2.0f, 0, 0.01f);
  return b;
}

Buffer PlayerDestroy() {
  Buffer b = Silence(1.1f);
  Tone(b, 0, 1.0f, 700, 60, 0.6f, 3.2f, 1);
  Tone(b, 0, 1.0f, 520, 45, 0.3f, 3.0f, 2);
  NoiseBurst(b, 0, 1.0f, 0.9f, 4.0f, 0.5f, 0.02f);
  return b;
}

Buffer LowEnergy() {
  Buffer b = Silence(0.42f);
  Tone(b, 0, 0.14f, Note(12), Note(12), 0.5f, 6, 0, 0.015f);
  Tone(b, 0.19f, 0.18f, Note(7), Note(7), 0.5f, 6, 0, 0.015f);
  return b;
}

Buffer Points() {
  Buffer b = Silence(0.16f);
  Tone(b, 0, 0.15f, Note(19), Note(24), 0.6f, 22);
  Tone(b, 0, 0.15f, Note(31), Note(36), 0.2f, 30);
  return b;
}

Buffer StarRecharge() {
  Buffer b = Silence(0.95f);
  const float steps[] = {12, 16, 19, 24, 28, 31, 36, 40};
  for (int i = 0; i < 8; ++i) {
    float t = 0.06f * float(i);
    Tone(b, t, 0.4f, Note(steps[i]), Note(steps[i]), 0.32f, 9);
    Tone(b, t + 0.02f, 0.3f, Note(steps[i] + 7), Note(steps[i] + 7) * 1.01f, 0.12f, 14);
  }
  NoiseBurst(b, 0, 0.6f, 0.08f, 4, 0.9f, 0.7f);
  return b;
}

Buffer PowerUp() {
  Buffer b = Silence(0.7f);
  const float arp[] = {3, 7, 10, 15, 19, 22};
  for (int i = 0; i < 6; ++i) Tone(b, 0.065f * float(i), 0.3f, Note(arp[i]), Note(arp[i]), 0.42f, 10, 1);
  return b;
}

Buffer Shoot() {
  Buffer b = Silence(0.2f);
  Tone(b, 0, 0.18f, 1100, 260, 0.55f, 14, 1);
  return b;
}

Buffer PlayerShoot() {
  Buffer b = Silence(0.14f);
  Tone(b, 0, 0.12f, 1900, 700, 0.5f, 20, 2);
  Tone(b, 0, 0.08f, 3800, 1400, 0.12f, 30);
  return b;
}

Buffer PopSound() {
  Buffer b = Silence(0.18f);
  Tone(b, 0, 0.16f, 620, 140, 0.8f, 20);
  NoiseBurst(b, 0, 0.02f, 0.4f, 150, 0.7f, 0.4f);
  return b;
}

Buffer Explode() {
  Buffer b = Silence(0.85f);
  NoiseBurst(b, 0, 0.8f, 1.0f, 5.5f, 0.35f, 0.02f);
  Tone(b, 0, 0.5f, 90, 40, 0.7f, 7);
  return b;
}

Buffer ShieldPop() {
  Buffer b = Silence(0.4f);
  Tone(b, 0, 0.38f, 1480, 1460, 0.4f, 11);
  Tone(b, 0, 0.38f, 2260, 2240, 0.25f, 14);
  Tone(b, 0, 0.38f, 3310, 3300, 0.12f, 18);
  NoiseBurst(b, 0, 0.03f, 0.35f, 120, 0.9f, 0.5f);
  return b;
}

// A looping piece: pads on a chord progression with a plucked arpeggio and a soft bass; every
// tail wraps around to the start so the loop has no seam.
Buffer Music(const std::vector<std::vector<float>>& chords, float chordSeconds, float stepSeconds,
             float pluckDecay, bool bassPulse) {
  float total = chordSeconds * float(chords.size());
  Buffer b = Silence(total);
  for (size_t c = 0; c < chords.size(); ++c) {
    float t0 = chordSeconds * float(c);
    // Pads overlap their neighbours by half a second each side so the swell never drops out.
    Pad(b, t0 - 0.5f < 0 ? t0 - 0.5f + total : t0 - 0.5f, chordSeconds + 1.0f, chords[c], 0.22f);
    const auto& ch = chords[c];
    int steps = int(std::lround(chordSeconds / stepSeconds));
    const int pattern[] = {0, 1, 2, 3, 2, 1, 3, 2};
    for (int s = 0; s < steps; ++s) {
      float semis = ch[size_t(pattern[s % 8]) % ch.size()] + 12;
      Tone(b, t0 + stepSeconds * float(s), 0.9f, Note(semis), Note(semis), 0.16f, pluckDecay, 2, 0.006f,
           true);
    }
    float root = ch[0] - 12;
    if (bassPulse) {
      for (int s = 0; s < steps; s += 4)
        Tone(b, t0 + stepSeconds * float(s), stepSeconds * 3.5f, Note(root), Note(root), 0.25f, 2.5f, 0,
             0.02f, true);
    } else {
      Tone(b, t0, chordSeconds, Note(root), Note(root), 0.2f, 0.6f, 0, 0.3f, true);
    }
  }
  return b;
}

Buffer MenuMusic() {
  // A minor, F, C, G: slow and open, 16 seconds.
  return Music({{0, 3, 7, 12}, {-4, 0, 3, 8}, {3, 7, 10, 15}, {-2, 2, 5, 10}}, 4.0f, 0.5f, 3.5f, false);
}

Buffer GameMusic() {
  // D minor, B flat, F, C: a little more motion for play, 12 seconds.
  return Music({{-7, -4, 0, 5}, {-11, -7, -4, 1}, {-4, 0, 3, 8}, {-9, -5, -2, 3}}, 3.0f, 0.1875f, 6.0f, true);
}

struct Entry {
  const char* name;
  Buffer (*make)();
  float peak;
};

// The effects first, then the two looping music pieces.
const Entry kEntries[] = {
    {"click", Click, 0.6f},
    {"btnsound", ButtonSound, 0.6f},
    {"Victory", Victory, 0.75f},
    {"playerDestroy", PlayerDestroy, 0.8f},
    {"lowenergy", LowEnergy, 0.55f},
    {"points", Points, 0.55f},
    {"Startrecharge", StarRecharge, 0.65f},
    {"powerUp", PowerUp, 0.65f},
    {"shoot", Shoot, 0.5f},
    {"popsound", PopSound, 0.7f},
    {"explode", Explode, 0.8f},
    {"ShieldPop", ShieldPop, 0.6f},
    {"playershoot", PlayerShoot, 0.45f},
    {"gamemusic", MenuMusic, 0.45f},
    {"ingamemusic", GameMusic, 0.45f},
};

}  // namespace

void RegisterSounds() {
  for (const auto& e : kEntries) sdl::RegisterClip(e.name, e.make, e.peak);
}

}  // namespace ld::content
