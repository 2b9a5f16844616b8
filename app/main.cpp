// The lumendrift binary: everything happens in RunApp, so tests can run it in-process too.
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "devtools/balance.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Balance runs start copies of this very binary, so they are played from here, not in RunApp.
  ld::AppOptions options;
  std::string error;
  if (ld::ParseOptions(args, options, error) == ld::ParseResult::Run && options.balance > 0)
    return ld::RunBalance(options, std::cout, std::cerr);
  return ld::RunApp(args, std::cout, std::cerr);
}
