// The game's colours and words for the engine's painters, and the one call that registers all.
#include "content/content.h"

#include <string>

#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/overlay_painter.h"
#include "powerups/Powers.h"

namespace ld::content {
namespace {

// Bursts that also flash the screen, so that what happened is seen wherever the eye was: the
// star hurt tints it all red for a blink, its glow running out all pale, the victory all gold; a
// deflection lights the edges in the shield's colour; a kill, which comes often, only touches
// the edges in the meteoroid's colour.
void RegisterFlashes() {
  const Color hurt{1.0f, 0.25f, 0.2f, 1};
  for (const char* name : {"StarHitExplosion", "StarBurst"})
    sdl::RegisterScreenFlash(name, {0.3f, 0.22f, true, hurt});
  sdl::RegisterScreenFlash("GlowOutBurst", {0.3f, 0.3f, true, {}});
  sdl::RegisterScreenFlash("VictoryRipple", {0.45f, 0.7f, true, {}});
  sdl::RegisterScreenFlash("ShieldFlash", {0.5f, 0.2f, false, {}});
  for (const Power& p : kPowers)
    sdl::RegisterScreenFlash(std::string(p.poolTag) + "MeteoroidExplosion", {0.26f, 0.14f, false, {}});
}

}  // namespace

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterLooks();
  RegisterSounds();
  RegisterFlashes();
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
