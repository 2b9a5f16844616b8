#pragma once
// Recordings of a run: what the player put in on every frame and checkpoints of the game state,
// so that a replay can repeat the run exactly and name the first place where it went another way.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/player_inputs.h"
#include "devtools/state_hash.h"

namespace ld {

class Session;

/// The state hash taken after frame `frame`; objects refer to Recording::paths by index.
struct Checkpoint {
  /// One active object: its path's index, its hash and its parts' hashes.
  struct Object {
    uint32_t path = 0;
    uint64_t hash = 0;
    std::vector<uint32_t> parts;
  };
  uint64_t frame = 0;           ///< taken after this frame
  uint64_t total = 0;           ///< the hash of the whole state
  std::vector<Object> objects;  ///< in creation order
};

/// Everything a replay needs: how the run started, its inputs and its checkpoints.
struct Recording {
  static constexpr uint32_t kFormat = 3;  ///< the file format this build writes and reads
  std::string buildVersion;               ///< the build that made it (ld::build::VERSION)
  bool complete = true;                   ///< false: the run was cut short; this is the part kept
  uint64_t seed = 1;                      ///< the run's random seed
  int firstScene = 0;                     ///< the build index the run started in
  std::string ads = "fill";               ///< the simulated ad network's mode
  uint64_t scenes = 0;                    ///< ScenesFingerprint of the scene files played
  std::map<std::string, int> settings;    ///< the stored settings at start
  uint64_t frames = 0;                    ///< frames the run lasted
  std::vector<float> frameTimes;          ///< a window's real frame times; empty: the fixed headless step
  std::vector<InputEvent> inputs;         ///< in frame order
  std::vector<std::string> paths;         ///< object paths that checkpoints name
  std::vector<Checkpoint> checkpoints;    ///< in frame order
};

/// The largest recording a replay reads: an hour's run in a window is a few tens of MiB.
inline constexpr std::uintmax_t kMaxRecordingBytes = 512u << 20;

/// Frames between two checkpoints.
inline constexpr uint64_t kCheckpointEvery = 60;

/// The file bytes of `rec`: magic, format, body, checksum.
std::string EncodeRecording(const Recording& rec);
/// Reads file bytes; false with one line in `error` when damaged, truncated or foreign, or when
/// the frame count disagrees with the checkpoints and inputs the file holds.
bool DecodeRecording(std::string_view bytes, Recording& out, std::string& error);
/// A hash of every scene file (.json) under `dir`, by relative path and contents: a replay on
/// other scene data cannot repeat the run.
uint64_t ScenesFingerprint(const std::string& dir);

/// Frames between two saves of a recording still being made: a run cut short (Ctrl+C, a crash)
/// keeps what came before its last save.
inline constexpr uint64_t kRecordingSaveEvery = 10 * kCheckpointEvery;

/// Writes `rec` to `path` so that the file holds the old recording or the new one whole (a
/// temporary file renamed over it); false with `error`.
bool SaveRecording(const std::string& path, const Recording& rec, std::string& error);
/// Reads and checks the recording at `path` (also that it is of this build); false with `error`.
bool LoadRecording(const std::string& path, Recording& out, std::string& error);

/// Keeps a recording of a run as it goes: call begin before the first frame and afterFrame after
/// each one.
class Recorder {
 public:
  /// Before the run starts: notes its seed, first scene, ad network and stored settings, and
  /// points the log of `inputs` at this recording.
  void begin(Session& session, uint64_t seed, int firstScene, const std::string& ads, uint64_t scenes,
             PlayerInputs& inputs);
  /// After each frame: counts it and takes a checkpoint every kCheckpointEvery frames.
  void afterFrame(Session& session);
  /// The recording so far.
  const Recording& recording() const { return rec_; }
  /// Writes the recording so far to `path`, marked complete or cut short; false with `error`.
  bool save(const std::string& path, bool complete, std::string& error);

 private:
  uint32_t pathIndex(const std::string& path);
  Recording rec_;
  StateHash scratch_;
  std::map<std::string, uint32_t, std::less<>> pathIds_;
  PlayerInputs* inputs_ = nullptr;
};

/// Feeds a recording's inputs back and compares the checkpoints.
class Replayer {
 public:
  explicit Replayer(const Recording& rec) : rec_(rec) {}
  /// Before frame `inputs.frame`: applies that frame's recorded inputs given before it.
  void beforeFrame(PlayerInputs& inputs);
  /// In the event step of frame `inputs.frame`: applies the window inputs it got there.
  void duringFrame(PlayerInputs& inputs);
  /// After a frame: compares the checkpoint due, if any; false once the run went another way.
  bool afterFrame(Session& session, uint64_t framesRun);
  /// Whether every recorded frame has run.
  bool done(uint64_t framesRun) const { return framesRun >= rec_.frames; }
  /// What differed at the first diverging checkpoint (several lines), "" when nothing did.
  const std::string& mismatch() const { return mismatch_; }
  /// Checkpoints compared and found equal so far.
  std::size_t matched() const { return compared_; }

 private:
  const Recording& rec_;
  std::size_t nextInput_ = 0, nextCheck_ = 0, compared_ = 0;
  StateHash scratch_;
  std::string mismatch_;
};

}  // namespace ld
