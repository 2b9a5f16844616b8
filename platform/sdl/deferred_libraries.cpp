// The sound, font and picture libraries are opened the first time one of their functions is
// called, not when the program starts: with everything they pull in they are thirty of the
// program's eighty-odd shared libraries and nearly half of its start-up, which a headless run
// (a test, a replay, each of the hundreds of balance runs) pays without ever using them.
// The functions the engine calls are defined here under the libraries' own names, each resolving
// its namesake once. When a library cannot be opened, each function fails the way it fails
// without a device or a file (the reason in SDL_GetError), so the game runs silent, without text
// or without screenshots instead of not starting.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

namespace {

struct Library {
  const char* soname;
  void* handle;
  const char* why = "";  // dlerror()'s text is gone at the next call, so it is kept
  explicit Library(const char* name) : soname(name), handle(dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle) why = SDL_strdup(dlerror());
  }
};

Library& Mixer() {
  static Library lib("libSDL2_mixer-2.0.so.0");
  return lib;
}
Library& Fonts() {
  static Library lib("libSDL2_ttf-2.0.so.0");
  return lib;
}
Library& Pictures() {
  static Library lib("libSDL2_image-2.0.so.0");
  return lib;
}

template <class Fn>
Fn Resolve(Library& lib, const char* name) {
  return reinterpret_cast<Fn>(lib.handle ? dlsym(lib.handle, name) : nullptr);
}

// Said at every failed call, as a caller reads SDL_GetError right after its own call failed.
void Unavailable(const Library& lib, const char* name) {
  SDL_SetError("cannot use %s: %s", name, lib.handle ? "the library has no such function" : lib.why);
}

}  // namespace

// Each defined function calls its namesake in `lib`, or returns `failed` when there is none.
#define LD_DEFERRED(lib, ret, failed, name, params, args)              \
  extern "C" ret SDLCALL name params {                                 \
    static const auto real = Resolve<decltype(&(name))>(lib(), #name); \
    if (real) return real args;                                        \
    Unavailable(lib(), #name);                                         \
    return failed;                                                     \
  }
#define LD_DEFERRED_VOID(lib, name, params, args)                      \
  extern "C" void SDLCALL name params {                                \
    static const auto real = Resolve<decltype(&(name))>(lib(), #name); \
    if (real) real args;                                               \
    else Unavailable(lib(), #name);                                    \
  }

LD_DEFERRED(Mixer, int, -1, Mix_OpenAudioDevice,
            (int frequency, Uint16 format, int channels, int chunksize, const char* device, int changes),
            (frequency, format, channels, chunksize, device, changes))
LD_DEFERRED_VOID(Mixer, Mix_CloseAudio, (void), ())
LD_DEFERRED(Mixer, int, 0, Mix_AllocateChannels, (int numchans), (numchans))
LD_DEFERRED(Mixer, int, 0, Mix_MasterVolume, (int volume), (volume))
LD_DEFERRED(Mixer, int, 0, Mix_Volume, (int channel, int volume), (channel, volume))
LD_DEFERRED_VOID(Mixer, Mix_SetPostMix, (void (*mixFunc)(void*, Uint8*, int), void* arg), (mixFunc, arg))
LD_DEFERRED(Mixer, Mix_Chunk*, nullptr, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len))
LD_DEFERRED_VOID(Mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
LD_DEFERRED(Mixer, int, -1, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
            (channel, chunk, loops))
LD_DEFERRED(Mixer, int, 0, Mix_HaltChannel, (int channel), (channel))
LD_DEFERRED_VOID(Mixer, Mix_Pause, (int channel), (channel))
LD_DEFERRED_VOID(Mixer, Mix_Resume, (int channel), (channel))
LD_DEFERRED(Mixer, int, 0, Mix_Paused, (int channel), (channel))
LD_DEFERRED(Mixer, int, 0, Mix_Playing, (int channel), (channel))

LD_DEFERRED(Fonts, int, -1, TTF_Init, (void), ())
LD_DEFERRED(Fonts, int, 0, TTF_WasInit, (void), ())
LD_DEFERRED_VOID(Fonts, TTF_Quit, (void), ())
LD_DEFERRED(Fonts, TTF_Font*, nullptr, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
LD_DEFERRED_VOID(Fonts, TTF_CloseFont, (TTF_Font * font), (font))
LD_DEFERRED_VOID(Fonts, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))
LD_DEFERRED(Fonts, SDL_Surface*, nullptr, TTF_RenderUTF8_Blended,
            (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))
LD_DEFERRED(Fonts, SDL_Surface*, nullptr, TTF_RenderUTF8_Blended_Wrapped,
            (TTF_Font * font, const char* text, SDL_Color fg, Uint32 wrapLength),
            (font, text, fg, wrapLength))

LD_DEFERRED(Pictures, int, -1, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))
LD_DEFERRED(Pictures, SDL_Surface*, nullptr, IMG_Load, (const char* file), (file))
