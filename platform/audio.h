#pragma once
// Audio channels. A channel plays one clip (a synthesised sound the game registered, named in the scene);
// play restarts it from the start, pause holds its place and a later play after a pause resumes.
#include <memory>
#include <string>
#include <vector>

#include "component.h"

namespace ld {

class AudioSource;

/// Where channels sound: SDL_mixer in a window, silence or a recording in tests.
class AudioBackend {
 public:
  /// Destroys through the interface.
  virtual ~AudioBackend() = default;
  /// A channel starts (`resumed` when it continues from a pause).
  virtual void onPlay(AudioSource& src, bool resumed) = 0;
  /// A channel pauses at its place.
  virtual void onPause(AudioSource& src) = 0;
  /// A channel stops (its scene ends or it is stopped).
  virtual void onStop(AudioSource& src) = 0;
  /// All sound pauses (app in the background) or resumes.
  virtual void setAllPaused(bool paused) { (void)paused; }
};

/// A backend that sounds nothing and remembers what was played and paused, by channel label.
class RecordingAudio : public AudioBackend {
 public:
  /// Room for a long run's sounds up front: a sound played during play allocates nothing.
  RecordingAudio();
  /// Remembers the channel's label as played.
  void onPlay(AudioSource& src, bool resumed) override;
  /// Remembers the channel's label as paused.
  void onPause(AudioSource& src) override;
  /// Nothing to remember.
  void onStop(AudioSource&) override {}
  std::vector<std::string> played;  ///< labels, in order ("explode", ...)
  std::vector<std::string> paused;  ///< labels, in order
  std::vector<bool> resumedFlags;   ///< per entry of `played`: continued from a pause
};

/// One audio channel on an object.
class AudioSource : public Component {
  LD_COMPONENT(AudioSource)
 public:
  std::string clip;   ///< name of the registered clip
  std::string label;  ///< the sound name this channel serves (for logs and tests)
  /// 0..1.
  float volume = 1;
  /// Playback speed factor.
  float pitch = 1;
  /// Starts again at its end.
  bool loop = false;

  /// Describes clip, volume, loop and playOnAwake for scene files.
  void describe(FieldList& f) override;
  /// Starts the clip from the start, or continues it if the channel is paused.
  void play();
  /// Holds the channel at its place.
  void pause();
  /// Stops the channel; the next play starts from the start.
  void stop();
  /// Whether the channel sounds now.
  bool isPlaying() const { return playing_; }
  /// Whether the channel holds its place.
  bool isPaused() const { return paused_; }
  /// Backend bookkeeping: the mixer's channel number (or -1).
  int mixerChannel = -1;
  /// Stops the channel with the source.
  ~AudioSource() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace ld
