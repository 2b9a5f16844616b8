#pragma once
// The game's looks and sounds, handed to the engine by name: the sprite looks, the sound clips,
// the material colours, the animation flags that throb, and what the house ad says.

namespace ld::content {

/// Registers all of the game's looks and sounds with the engine. Call at start-up, before the
/// window or the sound device opens; calling it again changes nothing.
void RegisterContent();

/// The sprite looks (looks.cpp); part of RegisterContent.
void RegisterLooks();

/// The looks that tell danger from reward (signal_looks.cpp); part of RegisterLooks.
void RegisterSignalLooks();

/// The sound clips (sounds.cpp); part of RegisterContent.
void RegisterSounds();

}  // namespace ld::content
