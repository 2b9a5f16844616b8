// Sound through SDL_mixer: one mixer channel per AudioSource, each clip synthesised the first
// time it is played (so start-up waits for none of the clips the first screen does not play).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/runtime.h"
#include "platform/sdl/limiter.h"
#include "platform/sdl/synthesis.h"
#include "platform/window.h"

namespace ld {
namespace {

constexpr int kChannelsPerGrowth = 8;

/// A clip's samples and the mixer chunk that points into them (the chunk does not own them).
struct Clip {
  std::vector<int16_t> pcm;
  Mix_Chunk* chunk = nullptr;
};

class MixerAudio : public AudioBackend {
 public:
  MixerAudio() {
    // Several loud sounds at once (a death with its explosions, a volley) summed past full
    // scale and were cut there: the channels are summed with headroom and limited at the end.
    Mix_MasterVolume(int(std::lround(sdl::kMixHeadroom * MIX_MAX_VOLUME)));
    Mix_SetPostMix(&MixerAudio::limit, &limiter_);
  }

  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [key, clip] : clips_) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if ((SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32(SDL_INIT_EVENTS)) == 0) SDL_Quit();
  }

  void onPlay(AudioSource& src, bool resumed) override {
    int ch = channelFor(src);
    if (ch < 0) return;
    Mix_Volume(ch, int(std::lround(Clamp(src.volume, 0, 1) * MIX_MAX_VOLUME)));
    if (resumed && Mix_Paused(ch)) {
      if (allPaused_) heldByFocus_.push_back(ch);  // it goes on when the app comes back
      else Mix_Resume(ch);
      return;
    }
    Clip* clip = clipFor(src.clip, src.pitch);
    if (!clip || !clip->chunk) return;
    Mix_PlayChannel(ch, clip->chunk, src.loop ? -1 : 0);
    if (allPaused_) {
      // The app is in the background: the sound waits with the rest.
      Mix_Pause(ch);
      heldByFocus_.push_back(ch);
    }
  }

  void onPause(AudioSource& src) override {
    int ch = ownedChannel(src);
    if (ch < 0) return;
    Mix_Pause(ch);
    // The game's own pause outlives a focus change: resuming the app must not restart it.
    std::erase(heldByFocus_, ch);
  }

  void onStop(AudioSource& src) override {
    int ch = ownedChannel(src);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    std::erase(heldByFocus_, ch);
    owners_[size_t(ch)] = nullptr;
    free_.push_back(ch);
    src.mixerChannel = -1;
  }

  void setAllPaused(bool paused) override {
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
      for (int ch = got - 1; ch >= have; --ch) free_.push_back(ch);
    }
    int ch = free_.back();
    free_.pop_back();
    owners_[size_t(ch)] = &src;
    src.mixerChannel = ch;
    return ch;
  }

  Clip* clipFor(const std::string& name, float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) pitch = 1;
    // Pitches are kept to two decimals so a handful of variants covers what scenes use.
    float p = std::round(pitch * 100) / 100;
    if (p <= 0) p = 0.01f;
    auto it = clips_.find({name, p});
    if (it != clips_.end()) return &it->second;
    if (!sdl::HasClip(name) && warned_.insert(name).second && Runtime::hasCurrent())
      Runtime::current().log("sound: no clip named \"" + name + "\", playing the default");
    return makeClip(name, p);
  }

  Clip* makeClip(const std::string& name, float pitch) {
    Clip& c = clips_[{name, pitch}];
    auto pcm = sdl::SynthesizeClip(name, 2);
    c.pcm = pitch == 1.0f ? std::move(pcm) : sdl::Repitch(pcm, 2, pitch);
    c.chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), Uint32(c.pcm.size() * sizeof(int16_t)));
    return &c;
  }

  std::map<std::pair<std::string, float>, Clip> clips_;
  std::vector<AudioSource*> owners_;  // per mixer channel; compared only, never followed
  std::vector<int> free_;
  std::vector<int> heldByFocus_;
  std::set<std::string> warned_;
  sdl::Limiter limiter_{2, sdl::kSynthRate};
  bool allPaused_ = false;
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
