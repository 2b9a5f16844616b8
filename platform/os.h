#pragma once
// Operating-system services: the plain-text share sheet, opening a web page in the system
// browser, quitting. A backend does the work: the desktop one (clipboard and a notice), the
// phone one (the share intent), or the recording one that headless runs and tests use.
#include <memory>
#include <string>
#include <vector>

namespace ld::os {

/// What the platform does for each service; all calls on the game thread.
class Backend {
 public:
  /// Destroys through the interface.
  virtual ~Backend() = default;
  /// Offers `subject` and `text` to the system's share sheet.
  virtual void share(const std::string& subject, const std::string& text) = 0;
  /// Opens `url` (already checked) in the system browser.
  virtual void openUrl(const std::string& url) = 0;
};

/// One recorded service call.
struct Call {
  std::string service;  ///< "share", "openUrl" or "quit"
  std::string first;    ///< share: the subject; openUrl: the address
  std::string second;   ///< share: the text
};

/// A backend that only remembers the calls (headless runs and tests).
class RecordingBackend : public Backend {
 public:
  /// Remembers a share call.
  void share(const std::string& subject, const std::string& text) override;
  /// Remembers an open-link call.
  void openUrl(const std::string& url) override;
  /// Every call so far, in order.
  std::vector<Call> calls;
};

/// Installs `backend` (null: a fresh recording backend); game thread, between frames.
void SetBackend(std::unique_ptr<Backend> backend);
/// Every call made since the backend was installed or the record cleared, quits included.
const std::vector<Call>& Calls();
/// Forgets the recorded calls.
void ClearCalls();

/// Shares plain text through the system's share sheet.
void Share(const std::string& subject, const std::string& text);
/// Opens one of the game's own web links (an http or https address of the build settings);
/// anything else is refused with one log line. Returns whether the link was opened.
bool OpenUrl(const std::string& url);
/// Ends the application at the end of this frame.
void Quit();
/// How many CPUs this process may run on (its affinity mask, not all the machine has); at least 1.
int UsableCpus();

/// The system's backend: on the desktop the share text goes to the clipboard with a notice and
/// links to the browser (platform/sdl/os_desktop.cpp); on the phone the share intent
/// (platform/android/share_jni.cpp). Install it in a windowed run.
std::unique_ptr<Backend> CreateSystemBackend();

/// The notice shown when a link cannot be opened.
inline constexpr const char* kLinkFailedNotice = "The link could not be opened";

/// A short message on screen (the desktop share's "copied" notice), drawn by the window.
namespace Notice {
/// Shows `text` for `seconds` of real time, replacing any notice on screen.
void show(const std::string& text, float seconds);
/// Whether a notice is on screen.
bool active();
/// The notice's text, "" when none.
std::string text();
/// Real seconds the notice stays on screen (0 when none), for fading it out.
float secondsLeft();
/// Counts the notice down by `dt` real seconds (the window calls it once a frame).
void advance(float dt);
}  // namespace Notice

/// The phone's share intent, one call per step, so the sequence can be checked off the phone.
class ShareSeam {
 public:
  /// Destroys through the interface.
  virtual ~ShareSeam() = default;
  /// Creates an empty intent.
  virtual void newIntent() = 0;
  /// Sets the intent's action to the named class constant ("ACTION_SEND").
  virtual void setAction(const std::string& constantName) = 0;
  /// Sets the intent's type ("text/plain").
  virtual void setType(const std::string& mimeType) = 0;
  /// Adds an extra under the named class constant ("EXTRA_SUBJECT", "EXTRA_TEXT").
  virtual void putExtra(const std::string& constantName, const std::string& value) = 0;
  /// Wraps the intent in a chooser with `title`.
  virtual void createChooser(const std::string& title) = 0;
  /// Starts the chooser on the host activity.
  virtual void startActivity() = 0;
};

/// Performs the share intent's sequence on `seam`.
void ShareThroughSeam(ShareSeam& seam, const std::string& subject, const std::string& body);

}  // namespace ld::os
