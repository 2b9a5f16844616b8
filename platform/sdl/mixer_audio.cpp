// Sound through SDL_mixer: one mixer channel per AudioSource, clips synthesised at start-up.
#include <SDL.h>

#include "platform/window.h"

namespace ld {

std::unique_ptr<AudioBackend> CreateMixerAudio(std::string& message) {
  message = "no sound support yet; running silent";
  return nullptr;
}

}  // namespace ld
