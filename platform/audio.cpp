// Audio channel state and the recording backend used by tests and headless runs.
#include "audio.h"

#include "runtime.h"

namespace ld {

namespace {
const std::string& LabelOf(const AudioSource& s) { return s.label.empty() ? s.clip : s.label; }
AudioBackend* Backend() { return Runtime::hasCurrent() ? &Runtime::current().audio() : nullptr; }
}  // namespace

RecordingAudio::RecordingAudio() {
  constexpr std::size_t kSounds = 1 << 14;
  played.reserve(kSounds);
  resumedFlags.reserve(kSounds);
  paused.reserve(64);
}

void RecordingAudio::onPlay(AudioSource& src, bool resumed) {
  played.push_back(LabelOf(src));
  resumedFlags.push_back(resumed);
}

void RecordingAudio::onPause(AudioSource& src) { paused.push_back(LabelOf(src)); }

void AudioSource::describe(FieldList& f) {
  f.add("clip", clip);
  f.add("label", label);
  f.add("volume", volume);
  f.add("pitch", pitch);
  f.add("loop", loop);
}

void AudioSource::play() {
  const bool resumed = paused_;
  playing_ = true;
  paused_ = false;
  if (auto* b = Backend()) b->onPlay(*this, resumed);
}

void AudioSource::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  if (auto* b = Backend()) b->onPause(*this);
}

void AudioSource::stop() {
  const bool wasSounding = playing_ || paused_;
  playing_ = false;
  paused_ = false;
  if (wasSounding)
    if (auto* b = Backend()) b->onStop(*this);
}

AudioSource::~AudioSource() {
  // The mixer must not keep a channel for a source that is gone.
  if (playing_ || paused_)
    if (auto* b = Backend()) b->onStop(*this);
}

}  // namespace ld
