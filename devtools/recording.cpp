// Recording files, the player's inputs and replays (see recording.h).
#include "devtools/recording.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "app/session.h"
#include "build_settings.h"
#include "platform/files.h"

namespace ld {

namespace {

// Turns a recorded run into checksummed bytes and back, and takes or compares checkpoints while a
// run plays. EncodeRecording and DecodeRecording go through the fields in the same fixed order, so
// a change to one has to be made in the other. While recording, begin ties the input log to the
// recording, afterFrame adds frame times and checkpoints, and save can write what has gathered at
// any point. In a replay, beforeFrame and duringFrame share one cursor over the inputs while
// afterFrame moves another over the checkpoints; both only go forward, which is why the decoder
// insists on frame order.
constexpr char kMagic[8] = {'L', 'D', 'R', 'E', 'C', 'O', 'R', 'D'};

class Writer {
 public:
  std::string out;
  // Values go out as the bytes they have in memory, so the file follows the machine's byte order
  // and Reader can take them back with a plain memcpy.
  void raw(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
  void u8(uint8_t v) { raw(&v, 1); }
  void u32(uint32_t v) { raw(&v, 4); }
  void u64(uint64_t v) { raw(&v, 8); }
  void i32(int32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void str(std::string_view s) {
    u32(static_cast<uint32_t>(s.size()));
    raw(s.data(), s.size());
  }
};

/// Reads what Writer wrote; any read past the end sets `bad` and yields zeros.
class Reader {
 public:
  Reader(std::string_view data) : d_(data) {}
  bool bad = false;
  // Once raised, `bad` stays set, so the decoder can read many fields in a row and test the flag
  // later. A failed read leaves pos_ where it was, so pos_ never passes the end and d_.size() -
  // pos_ cannot wrap.
  bool raw(void* p, std::size_t n) {
    if (n == 0) return !bad;  // an empty buffer's address may be null
    if (bad || d_.size() - pos_ < n) {
      bad = true;
      std::memset(p, 0, n);
      return false;
    }
    std::memcpy(p, d_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  template <class T>
  T get() {
    T v;
    raw(&v, sizeof v);
    return v;
  }
  uint8_t u8() { return get<uint8_t>(); }
  uint32_t u32() { return get<uint32_t>(); }
  uint64_t u64() { return get<uint64_t>(); }
  int32_t i32() { return get<int32_t>(); }
  float f32() { return get<float>(); }
  std::string str() {
    uint32_t n = u32();
    // The length is tested first because substr would quietly return a shorter string instead of
    // failing.
    if (bad || d_.size() - pos_ < n) {
      bad = true;
      return {};
    }
    std::string s(d_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  /// A count of items of at least `itemBytes` each; a count larger than the bytes left is damage.
  uint32_t count(std::size_t itemBytes) {
    uint32_t n = u32();
    // The product is taken in 64 bits, as a damaged count near 4 billion times 22 would wrap in
    // 32. With 100 bytes left, 5 inputs of 22 bytes need 110, so the count is refused and 0 is
    // returned, which keeps the caller's resize from asking for gigabytes.
    if (!bad && static_cast<uint64_t>(n) * itemBytes > d_.size() - pos_) bad = true;
    return bad ? 0 : n;
  }
  bool atEnd() const { return pos_ == d_.size(); }

 private:
  std::string_view d_;
  std::size_t pos_ = 0;
};

/// Whether the header's frame count fits what the file holds: a checkpoint after every 60th frame,
/// inputs in frame order within the run. A replay of a made-up count would run for ever.
bool CheckContents(const Recording& rec, std::string& error) {
  if (rec.frames == 0) {
    error = "the recording holds no frames";
    return false;
  }
  // The division drops a last stretch shorter than 60 frames: a run of 130 frames needs 2
  // checkpoints and one of 59 needs none.
  if (rec.checkpoints.size() != rec.frames / kCheckpointEvery) {
    error = "the recording claims " + std::to_string(rec.frames) + " frames but holds " +
            std::to_string(rec.checkpoints.size()) + " checkpoints (one every " +
            std::to_string(kCheckpointEvery) + " frames)";
    return false;
  }
  for (std::size_t k = 0; k < rec.checkpoints.size(); ++k) {
    // Frames count from 0, so the first checkpoint is due after frame 59 and the second after
    // frame 119.
    const uint64_t due = (k + 1) * kCheckpointEvery - 1;
    if (rec.checkpoints[k].frame != due) {
      error = "checkpoint " + std::to_string(k + 1) + " is after frame " +
              std::to_string(rec.checkpoints[k].frame) + ", not after frame " + std::to_string(due);
      return false;
    }
  }
  if (rec.frameTimes.size() > rec.frames) {
    error = "the recording holds more frame times than frames";
    return false;
  }
  for (std::size_t i = 0; i < rec.inputs.size(); ++i) {
    const uint64_t f = rec.inputs[i].frame;
    // An input may stand at frame == rec.frames, because Recorder moves the input frame on after
    // each frame and something given after the last one carries that number. Several inputs may
    // share a frame; only a step back is refused.
    if (f > rec.frames || (i > 0 && f < rec.inputs[i - 1].frame)) {
      error = "input " + std::to_string(i + 1) + " is at frame " + std::to_string(f) +
              (f > rec.frames ? ", after the recording's end" : ", before the input ahead of it");
      return false;
    }
  }
  return true;
}

}  // namespace

std::string EncodeRecording(const Recording& rec) {
  Writer w;
  w.raw(kMagic, sizeof kMagic);
  w.u32(Recording::kFormat);
  w.str(rec.buildVersion);
  w.u8(rec.complete ? 1 : 0);
  w.u64(rec.seed);
  w.i32(rec.firstScene);
  w.str(rec.ads);
  w.u64(rec.scenes);
  w.u32(static_cast<uint32_t>(rec.settings.size()));
  for (auto& [key, value] : rec.settings) w.str(key), w.i32(value);
  w.u64(rec.frames);
  w.u32(static_cast<uint32_t>(rec.frameTimes.size()));
  w.raw(rec.frameTimes.data(), rec.frameTimes.size() * sizeof(float));
  w.u32(static_cast<uint32_t>(rec.inputs.size()));
  for (const InputEvent& e : rec.inputs) {
    w.u64(e.frame), w.u8(static_cast<uint8_t>(e.kind)), w.str(e.path), w.f32(e.x), w.f32(e.y);
    w.u8(e.inFrame ? 1 : 0);
  }
  w.u32(static_cast<uint32_t>(rec.paths.size()));
  for (auto& p : rec.paths) w.str(p);
  w.u32(static_cast<uint32_t>(rec.checkpoints.size()));
  for (const Checkpoint& c : rec.checkpoints) {
    w.u64(c.frame), w.u64(c.total);
    w.u32(static_cast<uint32_t>(c.objects.size()));
    for (auto& o : c.objects) {
      w.u32(o.path), w.u64(o.hash), w.u32(static_cast<uint32_t>(o.parts.size()));
      w.raw(o.parts.data(), o.parts.size() * sizeof(uint32_t));
    }
  }
  // The checksum covers all bytes before it, magic and format included, and must be written last
  // because the decoder takes the final 8 bytes as the stored value.
  w.u64(Fnv1a(w.out.data(), w.out.size(), kStateHashStart));
  // w.out is a member, so returning it without the move would copy the whole buffer.
  return std::move(w.out);
}

bool DecodeRecording(std::string_view bytes, Recording& out, std::string& error) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a Lumen Drift recording";
    return false;
  }
  constexpr std::size_t kHead = sizeof kMagic + 4;
  // Magic and format take 12 bytes and the checksum 8; with fewer than 20 the body length computed
  // below would wrap around.
  if (bytes.size() < kHead + 8) {
    error = "the recording is truncated";
    return false;
  }
  uint32_t format;
  std::memcpy(&format, bytes.data() + sizeof kMagic, 4);
  // The format is compared before the checksum, so a file of another format is named as such even
  // if its checksum would not match here.
  if (format != Recording::kFormat) {
    error = "recording format " + std::to_string(format) + " is not the format this build reads (" +
            std::to_string(Recording::kFormat) + ")";
    return false;
  }
  uint64_t stored;
  std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
  if (Fnv1a(bytes.data(), bytes.size() - 8, kStateHashStart) != stored) {
    error = "the recording is damaged or truncated (checksum mismatch)";
    return false;
  }

  Reader r(bytes.substr(kHead, bytes.size() - kHead - 8));
  Recording rec;
  rec.buildVersion = r.str();
  if (!r.bad && rec.buildVersion != build::VERSION) {
    error = "the recording was made by build " + rec.buildVersion + ", this is build " + build::VERSION;
    return false;
  }
  const uint8_t complete = r.u8();
  if (complete > 1) r.bad = true;
  rec.complete = complete == 1;
  rec.seed = r.u64();
  rec.firstScene = r.i32();
  rec.ads = r.str();
  rec.scenes = r.u64();
  // The size given to count is the least an item can take: here a 4-byte key length with an empty
  // key, plus a 4-byte value. A field added to an item changes its number.
  for (uint32_t i = 0, n = r.count(8); i < n && !r.bad; ++i) {
    std::string key = r.str();
    rec.settings[key] = r.i32();
  }
  rec.frames = r.u64();
  rec.frameTimes.resize(r.count(4));
  r.raw(rec.frameTimes.data(), rec.frameTimes.size() * sizeof(float));
  // With an empty path, an input takes 8 + 1 + 4 + 4 + 4 + 1 = 22 bytes.
  rec.inputs.resize(r.count(22));
  for (InputEvent& e : rec.inputs) {
    e.frame = r.u64();
    uint8_t kind = r.u8();
    if (kind < 1 || kind > static_cast<uint8_t>(InputEvent::Kind::DragEnd)) r.bad = true;
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.path = r.str();
    e.x = r.f32(), e.y = r.f32();
    uint8_t inFrame = r.u8();
    if (inFrame > 1) r.bad = true;
    e.inFrame = inFrame == 1;
  }
  rec.paths.resize(r.count(4));
  for (auto& p : rec.paths) p = r.str();
  // A checkpoint without objects takes 8 + 8 + 4 = 20 bytes, and an object without parts 4 + 8 + 4
  // = 16.
  rec.checkpoints.resize(r.count(20));
  for (Checkpoint& c : rec.checkpoints) {
    c.frame = r.u64(), c.total = r.u64();
    c.objects.resize(r.count(16));
    for (auto& o : c.objects) {
      o.path = r.u32(), o.hash = r.u64();
      o.parts.resize(r.count(4));
      r.raw(o.parts.data(), o.parts.size() * sizeof(uint32_t));
      // describe uses this index on rec.paths without a bounds check, so it has to be proved in
      // range here.
      if (o.path >= rec.paths.size()) r.bad = true;
    }
  }
  if (r.bad || !r.atEnd()) {
    error = "the recording is damaged (its contents do not add up)";
    return false;
  }
  if (!CheckContents(rec, error)) return false;
  // The caller's recording is replaced only once all checks have passed; a failed decode leaves it
  // as it was.
  out = std::move(rec);
  return true;
}

uint64_t ScenesFingerprint(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back(fs::relative(it->path(), dir, ec).generic_string());
  // Directory iteration promises no order, so without the sort the same files could give different
  // hashes.
  std::sort(files.begin(), files.end());
  uint64_t h = Fnv1a("scenes", 6, kStateHashStart);
  for (const std::string& rel : files) {
    std::ifstream f(fs::path(dir) / rel, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    std::string bytes = text.str();
    // The + 1 takes in the name's terminating zero, so a byte moved from the end of a name to the
    // start of the contents still changes the hash.
    h = Fnv1a(rel.data(), rel.size() + 1, h);
    h = Fnv1a(bytes.data(), bytes.size(), h);
  }
  return h;
}

bool SaveRecording(const std::string& path, const Recording& rec, std::string& error) {
  std::string bytes = EncodeRecording(rec);
  const std::string tmp = path + ".tmp";
  bool ok;
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (f) f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush brings out write errors such as a full disk, which the stream's destructor would
    // swallow. The enclosing block then closes the file before the rename, since Windows may
    // refuse to rename an open one.
    ok = f && f.flush();
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    error = "cannot write the recording " + path;
    return false;
  }
  return true;
}

bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
  std::string bytes;
  const files::ReadStatus read = files::ReadRegularFile(path, kMaxRecordingBytes, bytes);
  if (read != files::ReadStatus::Ok) {
    error = read == files::ReadStatus::Absent || read == files::ReadStatus::Unreadable
                ? "cannot read the recording " + path
                : "recording " + path + ": the file " + files::describe(read, kMaxRecordingBytes);
    return false;
  }
  if (!DecodeRecording(bytes, out, error)) {
    error = "recording " + path + ": " + error;
    return false;
  }
  return true;
}

// --- recording ---

void Recorder::begin(Session& session, uint64_t seed, int firstScene, const std::string& ads, uint64_t scenes,
                     PlayerInputs& inputs) {
  rec_ = Recording{};
  rec_.buildVersion = build::VERSION;
  rec_.seed = seed;
  rec_.firstScene = firstScene;
  rec_.ads = ads;
  rec_.scenes = scenes;
  for (auto& [key, value] : session.settings().values()) rec_.settings[key] = value;
  inputs_ = &inputs;
  // PlayerInputs now holds a pointer into rec_, so this Recorder must stay in place for as long as
  // inputs are logged.
  inputs.log = &rec_.inputs;
  inputs.frame = 0;
}

bool Recorder::save(const std::string& path, bool complete, std::string& error) {
  rec_.complete = complete;
  return SaveRecording(path, rec_, error);
}

// Gives each distinct path one slot, so a checkpoint stores a 4-byte index instead of repeating
// the name. The id is the list's length before the push, so the map and the list have to grow
// together.
uint32_t Recorder::pathIndex(const std::string& path) {
  auto it = pathIds_.find(path);
  if (it != pathIds_.end()) return it->second;
  auto id = static_cast<uint32_t>(rec_.paths.size());
  rec_.paths.push_back(path);
  pathIds_.emplace(path, id);
  return id;
}

void Recorder::afterFrame(Session& session) {
  ++rec_.frames;
  // The count just raised is also the number of the next frame, so inputs given between frames
  // belong to the frame about to run.
  if (inputs_) inputs_->frame = rec_.frames;
  // A window's frames take real time; the replay runs them at the same lengths.
  if (session.started() && !session.rt().options().headless)
    rec_.frameTimes.push_back(session.rt().unscaledDeltaTime());
  if (rec_.frames % kCheckpointEvery != 0 || !session.started() || !session.rt().hasScene()) return;
  HashScene(session.rt().scene(), scratch_);
  Checkpoint& c = rec_.checkpoints.emplace_back();
  // The frame has already been counted: at 60 frames the checkpoint is marked as after frame 59,
  // the number CheckContents expects.
  c.frame = rec_.frames - 1;
  c.total = scratch_.total;
  c.objects.reserve(scratch_.objects.size());
  for (const ObjectHash& o : scratch_.objects) c.objects.push_back({pathIndex(o.path), o.hash, o.parts});
}

// --- replay ---

void Replayer::beforeFrame(PlayerInputs& inputs) {
  // A frame's inputs from before it come first; its window inputs wait for its event step.
  while (nextInput_ < rec_.inputs.size() && rec_.inputs[nextInput_].frame <= inputs.frame &&
         !(rec_.inputs[nextInput_].inFrame && rec_.inputs[nextInput_].frame == inputs.frame))
    inputs.apply(rec_.inputs[nextInput_++]);
}

// Takes up where beforeFrame stopped, at the first in-frame input of this frame. Whatever follows
// that input waits with it, so the recorded order is kept.
void Replayer::duringFrame(PlayerInputs& inputs) {
  while (nextInput_ < rec_.inputs.size() && rec_.inputs[nextInput_].frame <= inputs.frame)
    inputs.apply(rec_.inputs[nextInput_++]);
}

namespace {

/// Lines naming what differs between the recorded checkpoint and the replay's state.
std::string describe(const Recording& rec, const Checkpoint& want, const StateHash& got, const Scene& scene) {
  std::ostringstream out;
  out << "replay diverged at frame " << want.frame << " (checkpoint after it differs)";
  std::unordered_map<std::string, const ObjectHash*> now;
  for (const ObjectHash& o : got.objects) now.emplace(o.path, &o);
  std::unordered_map<std::string, bool> wanted;
  int listed = 0;
  constexpr int kMaxLines = 20;
  auto line = [&](const std::string& text) {
    // Lines past the limit are still counted: 23 differences print 20 lines and then "... and 3
    // more".
    if (listed++ < kMaxLines) out << "\n  " << text;
  };
  for (const auto& w : want.objects) {
    const std::string& path = rec.paths[w.path];
    wanted[path] = true;
    auto it = now.find(path);
    if (it == now.end()) {
      line(path + ": active in the recording, not in the replay");
      continue;
    }
    const ObjectHash& g = *it->second;
    // If all objects match and only the total differs, the report is just its first line.
    if (g.hash == w.hash) continue;
    std::string what;
    // The scene is searched by the part before '#', while the full path stays the key for
    // matching. Without a '#', find gives npos and substr keeps it whole.
    std::string plain = path.substr(0, path.find('#'));
    const GameObject* obj = scene.find(plain);
    if (obj && g.parts.size() == w.parts.size()) {
      auto names = PartNames(*obj);
      for (std::size_t i = 0; i < w.parts.size() && i < names.size(); ++i)
        if (w.parts[i] != g.parts[i]) what += (what.empty() ? "" : ", ") + names[i];
    }
    line(path + ": differs" + (what.empty() ? std::string() : " in " + what));
  }
  for (const ObjectHash& g : got.objects)
    if (!wanted.count(g.path)) line(g.path + ": active in the replay, not in the recording");
  if (listed > kMaxLines) out << "\n  ... and " << (listed - kMaxLines) << " more";
  return out.str();
}

}  // namespace

bool Replayer::afterFrame(Session& session, uint64_t framesRun) {
  if (!mismatch_.empty()) return false;
  // The checkpoint after frame 59 is due once 60 frames have run, hence the + 1. Having nothing to
  // compare counts as still on course.
  if (nextCheck_ >= rec_.checkpoints.size() || rec_.checkpoints[nextCheck_].frame + 1 != framesRun)
    return true;
  const Checkpoint& want = rec_.checkpoints[nextCheck_++];
  if (!session.started() || !session.rt().hasScene()) {
    mismatch_ = "replay diverged at frame " + std::to_string(want.frame) + ": no scene is running";
    return false;
  }
  HashScene(session.rt().scene(), scratch_);
  if (scratch_.total == want.total) {
    ++compared_;
    return true;
  }
  // The per-object comparison is made only when the totals differ, and the text it leaves makes
  // later calls return false at once.
  mismatch_ = describe(rec_, want, scratch_, session.rt().scene());
  return false;
}

}  // namespace ld
