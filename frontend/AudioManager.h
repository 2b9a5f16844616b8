#pragma once
// The sound players: one per scene, a table of named entries, one channel per entry.
#include <string>
#include <vector>

#include "platform/object.h"

namespace ld {
class AudioSource;
}

/// One named sound entry (set in the scene).
struct Sounds {
  std::string name;                   ///< what callers play it by ("click", "Victory", ...)
  std::string audioClip;              ///< a built-in synthesised clip
  float volume = 1;                   ///< 0..1
  float pitch = 1;                    ///< playback speed factor
  ld::AudioSource* source = nullptr;  ///< made by the owning player at creation
  bool loop = false;                  ///< starts again at its end
  /// Describes the entry's fields for scene files.
  void describe(ld::FieldList& f);
};

/// The play scene's sound player.
class AudioManager : public ld::Behaviour {
  LD_COMPONENT(AudioManager)
 public:
  std::vector<Sounds> sounds;  ///< the named entries (scene)
  int issoundable = 1;         ///< stored "isSound" as read at creation
  /// Describes the entries for scene files.
  void describe(ld::FieldList& f) override;
  /// Reads "isSound", gives every entry its channel and starts "ingamemusic" when music is on.
  void onCreate() override;
  /// Starts the first entry named `name` if issoundable is 1.
  void play(const std::string& name);
  /// Pauses the first entry named `name` if issoundable is 1.
  void Pause(const std::string& name);
  /// Plays `name` on the scene's AudioManager, if the scene has one (callers look it up anew).
  static void Play(const std::string& name);
};

/// The menu scene's sound player.
class AudioManagerStart : public ld::Behaviour {
  LD_COMPONENT(AudioManagerStart)
 public:
  std::vector<Sounds> sounds;  ///< the named entries (scene)
  /// Describes the entries for scene files.
  void describe(ld::FieldList& f) override;
  /// Gives every entry its channel.
  void onCreate() override;
  /// Starts the first entry named `name`, with no check of the settings.
  void play(const std::string& name);
  /// The first entry named `name`, or null.
  Sounds* find(const std::string& name);
};
