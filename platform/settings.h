#pragma once
// Stored settings: integers by string key, kept in memory and (optionally) in one file that is
// written atomically (temporary file, flush, rename). A damaged file is set aside and the
// defaults are used, with one log line; it never stops the game. One game at a time saves a
// data folder; a file that exists but cannot be read is never written over.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files.h"

namespace ld {

/// Integer settings by key. Without a path it is an in-memory store (tests).
class Settings {
 public:
  /// An in-memory store.
  Settings() = default;
  /// A store backed by `filePath`, loaded at once. Problems are reported through `loadMessage()`.
  explicit Settings(std::string filePath);
  /// Releases the data folder.
  ~Settings();
  /// Moves the store (its file goes with it).
  Settings(Settings&&) = default;
  /// Moves the store (its file goes with it).
  Settings& operator=(Settings&&) = default;

  /// The value under `key`, or `def` when absent.
  int getInt(std::string_view key, int def) const;
  /// Stores `value` under `key`; the change reaches the file at the end of the frame. An empty
  /// key, or a store the file could not hold (64 KiB), is refused: false, said once.
  bool setInt(std::string_view key, int value);
  /// Stores a value that changes all the time (a running score), refused as setInt refuses: a
  /// change reaches the file at the next scene change, freeze, focus loss or quit, and at most
  /// kDeferredWriteSeconds of real time later in any case.
  bool setIntDeferred(std::string_view key, int value);
  /// The longest a deferred change waits for the file, in real seconds.
  static constexpr double kDeferredWriteSeconds = 2.0;
  /// Whether `key` holds a value.
  bool hasKey(std::string_view key) const;
  /// Removes every value.
  void clear();
  /// Every stored value (tests and tools).
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

  /// Writes the file now if anything changed since the last write. False when writing failed
  /// (the old file stays, the changes wait for the next call; the first failure is reported and
  /// noticed on screen) or when this store does not save (see saving()).
  bool flush();
  /// The runtime's end-of-frame write point (`nowSeconds`: a steady real clock): writes at once
  /// what setInt changed, and what setIntDeferred changed once kDeferredWriteSeconds have passed
  /// since the last write.
  void maybeFlush(double nowSeconds);
  /// Whether values changed since the last write.
  bool dirty() const { return dirty_; }
  /// Number of times the file was written (for tests and tools).
  int writes() const { return writes_; }
  /// The backing file, "" for a store in memory.
  const std::string& path() const { return path_; }
  /// The one log line produced while loading ("" when the file was fine or absent).
  const std::string& loadMessage() const { return loadMessage_; }
  /// Whether this store writes its file: not when another game holds the data folder, or the
  /// file was there but could not be read or set aside.
  bool saving() const { return saving_; }
  /// Where problems after loading go (a failed save, a refused value); any thread that writes.
  void setReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

  /// Serialises values to the file format (used by the writer and by tests).
  static std::string encode(const std::map<std::string, int, std::less<>>& values);
  /// Like encode, into `out` (its room is reused: a save allocates nothing).
  static void encode(const std::map<std::string, int, std::less<>>& values, std::string& out);
  /// Parses the file format; nullopt when the text is damaged in any way.
  static std::optional<std::map<std::string, int, std::less<>>> decode(std::string_view text);

 private:
  void report(const std::string& line) const;
  std::map<std::string, int, std::less<>> values_;
  std::string path_;
  std::string target_;   // path_ with links followed: where writes go
  std::string tmpPath_;  // the file a save writes before it renames it over target_
  std::string dirPath_;  // target_'s folder, flushed after the rename
  std::string encoded_;  // the last save's text, its room kept for the next
  std::unique_ptr<files::FileLock> lock_;
  std::function<void(const std::string&)> reporter_;
  std::size_t bytes_ = 0;  // the file's key lines, so a refused write is seen before it is made
  bool saving_ = true;
  bool saveFailing_ = false;
  bool refusalSaid_ = false;
  std::string loadMessage_;
  bool dirty_ = false;
  bool urgent_ = false;     // a change made with setInt waits for the file
  bool deferring_ = false;  // inside setIntDeferred
  int writes_ = 0;
  double lastWrite_ = -1e9;
};

/// Stored settings of the current runtime.
namespace Prefs {
/// The value under `key` in the current runtime's store, or `def`.
int getInt(std::string_view key, int def);
/// Stores `value` under `key`; the file follows at the end of the frame.
void setInt(std::string_view key, int value);
/// Stores a value that changes all the time; the file follows within a few seconds at most.
void setIntDeferred(std::string_view key, int value);
/// Whether `key` holds a value.
bool hasKey(std::string_view key);
}  // namespace Prefs

}  // namespace ld
