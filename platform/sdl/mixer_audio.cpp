// Sound through SDL_mixer: one mixer channel per AudioSource. Clips are synthesised on the clip
// worker, the ones played first ahead of the rest, so start-up waits for none of them; a channel
// whose clip is not made yet starts it the moment it is.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/runtime.h"
#include "platform/sdl/clip_worker.h"
#include "platform/sdl/limiter.h"
#include "platform/sdl/synthesis.h"
#include "platform/window.h"

namespace ld {
namespace {

constexpr int kChannelsPerGrowth = 8;

/// A clip's samples and the mixer chunk that points into them (the chunk does not own them);
/// no chunk while the clip is being made.
struct Clip {
  sdl::ClipPcm pcm;
  Mix_Chunk* chunk = nullptr;
};

/// What a channel plays once its clip is made.
struct Waiting {
  sdl::ClipKey key;
  bool loop = false;
  bool paused = false;  // paused before it could start: it starts held at its beginning
};

class MixerAudio : public AudioBackend {
 public:
  MixerAudio() : worker_([this](const sdl::ClipKey& key, sdl::ClipPcm pcm) { made(key, std::move(pcm)); }) {
    // Several loud sounds at once (a death with its explosions, a volley) summed past full
    // scale and were cut there: the channels are summed with headroom and limited at the end.
    Mix_MasterVolume(int(std::lround(sdl::kMixHeadroom * MIX_MAX_VOLUME)));
    Mix_SetPostMix(&MixerAudio::limit, &limiter_);
    // Made while the menu is up, so that the game's first explosion does not wait for its sound.
    worker_.prepare(sdl::ClipNames());
  }

  ~MixerAudio() override {
    worker_.stop();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [key, clip] : clips_) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if ((SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32(SDL_INIT_EVENTS)) == 0) SDL_Quit();
  }

  void onPlay(AudioSource& src, bool resumed) override {
    std::lock_guard lock(m_);
    int ch = channelFor(src);
    if (ch < 0) return;
    Mix_Volume(ch, int(std::lround(Clamp(src.volume, 0, 1) * MIX_MAX_VOLUME)));
    if (resumed && Mix_Paused(ch)) {
      if (allPaused_) heldByFocus_.push_back(ch);  // it goes on when the app comes back
      else Mix_Resume(ch);
      return;
    }
    std::optional<Waiting>& waiting = waiting_[size_t(ch)];
    if (resumed && waiting && waiting->paused) {
      waiting->paused = false;
      return;
    }
    sdl::ClipKey key = keyFor(src.clip, src.pitch);
    Clip& clip = clips_[key];
    if (!clip.chunk)
      if (sdl::ClipPcm pcm = worker_.ask(key, true)) store(clip, std::move(pcm));
    if (clip.chunk) {
      waiting.reset();
      start(ch, clip.chunk, src.loop);
      return;
    }
    // Whatever the channel played before stops now, as a play restarts it.
    Mix_HaltChannel(ch);
    waiting = Waiting{key, src.loop, false};
  }

  void onPause(AudioSource& src) override {
    std::lock_guard lock(m_);
    int ch = ownedChannel(src);
    if (ch < 0) return;
    if (auto& waiting = waiting_[size_t(ch)]) waiting->paused = true;
    Mix_Pause(ch);
    // The game's own pause outlives a focus change: resuming the app must not restart it.
    std::erase(heldByFocus_, ch);
  }

  void onStop(AudioSource& src) override {
    std::lock_guard lock(m_);
    int ch = ownedChannel(src);
    if (ch < 0) return;
    waiting_[size_t(ch)].reset();
    Mix_HaltChannel(ch);
    std::erase(heldByFocus_, ch);
    owners_[size_t(ch)] = nullptr;
    free_.push_back(ch);
    src.mixerChannel = -1;
  }

  void setAllPaused(bool paused) override {
    std::lock_guard lock(m_);
    if (paused == allPaused_) return;
    allPaused_ = paused;
    if (paused) {
      // Only what is sounding now is held, so channels the game paused stay paused afterwards.
      for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] && Mix_Playing(int(ch)) && !Mix_Paused(int(ch))) {
          Mix_Pause(int(ch));
          heldByFocus_.push_back(int(ch));
        }
    } else {
      for (int ch : heldByFocus_) Mix_Resume(ch);
      heldByFocus_.clear();
    }
  }

 private:
  static void SDLCALL limit(void* limiter, Uint8* stream, int len) {
    // The device was opened as signed 16-bit samples, so the stream holds them as they are.
    static_cast<sdl::Limiter*>(limiter)->process(reinterpret_cast<int16_t*>(stream),
                                                 std::size_t(len) / sizeof(int16_t));
  }

  int ownedChannel(const AudioSource& src) const {
    int ch = src.mixerChannel;
    if (ch < 0 || size_t(ch) >= owners_.size() || owners_[size_t(ch)] != &src) return -1;
    return ch;
  }

  int channelFor(AudioSource& src) {
    // A copied source carries its original's channel number: it gets a channel of its own.
    if (int ch = ownedChannel(src); ch >= 0) return ch;
    if (free_.empty()) {
      int have = int(owners_.size());
      int got = Mix_AllocateChannels(have + kChannelsPerGrowth);
      if (got <= have) return -1;
      owners_.resize(size_t(got), nullptr);
      waiting_.resize(size_t(got));
      for (int ch = got - 1; ch >= have; --ch) free_.push_back(ch);
    }
    int ch = free_.back();
    free_.pop_back();
    owners_[size_t(ch)] = &src;
    src.mixerChannel = ch;
    return ch;
  }

  sdl::ClipKey keyFor(const std::string& name, float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) pitch = 1;
    // Pitches are kept to two decimals so a handful of variants covers what scenes use.
    float p = std::round(pitch * 100) / 100;
    if (p <= 0) p = 0.01f;
    if (!sdl::HasClip(name) && warned_.insert(name).second && Runtime::hasCurrent())
      Runtime::current().log("sound: no clip named \"" + name + "\", playing the default");
    return {name, p};
  }

  void start(int ch, Mix_Chunk* chunk, bool loop) {
    Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
    if (allPaused_) {
      // The app is in the background: the sound waits with the rest.
      Mix_Pause(ch);
      heldByFocus_.push_back(ch);
    }
  }

  static void store(Clip& c, sdl::ClipPcm pcm) {
    c.pcm = std::move(pcm);
    c.chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm->data()), Uint32(c.pcm->size() * sizeof(int16_t)));
  }

  // On the clip worker's thread: the channels waiting for this clip start now.
  void made(const sdl::ClipKey& key, sdl::ClipPcm pcm) {
    std::lock_guard lock(m_);
    Clip& clip = clips_[key];
    if (clip.chunk) return;
    store(clip, std::move(pcm));
    if (!clip.chunk) return;
    for (size_t ch = 0; ch < waiting_.size(); ++ch) {
      std::optional<Waiting>& waiting = waiting_[ch];
      if (!waiting || waiting->key != key) continue;
      if (waiting->paused) {
        Mix_PlayChannel(int(ch), clip.chunk, waiting->loop ? -1 : 0);
        Mix_Pause(int(ch));
      } else {
        start(int(ch), clip.chunk, waiting->loop);
      }
      waiting.reset();
    }
  }

  std::mutex m_;  // the game thread and the clip worker both start channels
  std::map<sdl::ClipKey, Clip> clips_;
  std::vector<AudioSource*> owners_;             // per mixer channel; compared only, never followed
  std::vector<std::optional<Waiting>> waiting_;  // per mixer channel
  std::vector<int> free_;
  std::vector<int> heldByFocus_;
  std::set<std::string> warned_;
  sdl::Limiter limiter_{2, sdl::kSynthRate};
  bool allPaused_ = false;
  sdl::ClipWorker worker_;  // stopped first thing in the destructor, before the chunks go
};

}  // namespace

std::unique_ptr<AudioBackend> CreateMixerAudio(std::string& message) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    message = std::string("no audio device (") + SDL_GetError() + "); the game runs silent";
    return nullptr;
  }
  // No format changes allowed: SDL converts to the device, so the synthesised PCM fits as is.
  if (Mix_OpenAudioDevice(sdl::kSynthRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    message = std::string("no audio device (") + Mix_GetError() + "); the game runs silent";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(0);
  message.clear();
  return std::make_unique<MixerAudio>();
}

}  // namespace ld
