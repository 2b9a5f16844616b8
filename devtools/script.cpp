// Parsing checks everything that can be told from the text alone, so a script with a typo on
// line 40 is refused before it has run 39 lines of game.
#include "devtools/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/options.h"
#include "app/quoted.h"
#include "devtools/field_json.h"
#include "platform/ads.h"
#include "platform/decimal.h"
#include "platform/files.h"
#include "platform/presenter.h"
#include "platform/runtime.h"

namespace ld {

namespace {

using json = Json;

// Reads a text script into checked lines and then runs them one by one against a Session.
// ParseScript trims and splits each line and has CheckLine judge it, so a bad line stops the
// script before the game is touched. ScriptRunner::runLine relies on that check: it converts the
// same words again without looking at the result, so the two functions have to agree on every
// command. The game starts on an explicit start line or on the first line that needs it, and frame
// commands draw on one shared budget. RunScriptFile ties the steps together and returns 0 or 1.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// Splits a line into words; "double quoted" words may hold spaces. `restAt` receives, for each
/// word, the offset just after it (for commands that take the raw rest of the line).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::vector<size_t>& ends,
                std::string& error) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size()) return true;
    std::string w;
    // A quote counts only where a word begins, and there is no escape for a quote inside one. An
    // empty pair gives an empty word, while a quote in the middle of a bare word is an ordinary
    // character.
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "unclosed quote";
        return false;
      }
      w = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t start = i;
      while (i < line.size() && !IsSpace(line[i])) ++i;
      w = line.substr(start, i - start);
    }
    words.push_back(std::move(w));
    // For `set A Text.text Ready` the offsets are 3, 5, 15 and 21, so the raw value is whatever
    // follows offset 15.
    ends.push_back(i);
  }
}

// Text made only of blanks gives an empty string, as the first loop runs up to b. A carriage
// return counts as a blank, so lines ending in CR LF come out the same as plain ones.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsSpace(s[a])) ++a;
  while (b > a && IsSpace(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// The whole word must be used up, so "12x" and "1.5" are refused, as are an empty word and a
// number too large for long long. v may have been written even when the answer is false, as with
// "12x".
bool ToInt(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// "nan" and "inf" parse, but no steering or position means them: Clamp would turn a NaN stick
// into full right.
bool ToFloat(const std::string& s, float& v) { return !s.empty() && ParseDecimal(s, v) && std::isfinite(v); }

// Matches the exact spelling, case included, and leaves v alone when neither word fits.
bool ToOnOff(const std::string& s, bool& v, const char* yes, const char* no) {
  if (s == yes) v = true;
  else if (s == no) v = false;
  else return false;
  return true;
}

/// Checks one line's command and arguments as far as the text allows.
bool CheckLine(const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  const std::string& cmd = w[0];
  auto count = [&](size_t lo, size_t hi, const char* shape) {
    // The command itself is not counted. A line has at least one word by now, so the subtraction
    // cannot wrap.
    if (w.size() - 1 < lo || w.size() - 1 > hi) {
      error = cmd + " takes " + shape;
      return false;
    }
    return true;
  };
  long long n;
  float f;
  bool b;
  if (cmd == "setting") {
    if (!count(2, 2, "KEY VALUE")) return false;
    // The range is tested here because runLine casts the value to int without another look.
    if (!ToInt(w[2], n) || n < INT32_MIN || n > INT32_MAX) {
      error = "setting values are whole numbers, got " + Quoted(w[2]);
      return false;
    }
    return true;
  }
  if (cmd == "scene") {
    if (!count(1, 1, "menu or play")) return false;
    if (SceneIndexOf(w[1]) < 0) {
      error = "scene takes menu or play, got " + Quoted(w[1]);
      return false;
    }
    return true;
  }
  if (cmd == "seed") {
    if (!count(1, 1, "a whole number")) return false;
    // The number is parsed as signed, so the largest seed a script can give is that of a signed
    // 64-bit integer.
    if (!ToInt(w[1], n) || n < 0) {
      error = "seed takes a whole number, got " + Quoted(w[1]);
      return false;
    }
    return true;
  }
  if (cmd == "start" || cmd == "back") return count(0, 0, "no arguments");
  if (cmd == "stick") {
    if (!count(2, 2, "H V")) return false;
    if (!ToFloat(w[1], f) || !ToFloat(w[2], f)) {
      error = "stick takes two numbers from -1 to 1";
      return false;
    }
    return true;
  }
  if (cmd == "press" || cmd == "release" || cmd == "click") return count(1, 1, "a button path");
  if (cmd == "toggle") {
    if (!count(2, 2, "PATH on|off")) return false;
    if (!ToOnOff(w[2], b, "on", "off")) {
      error = "toggle takes on or off, got " + Quoted(w[2]);
      return false;
    }
    return true;
  }
  if (cmd == "frames") {
    if (!count(1, 1, "a number of frames")) return false;
    if (!ToInt(w[1], n) || n < 0) {
      error = "frames takes a whole number, got " + Quoted(w[1]);
      return false;
    }
    return true;
  }
  // Whether a path exists cannot be told from the text, so one word of any kind passes and runLine
  // reports a path that fails.
  if (cmd == "print") return count(1, 1, "PATH, helper, log, sounds, settings, scene, time or ad");
  if (cmd == "ad") {
    if (!count(1, 1, "close")) return false;
    if (w[1] != "close") {
      error = "ad takes close, got " + Quoted(w[1]);
      return false;
    }
    return true;
  }
  if (cmd == "safe-area") {
    if (!count(4, 4, "LEFT TOP RIGHT BOTTOM")) return false;
    for (int i = 1; i <= 4; ++i)
      if (!ToFloat(w[i], f) || !(f >= 0)) {
        error = "safe-area takes four numbers of window units, 0 or more, got " + Quoted(w[i]);
        return false;
      }
    return true;
  }
  if (cmd == "set") {
    // ParseScript cuts a set line to three words and moves the value to l.rest, so an empty rest
    // means the value was left out.
    if (w.size() < 3 || l.rest.empty()) {
      error =
          "set takes PATH position X Y [Z], PATH rotation DEG, PATH active true|false or PATH Type.field "
          "VALUE";
      return false;
    }
    if (w[2] == "position") {
      std::istringstream in(l.rest);
      std::string t;
      int k = 0;
      while (in >> t) {
        if (!ToFloat(t, f)) {
          error = "set position takes numbers, got " + Quoted(t);
          return false;
        }
        ++k;
      }
      // All the words have been read and counted by now, so a single coordinate is refused and so
      // is a fourth.
      if (k < 2 || k > 3) {
        error = "set position takes X Y [Z]";
        return false;
      }
      return true;
    }
    if (w[2] == "rotation") {
      if (!ToFloat(l.rest, f)) {
        error = "set rotation takes a number of degrees, got " + Quoted(l.rest);
        return false;
      }
      return true;
    }
    if (w[2] == "active") {
      if (!ToOnOff(l.rest, b, "true", "false")) {
        error = "set active takes true or false, got " + Quoted(l.rest);
        return false;
      }
      return true;
    }
    // Only the dot is required here; whether the type and field exist is found out by setField
    // when the line runs.
    if (w[2].find('.') == std::string::npos) {
      error = "set takes position, rotation, active or Type.field, got " + Quoted(w[2]);
      return false;
    }
    return true;
  }
  error = "unknown command " + Quoted(cmd);
  return false;
}

/// A bare word in a `set` value is taken as a string, so `set A Text.text Ready` needs no quotes.
std::string ValueAsJson(const std::string& raw) {
  // Text that is already JSON keeps its type: 5 stays a number, true a boolean and "5" in quotes a
  // string. Ready is not JSON, so it becomes the string "Ready".
  if (json::accept(raw)) return raw;
  // The replace handler swaps invalid UTF-8 for a replacement character, where the default would
  // throw.
  return json(raw).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptLine>& out,
                 std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank lines and comments are counted too, so the number in an error matches the one an
    // editor shows.
    ++number;
    std::string t = Trim(line);
    // A '#' starts a comment only at the beginning of a line; further on it is part of a word.
    if (t.empty() || t[0] == '#') continue;
    ScriptLine l;
    l.number = number;
    std::vector<size_t> ends;
    std::string why;
    if (!SplitWords(t, l.words, ends, why)) {
      error = fileName + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    if (l.words[0] == "set" && l.words.size() >= 3) {
      // The value is cut from the raw text rather than joined from words, which would lose its
      // quotes and inner spacing. The whole line has been split before this, so a word in the
      // value that opens a quote must also close it.
      l.rest = Trim(std::string_view(t).substr(ends[2]));
      l.words.resize(3);
    }
    if (!CheckLine(l, why)) {
      error = fileName + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    // Lines before a bad one are already in `out` when parsing fails, so a caller must not run
    // them after a false result.
    out.push_back(std::move(l));
  }
  return true;
}

ScriptRunner::ScriptRunner(Session& session, int startIndex, long long frameBudget, std::ostream& out)
    : session_(session), startIndex_(startIndex), budget_(frameBudget), out_(out) {}

// Lets a script leave out the start line: the first command that needs the game starts it in the
// scene chosen so far.
bool ScriptRunner::ensureStarted(std::string& error) {
  if (session_.started()) return true;
  return session_.start(startIndex_, error);
}

// Stops at the first line that fails; what earlier lines did to the game stays done.
bool ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& fileName,
                       std::string& error) {
  for (auto& l : lines) {
    std::string why;
    if (!runLine(l, why)) {
      error = fileName + ":" + std::to_string(l.number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ScriptRunner::runLine(const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  const std::string& cmd = w[0];
  long long n = 0;
  float h = 0, v = 0;
  bool b = false;

  // Settings are handled ahead of ensureStarted, so a script can set them before the game starts
  // without starting it.
  if (cmd == "setting") {
    ToInt(w[2], n);
    session_.settings().setInt(w[1], static_cast<int>(n));
    return true;
  }
  if (cmd == "scene" || cmd == "seed") {
    // An implicit start counts as well: after `frames 10`, a scene or seed line is refused even
    // though no start line was given.
    if (session_.started()) {
      error = cmd + " must come before start";
      return false;
    }
    if (cmd == "scene") {
      startIndex_ = SceneIndexOf(w[1]);
    } else {
      ToInt(w[1], n);
      session_.setSeed(static_cast<uint64_t>(n));
    }
    return true;
  }
  if (cmd == "start") {
    if (session_.started()) {
      error = "start given twice";
      return false;
    }
    return session_.start(startIndex_, error);
  }

  // Everything below needs a running game.
  if (!ensureStarted(error)) return false;

  if (cmd == "frames") {
    ToInt(w[1], n);
    // A negative budget means no limit. With a budget of 100, `frames 80` runs in full and a
    // following `frames 50` is cut to 20; later frames lines then ask for 0, while other commands
    // still run.
    if (budget_ >= 0 && n > budget_) n = budget_;
    long long ran = session_.frames(n);
    // The budget is charged with the count that session_.frames returned, not with the number
    // asked for.
    if (budget_ >= 0) budget_ -= ran;
    return true;
  }
  if (cmd == "stick") {
    ToFloat(w[1], h);
    ToFloat(w[2], v);
    session_.stick(h, v);
    return true;
  }
  if (cmd == "press") return session_.press(w[1], error);
  if (cmd == "release") return session_.release(w[1], error);
  if (cmd == "click") return session_.click(w[1], error);
  if (cmd == "toggle") {
    ToOnOff(w[2], b, "on", "off");
    return session_.toggle(w[1], b, error);
  }
  if (cmd == "back") {
    session_.back();
    return true;
  }
  if (cmd == "ad") return session_.closeAd(error);
  if (cmd == "safe-area") {
    float in[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) ToFloat(w[i + 1], in[i]);
    // Only a window has screen edges to keep clear; a headless run has none and ignores it.
    if (Presenter* p = session_.rt().presenter()) p->setSafeAreaInsets(in[0], in[1], in[2], in[3]);
    return true;
  }
  if (cmd == "set") {
    if (w[2] == "position") {
      std::istringstream in(l.rest);
      float xyz[3] = {0, 0, 0};
      std::string t;
      int k = 0;
      while (in >> t && k < 3) ToFloat(t, xyz[k++]);
      GameObject* o = session_.object(w[1]);
      // With `set A position 1 2` the third number is filled in from the object's present z;
      // leaving it at 0 would move the object in depth.
      if (k == 2 && o) xyz[2] = o->transform().position().z;  // X Y keeps the depth
      return session_.setPosition(w[1], {xyz[0], xyz[1], xyz[2]}, error);
    }
    if (w[2] == "rotation") {
      ToFloat(l.rest, h);
      return session_.setRotation(w[1], h, error);
    }
    if (w[2] == "active") {
      ToOnOff(l.rest, b, "true", "false");
      return session_.setActive(w[1], b, error);
    }
    return session_.setField(w[1], w[2], ValueAsJson(l.rest), error);
  }
  if (cmd == "print") {
    // The fixed names are tried before paths, so an object whose whole path is "log" or "time"
    // cannot be printed with this command.
    const std::string& what = w[1];
    json line;
    if (what == "helper") {
      line["helper"] = session_.helper();
    } else if (what == "log") {
      line["log"] = session_.logSince();
    } else if (what == "sounds") {
      line["sounds"] = session_.soundsSince();
    } else if (what == "settings") {
      json s = json::object();
      for (auto& [k, val] : session_.settings().values()) s[k] = val;
      line["settings"] = std::move(s);
    } else if (what == "scene") {
      line["scene"] = session_.rt().scene().name();
      line["index"] = session_.activeScene();
    } else if (what == "time") {
      const Runtime& rt = session_.rt();
      line["time"] = {{"timeScale", FloatJson(rt.timeScale())},
                      {"fixedDeltaTime", FloatJson(rt.fixedDeltaTime())},
                      {"frame", rt.frameCount()}};
    } else if (what == "ad") {
      line["ad"] = {{"open", ads::Overlay::active()},
                    {"kind", ads::Overlay::kind()},
                    {"closable", ads::Overlay::closeAvailable()}};
    } else {
      line = session_.print(what, error);
      // A null result is how session_.print signals failure, and the line then ends without
      // output.
      if (line.is_null()) return false;
    }
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Flushing after each line lets a program reading through a pipe see the answer before the
    // script goes on.
    out_.flush();
    return true;
  }
  // ParseScript refuses unknown commands, so a parsed line gets here only if CheckLine accepts a
  // command that has no branch above.
  error = "unknown command \"" + cmd + "\"";
  return false;
}

int RunScriptFile(const std::string& path, Session& session, int startIndex, long long frameBudget,
                  std::ostream& out, std::ostream& err) {
  std::string text;
  const files::ReadStatus read = files::ReadRegularFile(path, kMaxScriptBytes, text);
  if (read != files::ReadStatus::Ok) {
    err << path << ": "
        << (read == files::ReadStatus::Absent || read == files::ReadStatus::Unreadable
                ? std::string("cannot open the script")
                : "the script " + files::describe(read, kMaxScriptBytes))
        << '\n';
    return 1;
  }
  std::vector<ScriptLine> lines;
  std::string error;
  // The whole file is parsed before the runner exists, so a mistake on the last line leaves the
  // session unstarted by this script.
  if (!ParseScript(text, path, lines, error)) {
    err << error << '\n';
    return 1;
  }
  ScriptRunner runner(session, startIndex, frameBudget, out);
  if (!runner.run(lines, path, error)) {
    err << error << '\n';
    return 1;
  }
  // A frame budget longer than the script keeps the game running with the last inputs.
  if (runner.framesLeft() > 0) {
    if (!session.started() && !session.start(startIndex, error)) {
      err << error << '\n';
      return 1;
    }
    session.frames(runner.framesLeft());
  }
  return 0;
}

}  // namespace ld
