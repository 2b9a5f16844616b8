// The sound players: every entry of the table gets its own channel at creation; callers play
// and pause entries by name, the first entry of that name winning.
#include "frontend/AudioManager.h"

#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace {
// The entry's values are copied into its channel once, so changing an entry's volume or pitch
// later does not reach the channel; go through source for that.
void MakeChannels(ld::GameObject& owner, std::vector<Sounds>& sounds) {
  for (Sounds& s : sounds) {
    auto& channel = owner.addComponent<ld::AudioSource>();
    channel.label = s.name;
    channel.clip = s.audioClip;
    channel.volume = s.volume;
    channel.pitch = s.pitch;
    channel.loop = s.loop;
    s.source = &channel;
  }
}

// A later entry with the same name still gets a channel but cannot be reached by name. The result
// points into the vector, so don't keep it across a change to the table.
Sounds* FirstNamed(std::vector<Sounds>& sounds, const std::string& name) {
  for (Sounds& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}
}  // namespace

void Sounds::describe(ld::FieldList& f) {
  f.add("name", name);
  f.add("audioClip", audioClip);
  f.add("volume", volume);
  f.add("pitch", pitch);
  f.add("loop", loop);
}

void AudioManager::describe(ld::FieldList& f) {
  f.records("sounds", sounds);
  f.add("issoundable", issoundable);
}

void AudioManager::onCreate() {
  MakeChannels(gameObject(), sounds);
  const int music = ld::Prefs::getInt("isMusic", 1);
  // Must be read before the music starts, because play() tests this member and not the stored
  // setting. It is not read again here, so a later change of the setting has no effect on this
  // player.
  issoundable = ld::Prefs::getInt("isSound", 1);
  // play() checks issoundable too, so the music needs both settings on.
  if (music == 1) play("ingamemusic");
}

void AudioManager::play(const std::string& name) {
  if (issoundable != 1) return;
  if (Sounds* s = FirstNamed(sounds, name); s && s->source) s->source->play();
}

void AudioManager::Pause(const std::string& name) {
  if (issoundable != 1) return;
  if (Sounds* s = FirstNamed(sounds, name); s && s->source) s->source->pause();
}

void AudioManager::Play(const std::string& name) {
  // Makes the call do nothing when no runtime or scene exists. The player is looked up on each
  // call, so no pointer outlives its scene.
  if (!ld::Runtime::hasCurrent() || !ld::Runtime::current().hasScene()) return;
  if (AudioManager* player = ld::findObjectOfType<AudioManager>()) player->play(name);
}

void AudioManagerStart::describe(ld::FieldList& f) { f.records("sounds", sounds); }

void AudioManagerStart::onCreate() {
  // Channels come first: play() skips an entry whose source is still null.
  MakeChannels(gameObject(), sounds);
  // Only "isMusic" counts here. With "isMusic" 1 and "isSound" 0 the menu has music while the play
  // scene stays silent.
  if (ld::Prefs::getInt("isMusic", 1) == 1) play("gamemusic");
}

void AudioManagerStart::play(const std::string& name) {
  if (Sounds* s = find(name); s && s->source) s->source->play();
}

Sounds* AudioManagerStart::find(const std::string& name) { return FirstNamed(sounds, name); }
