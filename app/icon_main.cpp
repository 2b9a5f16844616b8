// Draws the app icons of the web build: the star, as the play scene dresses it, glowing on the
// arena's night. Run by the web build; writes icon-192.png and icon-512.png into a folder.
//
//   lumendrift_icon OUT_DIR
#include <cstdio>
#include <string>

#include "content/content.h"
#include "platform/icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumendrift_icon OUT_DIR\n");
    return 2;
  }
  ld::content::RegisterLooks();
  ld::IconLook star;
  star.shape = "glow";
  star.color = {1, 1, 0.85f, 1};
  // The glow spreads to about four times the star; this keeps it inside the circle launchers
  // keep of a maskable icon.
  star.size = 0.25f;
  for (int px : {192, 512}) {
    std::string path = std::string(argv[1]) + "/icon-" + std::to_string(px) + ".png";
    std::string error;
    if (!ld::DrawIconPng(star, px, path, error)) {
      std::fprintf(stderr, "lumendrift_icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
