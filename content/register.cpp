// The game's colours and words for the engine's painters, and the one call that registers all.
#include "content/content.h"

#include <string>

#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/overlay_painter.h"

namespace ld::content {
namespace {

// The meteoroid colours: a material named after one is tinted with it, and the house ad shows
// them circling the star.
const struct {
  const char* name;
  Color color;
} kColours[] = {
    {"red", {1.0f, 0.3f, 0.28f, 1}},     {"blue", {0.3f, 0.55f, 1.0f, 1}},
    {"yellow", {1.0f, 0.88f, 0.25f, 1}}, {"cyan", {0.25f, 0.95f, 1.0f, 1}},
    {"purple", {0.75f, 0.4f, 1.0f, 1}},  {"orange", {1.0f, 0.58f, 0.18f, 1}},
};

// Bursts that also flash the screen, so that what happened is seen wherever the eye was: the
// star hurt tints it all red for a blink; a deflection lights the edges in the shield's colour; a
// kill, which comes often, only touches the edges in the meteoroid's colour.
void RegisterFlashes() {
  const Color hurt{1.0f, 0.25f, 0.2f, 1};
  for (const char* name : {"StarHitExplosion", "StarBurst"})
    sdl::RegisterScreenFlash(name, {0.3f, 0.22f, true, hurt});
  sdl::RegisterScreenFlash("ShieldFlash", {0.5f, 0.2f, false, {}});
  for (const char* colour : {"Red", "Blue", "Orange", "Purple", "Cyan", "Yellow"})
    sdl::RegisterScreenFlash(std::string(colour) + "MeteoroidExplosion", {0.26f, 0.14f, false, {}});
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
  for (const auto& c : kColours) {
    sdl::RegisterMaterialTint(c.name, c.color);
    overlay.orbit.push_back(c.color);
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
