#pragma once
// Small pictograms by name: pause, power, music, sound, share, star, chat, settings, close, play,
// home, restart, video, back, trophy, and the power icons hourglass, shield, chevrons, uturn,
// eye and flame; any other name draws a lit dot.
#include <string_view>

#include "platform/math.h"
#include "platform/sdl/shapes.h"

namespace ld::sdl {

/// Draws pictogram `name` centred at `c` (screen pixels), `half` pixels from its middle to its
/// edge, in `col`. Call while a frame is being drawn.
void DrawPictogram(Shapes& cv, std::string_view name, Vec2 c, float half, Color col);

}  // namespace ld::sdl
