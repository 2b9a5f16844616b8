// The lumendrift binary: everything happens in RunApp, so tests can run it in-process too.
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ld::RunApp(args, std::cout, std::cerr);
}
