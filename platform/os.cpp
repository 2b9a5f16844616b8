// Operating-system services through the installed backend, and the share intent's sequence.
#include "platform/os.h"

#include <algorithm>
#include <thread>
#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif
#include <string_view>

#include "build_settings.h"
#include "platform/runtime.h"

namespace ld::os {

namespace {

// Shares and accepted links are recorded in one process-wide State and then handed to the
// installed backend, while a quit is recorded and passed to App. State starts with a recording
// backend, so calls work before SetBackend. It also holds the single on-screen notice, which
// advance counts down.
constexpr float kLinkNoticeSeconds = 2.5f;

struct State {
  std::unique_ptr<Backend> backend = std::make_unique<RecordingBackend>();
  std::vector<Call> calls;
  std::string noticeText;
  float noticeLeft = 0;
};

State& S() {
  // Built on first use, so callers do not depend on the initialization order of globals.
  static State s;
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

/// Only the game's own pages may be opened: an outside text must never pick what the system
/// launches.
bool IsOwnWebLink(std::string_view url) {
  if (!StartsWith(url, "https://") && !StartsWith(url, "http://")) return false;
  const char* own[] = {ld::build::LINK_COMMUNITY, ld::build::LINK_FACEBOOK, ld::build::LINK_INSTAGRAM,
                       ld::build::LINK_TWITTER,   ld::build::LINK_STORE,    ld::build::LINK_PRIVACY};
  // Compares the whole text, so a listed address with anything appended is refused.
  return std::any_of(std::begin(own), std::end(own), [&](const char* link) { return url == link; });
}

}  // namespace

void RecordingBackend::share(const std::string& subject, const std::string& text) {
  calls.push_back({"share", subject, text});
}

void RecordingBackend::openUrl(const std::string& url) { calls.push_back({"openUrl", url, {}}); }

void SetBackend(std::unique_ptr<Backend> backend) {
  // The record is cleared along with the swap, so Calls never mixes two backends.
  S().backend = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
  S().calls.clear();
}

const std::vector<Call>& Calls() { return S().calls; }
void ClearCalls() { S().calls.clear(); }

void Share(const std::string& subject, const std::string& text) {
  S().calls.push_back({"share", subject, text});
  S().backend->share(subject, text);
}

bool OpenUrl(const std::string& url) {
  if (!IsOwnWebLink(url)) {
    // Without a runtime the log line is skipped, but the notice is still set.
    if (Runtime::hasCurrent()) Log::write("Refused to open a link that is not one of the game's web pages");
    Notice::show(kLinkFailedNotice, kLinkNoticeSeconds);
    return false;
  }
  S().calls.push_back({"openUrl", url, {}});
  S().backend->openUrl(url);
  return true;
}

void Quit() {
  S().calls.push_back({"quit", {}, {}});
  // Without a runtime, only the record shows the request.
  if (Runtime::hasCurrent()) App::quit();
}

namespace Notice {
void show(const std::string& text, float seconds) {
  S().noticeText = text;
  S().noticeLeft = seconds;
}
bool active() { return S().noticeLeft > 0; }
// The stored text outlives the countdown, so active decides whether it is returned.
std::string text() { return active() ? S().noticeText : std::string(); }
float secondsLeft() { return S().noticeLeft; }
// Stops at zero: 0.1 seconds left minus a 0.25 second frame gives 0.
void advance(float dt) { S().noticeLeft = std::max(0.0f, S().noticeLeft - dt); }
}  // namespace Notice

void ShareThroughSeam(ShareSeam& seam, const std::string& subject, const std::string& body) {
  // The intent must exist before the steps that fill it, and be filled before the chooser wraps
  // it.
  seam.newIntent();
  seam.setAction("ACTION_SEND");
  seam.setType("text/plain");
  seam.putExtra("EXTRA_SUBJECT", subject);
  seam.putExtra("EXTRA_TEXT", body);
  seam.createChooser("Share Via");
  seam.startActivity();
}

int UsableCpus() {
#if !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // A taskset or a container's share, not every CPU of the machine.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  // Also reached when the affinity query fails; hardware_concurrency may return 0 when the count
  // is unknown, hence the minimum of 1.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace ld::os
