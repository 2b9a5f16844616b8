// Hand-written parsing: the option set is small and fixed.
#include "app/options.h"

#include <charconv>

namespace ld {

namespace {

// The whole string must be the number: from_chars skips no spaces and takes no plus sign, and the
// end check refuses trailing text. So "12" and "-3" pass, while " 5", "+5" and "12x" fail, as does
// a number too large for long long. Range limits are the caller's work.
bool ParseWhole(const std::string& s, long long& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "1920x1080": two whole numbers of pixels, each 64..16384.
bool ParseSize(const std::string& s, int& w, int& h) {
  // The split is at the first x, so "1x2x3" leaves "2x3" as the height, which does not parse.
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseWhole(s.substr(0, x), a) || !ParseWhole(s.substr(x + 1), b)) return false;
  // The range is checked before narrowing to int, and w and h are written only once both sides
  // have passed.
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  w = int(a);
  h = int(b);
  return true;
}

// "0,0,40,0": four whole numbers of pixels, each 0..4096.
bool ParseInsets(const std::string& s, int (&out)[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three numbers must end at a comma and the fourth takes all the rest. "1,2,3" fails
    // for want of a third comma; "1,2,3,4,5" fails because "4,5" is not a whole number.
    size_t end = i < 3 ? s.find(',', start) : s.size();
    if (end == std::string::npos) return false;
    long long v = 0;
    if (!ParseWhole(s.substr(start, end - start), v) || v < 0 || v > 4096) return false;
    out[i] = int(v);
    start = end + 1;
  }
  return true;
}

// Seeds use the full unsigned 64-bit range, which ParseWhole cannot hold: 18446744073709551615 is
// accepted, and one more overflows and is refused.
bool ParseSeed(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

/// `s` in double quotes as one printable line: control bytes escaped, a long value cut short.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  // The limit counts bytes of input, not of output, where one control byte becomes four
  // characters.
  for (size_t i = 0; i < s.size() && i < 80; ++i) {
    // Unsigned, so that bytes from 0x80 up do not turn negative and get escaped as control bytes;
    // they pass through unchanged.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += std::string("\\") + static_cast<char>(c);
    else if (c < 0x20 || c == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      // The high half of the byte comes first: 0x1b gives 1 and then b, printed as \x1b.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + (s.size() > 80 ? "...\"" : "\"");
}

}  // namespace

// Written by hand and not read by ParseOptions, so a new option has to be added in both places.
const char* UsageText() {
  return "usage: lumendrift [options]\n"
         "  --headless         no window, no audio device, fixed frame time\n"
         "  --frames N         stop after N frames, exit 0\n"
         "  --seed S           seed of the run's random source\n"
         "  --scene menu|play  first scene (default menu)\n"
         "  --scenes DIR       folder of scene files (default: the build's own scenes/)\n"
         "  --data-dir DIR     folder of the stored settings (default: the user's data folder)\n"
         "  --script FILE      run a scenario script (docs/scripts.md), print its JSON lines\n"
         "  --screenshot FILE  save the last drawn frame as a PNG\n"
         "  --window WxH       the window's size in pixels (default 1280x720)\n"
         "  --ads MODE         simulated ad network: fill (default), nofill, offline, slow\n"
         "  --verbose          echo the debug log to stderr\n"
         "  --autoplay         the built-in pilot plays one run from the menu and back\n"
         "  --summary          print how the run went as one JSON line at the end\n"
         "  --safe-area L,T,R,B  screen edges kept clear of the HUD, in pixels (a notch)\n"
         "  --record FILE      record the run's inputs and state checkpoints (docs/recordings.md)\n"
         "  --replay FILE      replay a recording headless; exit 1 where it diverges\n"
         "  --balance N        play N seeded autoplay runs (from --seed, default 1) in parallel;\n"
         "                     print how far they got and write --balance-csv FILE (balance.csv)\n"
         "  --balance-jobs N   balance runs at a time (default: the CPUs this process may use)\n"
         "  --help, --version\n";
}

// The index is what Session::start receives, and a replay maps a recorded first scene of 1 back to
// "play", so the numbers must stay in step. The -1 also serves ParseOptions as its test for a bad
// name.
int SceneIndexOf(const std::string& name) {
  if (name == "menu") return 0;
  if (name == "play") return 1;
  return -1;
}

// Fills `out` in one pass over the arguments, then checks which options may go together. When an
// option is repeated the last value wins, and after an Error `out` may be partly filled. main()
// parses the arguments once before RunApp parses them again, so parsing must have no effect beyond
// `out` and `error`.
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  bool csvGiven = false, jobsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves the loop's own index past it, so that it is not read again
    // as an option. It is taken even when it starts with a dash, which lets "--frames -5" reach
    // the range check and its clearer message.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--summary") {
      out.summary = true;
    } else if (a == "--help" || a == "-h") {
      // Only noted here: parsing goes on, so a bad option after --help is still an error.
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--frames") {
      if (!value(v)) return ParseResult::Error;
      // GameApp::event reads a negative count as no limit, so one typed by hand is refused. Zero
      // is allowed and ends the run before its first frame.
      if (!ParseWhole(v, out.frames) || out.frames < 0) {
        error = "--frames takes a whole number of frames, got " + Quoted(v);
        return ParseResult::Error;
      }
    } else if (a == "--seed") {
      if (!value(v)) return ParseResult::Error;
      if (!ParseSeed(v, out.seed)) {
        error = "--seed takes a whole number, got " + Quoted(v);
        return ParseResult::Error;
      }
    } else if (a == "--scene") {
      if (!value(v)) return ParseResult::Error;
      if (SceneIndexOf(v) < 0) {
        error = "--scene takes menu or play, got " + Quoted(v);
        return ParseResult::Error;
      }
      out.scene = v;
    } else if (a == "--ads") {
      if (!value(v)) return ParseResult::Error;
      if (v != "fill" && v != "nofill" && v != "offline" && v != "slow") {
        error = "--ads takes fill, nofill, offline or slow, got " + Quoted(v);
        return ParseResult::Error;
      }
      out.ads = v;
    } else if (a == "--window") {
      if (!value(v)) return ParseResult::Error;
      if (!ParseSize(v, out.windowWidth, out.windowHeight)) {
        error = "--window takes a size such as 1920x1080 (64 to 16384 pixels a side), got " + Quoted(v);
        return ParseResult::Error;
      }
    } else if (a == "--balance") {
      if (!value(v)) return ParseResult::Error;
      // At least 1, because a balance of 0 stands for no balance runs in the checks below and in
      // main().
      if (!ParseWhole(v, out.balance) || out.balance < 1 || out.balance > kMaxBalanceRuns) {
        error = "--balance takes a number of runs from 1 to " + std::to_string(kMaxBalanceRuns) + ", got " +
                Quoted(v);
        return ParseResult::Error;
      }
    } else if (a == "--safe-area") {
      if (!value(v)) return ParseResult::Error;
      if (!ParseInsets(v, out.safeArea)) {
        error = "--safe-area takes four pixel counts LEFT,TOP,RIGHT,BOTTOM (0 to 4096), got " + Quoted(v);
        return ParseResult::Error;
      }
    } else if (a == "--balance-jobs") {
      long long jobs = 0;
      if (!value(v)) return ParseResult::Error;
      if (!ParseWhole(v, jobs) || jobs < 1 || jobs > 1024) {
        error = "--balance-jobs takes a number of runs at a time from 1 to 1024, got " + Quoted(v);
        return ParseResult::Error;
      }
      out.balanceJobs = int(jobs);
      // A flag is kept because the stored number alone would not tell the later check that the
      // option was typed.
      jobsGiven = true;
    } else if (a == "--scenes" || a == "--data-dir" || a == "--script" || a == "--screenshot" ||
               a == "--record" || a == "--replay" || a == "--balance-csv") {
      if (!value(v)) return ParseResult::Error;
      // An empty string in these fields means the option was not given, so an empty value would
      // otherwise be ignored without a word.
      if (v.empty()) {
        error = a + " needs a non-empty value";
        return ParseResult::Error;
      }
      // The flag stays set when other path options follow. In the choice below, --screenshot is
      // the final fallback: a name added to the list above needs its own arm, or its value lands
      // in the screenshot path.
      csvGiven = csvGiven || a == "--balance-csv";
      (a == "--scenes"        ? out.scenesDir
       : a == "--data-dir"    ? out.dataDir
       : a == "--script"      ? out.script
       : a == "--record"      ? out.record
       : a == "--replay"      ? out.replay
       : a == "--balance-csv" ? out.balanceCsv
                              : out.screenshot) = v;
    } else {
      error = "unknown option " + Quoted(a);
      return ParseResult::Error;
    }
  }
  // These checks wait until the loop is over, so the order of the options does not matter.
  if (!out.replay.empty() && (out.autoplay || !out.script.empty() || !out.record.empty())) {
    error = "--replay plays the recorded inputs alone; it takes no --autoplay, --script or --record";
    return ParseResult::Error;
  }
  if (!out.script.empty() && (out.autoplay || !out.record.empty())) {
    error = "--script drives the run itself; it takes no --autoplay or --record";
    return ParseResult::Error;
  }
  // When both were given without --balance, the message names --balance-csv alone.
  if ((csvGiven || jobsGiven) && out.balance == 0) {
    error = std::string(csvGiven ? "--balance-csv" : "--balance-jobs") + " goes with --balance N";
    return ParseResult::Error;
  }
  // --autoplay is not refused here, since balance runs are autoplay runs already.
  if (out.balance > 0 &&
      (!out.script.empty() || !out.record.empty() || !out.replay.empty() || !out.screenshot.empty())) {
    error = "--balance plays its own autoplay runs; it takes no --script, --record, --replay or --screenshot";
    return ParseResult::Error;
  }
  // Help wins over version when both are given, but a refused combination above is reported before
  // either.
  if (out.help) return ParseResult::Help;
  if (out.version) return ParseResult::Version;
  return ParseResult::Run;
}

}  // namespace ld
