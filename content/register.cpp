// The game's colours and words for the engine's painters, and the one call that registers all.
#include "content/content.h"

#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/overlay_painter.h"
#include "powerups/Powers.h"

namespace ld::content {

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterLooks();
  RegisterSounds();
  sdl::OverlayContent overlay;
  // A material named after a meteoroid colour is tinted with it, and the house ad shows the
  // colours circling the star.
  for (const Power& p : kPowers) {
    sdl::RegisterMaterialTint(p.colour, p.tint);
    overlay.orbit.push_back(p.tint);
  }
  sdl::SetPulseFlags({"pulse", "lowenergy", "lowenergyImg", "on", "startanim"});
  overlay.title = "LUMEN DRIFT";
  overlay.pitch = "Lumen Drift \u2014 play the full run!";
  overlay.bannerName = "Lumen Drift";
  overlay.bannerLine = "Twelve levels. One glowing star.";
  overlay.playLabel = "PLAY";
  overlay.bannerPlace = "Menu/BannerPlace";
  overlay.bannerTapNotice = "You are already playing Lumen Drift - enjoy the run!";
  sdl::SetOverlayContent(std::move(overlay));
}

}  // namespace ld::content
