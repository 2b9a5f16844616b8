// Each run gets a fresh data folder: parallel runs must not share one settings file, and a
// run's stored score must not change the pickups granted to the next one.
#include "devtools/balance.h"
#include "platform/os.h"

#include <stdlib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace ld {

namespace {

// Plays a batch of seeded runs, each in a child process of this same executable, and reports how
// far they got. RunBalance lists the seeds, and PlayBalanceRuns shares them out among worker
// threads that start one child at a time. ReadBalanceRun turns a child's exit state and printed
// summary into a BalanceRun, which the table and the CSV file are then written from. The workers
// share only the index counter, the result slots and a locked progress count.
constexpr int kLevels = 12;
constexpr const char* kFailed = "failed";
constexpr const char* kMemoryFolder = "/dev/shm";

// A fresh folder, removed with the object: in memory when the system has a memory file system,
// else under the temporary folder. A run's settings store syncs every save to the disk, which is
// right for a player and wasted on a folder thrown away after the run; with many runs at once
// those syncs queue at the one disk and the runs wait for each other there.
class ScratchFolder {
 public:
  // Tries the bases in order and keeps the first folder that can be made. If none can, path_ stays
  // empty, which the caller must check before using it.
  ScratchFolder() {
    std::error_code ec;
    for (const std::filesystem::path& base :
         {std::filesystem::path(kMemoryFolder), std::filesystem::temp_directory_path(ec)}) {
      if (base.empty() || !std::filesystem::is_directory(base, ec)) continue;
      std::string pattern = (base / "lumendrift-balance-XXXXXX").string();
      // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
      // writable buffer.
      if (mkdtemp(pattern.data())) {
        path_ = pattern;
        return;
      }
    }
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The last line of `out` that parses as a JSON object (the summary comes last), or null.
nlohmann::json LastJsonObject(const std::string& out) {
  std::istringstream lines(out);
  nlohmann::json last;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    // With exceptions off, a malformed line gives a discarded value, which is no object, so the
    // line is skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) last = std::move(j);
  }
  return last;
}

// Blank lines are passed over and a closing carriage return is cut, so "a\r\n\r\n" gives "a".
std::string LastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) last = line;
  }
  return last;
}

// A missing key and a value of another type both give the fallback, so an incomplete summary still
// makes a usable run.
template <class T>
T NumberOr(const nlohmann::json& j, const char* key, T fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<T>() : fallback;
}

// Quotes a field only when it holds a comma, quote or line break, and doubles the quotes inside:
// a,"b" becomes "a,""b""".
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// An empty total prints 0.0% instead of dividing by zero; 1 of 8 prints 12.5%.
void Percent(std::ostream& out, long long n, size_t of) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6.1f%%", of ? 100.0 * double(n) / double(of) : 0.0);
  out << buf;
}

void ShowProgress(std::ostream& err, long long done, long long count) {
  constexpr int kWidth = 30;
  // Multiplied before dividing, as done / count alone would be 0 until the end: 7 of 20 fills 210
  // / 20 = 10 cells.
  const int filled = count ? int(done * kWidth / count) : kWidth;
  err << "\r[" << std::string(size_t(filled), '#') << std::string(size_t(kWidth - filled), '.') << "] "
      << done << '/' << count << (done == count ? "\n" : "") << std::flush;
}

}  // namespace

// The order here is the order of the rows in the table of ends.
const std::vector<std::string>& BalanceOutcomes() {
  static const std::vector<std::string> kOutcomes = {"victory", "glow out", "hit", "bomb on the shield",
                                                     "left",    "running"};
  return kOutcomes;
}

// The checks run from the earliest failure to the latest, and the first that applies names the
// problem. A run with a problem keeps the outcome "failed" and none of its summary values, even if
// a summary was printed.
BalanceRun ReadBalanceRun(uint64_t seed, const ChildResult& child) {
  BalanceRun run;
  run.seed = seed;
  run.exitCode = child.exitCode;
  run.wallSeconds = child.wallSeconds;
  run.peakRssKiB = child.peakRssKiB;
  run.outcome = kFailed;
  const nlohmann::json summary = LastJsonObject(child.out);
  // Without a summary this is the end iterator of the null value, so the one comparison below
  // covers both a missing summary and a missing key.
  auto outcome = summary.is_object() ? summary.find("outcome") : summary.end();
  if (!child.started) run.problem = child.error;
  else if (child.signal) run.problem = "ended by signal " + std::to_string(child.signal);
  else if (child.exitCode != 0) run.problem = "exit " + std::to_string(child.exitCode);
  else if (outcome == summary.end() || !outcome->is_string()) run.problem = "no summary line";
  if (!run.problem.empty()) {
    if (const std::string said = LastLine(child.err); !said.empty()) run.problem += ": " + said;
    return run;
  }
  run.finished = true;
  run.outcome = outcome->get<std::string>();
  // Kept within the table's rows, with 0 for a run that reports no level.
  run.level = std::clamp(NumberOr<int>(summary, "level", 0), 0, kLevels);
  run.score = NumberOr<int>(summary, "score", 0);
  run.frames = NumberOr<long long>(summary, "frames", 0);
  run.simulatedSeconds = NumberOr<double>(summary, "simulated_seconds", 0);
  run.revives = NumberOr<int>(summary, "revives", 0);
  return run;
}

// Holds only what all the runs share; the seed and the data folder differ and are added per run. A
// negative frame count passes no limit on.
std::vector<std::string> BalanceChildArgs(const AppOptions& options) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--summary", "--ads", options.ads};
  if (!options.scenesDir.empty()) args.insert(args.end(), {"--scenes", options.scenesDir});
  if (options.frames >= 0) args.insert(args.end(), {"--frames", std::to_string(options.frames)});
  return args;
}

std::vector<BalanceRun> PlayBalanceRuns(const std::string& program, const std::vector<uint64_t>& seeds,
                                        const std::vector<std::string>& args, int parallel,
                                        const std::string& settingsFile,
                                        const std::function<void(long long, long long)>& onDone) {
  const auto count = static_cast<long long>(seeds.size());
  std::vector<BalanceRun> runs(seeds.size());
  // Each increment gives an index to a single worker, which alone writes that slot of runs. The
  // vector has its full size from the start, so the slots need no lock and results stay in seed
  // order whichever child ends first.
  std::atomic<long long> next{0};
  long long done = 0;
  std::mutex doneMutex;
  auto worker = [&] {
    for (long long i; (i = next++) < count;) {
      const uint64_t seed = seeds[size_t(i)];
      // Lives until the end of this pass, so the folder outlasts the child and is gone before the
      // worker's next run.
      ScratchFolder data;
      ChildResult child;
      if (data.path().empty()) {
        child.error = "cannot make a data folder";
      } else {
        // A failed copy is ignored here, and the child is started all the same.
        std::error_code ec;
        if (!settingsFile.empty() && std::filesystem::is_regular_file(settingsFile, ec))
          std::filesystem::copy_file(settingsFile, data.path() + "/settings.dat", ec);
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--seed", std::to_string(seed), "--data-dir", data.path()});
        child = RunChild(program, a);
      }
      runs[size_t(i)] = ReadBalanceRun(seed, child);
      // Held during the callback too, so calls to onDone never overlap and the count they receive
      // rises by one each time.
      std::lock_guard<std::mutex> lock(doneMutex);
      ++done;
      if (onDone) onDone(done, count);
    }
  };
  // No more threads than runs, and at least one: 8 at a time for 3 seeds starts 3.
  const int threads = int(std::clamp<long long>(parallel, 1, std::max(1LL, count)));
  std::vector<std::thread> pool;
  pool.reserve(size_t(threads));
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  return runs;
}

void WriteBalanceTable(const std::vector<BalanceRun>& runs, std::ostream& out) {
  const size_t n = runs.size();
  out << "level  reached  share\n";
  for (int level = 1; level <= kLevels; ++level) {
    long long reached = 0;
    // Counts runs that got at least this far, so a run ending at level 5 adds to rows 1 to 5 and
    // the shares never rise down the table. Failed runs stay in the total that the shares are
    // taken of.
    for (const BalanceRun& r : runs) reached += r.level >= level;
    char row[32];
    std::snprintf(row, sizeof row, "%5d  %7lld ", level, reached);
    out << row;
    Percent(out, reached, n);
    out << '\n';
  }
  out << "\nend                    runs  share\n";
  std::vector<std::string> ends = BalanceOutcomes();
  for (const BalanceRun& r : runs)
    if (std::find(ends.begin(), ends.end(), r.outcome) == ends.end() && r.outcome != kFailed)
      ends.push_back(r.outcome);  // an outcome this table does not know yet is shown, not lost
  // Added after the unknown outcomes, so that failures make the last row.
  ends.push_back(kFailed);
  for (const std::string& end : ends) {
    const long long k =
        std::count_if(runs.begin(), runs.end(), [&](const BalanceRun& r) { return r.outcome == end; });
    // These two rows appear only when they have runs; the other ends are listed even at zero.
    if (k == 0 && (end == kFailed || end == "running")) continue;
    char row[64];
    std::snprintf(row, sizeof row, "%-20s %6lld ", end.c_str(), k);
    out << row;
    Percent(out, k, n);
    out << '\n';
  }
}

bool WriteBalanceCsv(const std::vector<BalanceRun>& runs, const std::string& path, std::string& error) {
  std::ofstream csv(path, std::ios::trunc);
  if (!csv) {
    error = "cannot write " + path;
    return false;
  }
  csv << "seed,finished,exit_code,outcome,level,score,frames,simulated_seconds,wall_seconds,revives,peak_rss_"
         "kib,problem\n";
  for (const BalanceRun& r : runs)
    csv << r.seed << ',' << (r.finished ? 1 : 0) << ',' << r.exitCode << ',' << CsvField(r.outcome) << ','
        << r.level << ',' << r.score << ',' << r.frames << ',' << r.simulatedSeconds << ',' << r.wallSeconds
        << ',' << r.revives << ',' << r.peakRssKiB << ',' << CsvField(r.problem) << '\n';
  // Writes are buffered, so a full disk may show only once they are flushed; the stream is tested
  // again after this.
  csv.flush();
  if (!csv) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

int UsableCpus() { return os::UsableCpus(); }

// Progress and errors go to err, which leaves out with the report alone. Returns 0 only if every
// run finished and the CSV file was written.
int RunBalance(const AppOptions& options, std::ostream& out, std::ostream& err) {
  const std::string self = SelfExecutable();
  if (self.empty()) {
    err << "lumendrift: --balance cannot find its own executable\n";
    return 1;
  }
  // Subtracting from the maximum keeps the test itself from wrapping: for 10 runs the highest
  // first seed allowed is the maximum less 9.
  if (options.seed > std::numeric_limits<uint64_t>::max() - uint64_t(options.balance - 1)) {
    err << "lumendrift: --balance " << options.balance << " from --seed " << options.seed
        << " runs past the largest seed\n";
    return 1;
  }
  // A positive job count from the options wins over the number of CPUs.
  const int cores = options.balanceJobs > 0 ? options.balanceJobs : UsableCpus();
  // Without a data folder in the options the path is empty, and no settings are copied into the
  // runs.
  const std::string settings = options.dataDir.empty() ? std::string() : options.dataDir + "/settings.dat";
  std::vector<uint64_t> seeds(size_t(options.balance));
  for (size_t i = 0; i < seeds.size(); ++i) seeds[i] = options.seed + i;
  const auto began = std::chrono::steady_clock::now();
  ShowProgress(err, 0, options.balance);
  std::vector<BalanceRun> runs =
      PlayBalanceRuns(self, seeds, BalanceChildArgs(options), cores, settings,
                      [&](long long done, long long count) { ShowProgress(err, done, count); });
  // Elapsed time of the whole batch, not the sum of the runs, which overlap.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  char head[160];
  std::snprintf(
      head, sizeof head, "balance: %lld runs, seeds %llu..%llu, %d at a time, %.1f s\n\n", options.balance,
      static_cast<unsigned long long>(options.seed),
      static_cast<unsigned long long>(options.seed) + static_cast<unsigned long long>(options.balance - 1),
      int(std::min<long long>(cores, options.balance)), seconds);
  out << head;
  WriteBalanceTable(runs, out);
  std::string error;
  // A failed write is reported but does not end the function, so the failed runs below are still
  // listed.
  const bool csvOk = WriteBalanceCsv(runs, options.balanceCsv, error);
  if (csvOk) out << "\nruns written to " << options.balanceCsv << '\n';
  else err << "lumendrift: " << error << '\n';
  const auto failed =
      std::count_if(runs.begin(), runs.end(), [](const BalanceRun& r) { return !r.finished; });
  if (failed > 0) {
    err << "lumendrift: " << failed << " of " << runs.size() << " runs did not finish\n";
    // Caps the seeds listed, so that a batch failing as a whole does not flood the terminal.
    constexpr int kShown = 5;
    int shown = 0;
    for (const BalanceRun& r : runs)
      if (!r.finished && shown++ < kShown) err << "  seed " << r.seed << ": " << r.problem << '\n';
    if (failed > kShown) err << "  (all of them in " << options.balanceCsv << ")\n";
  }
  return failed == 0 && csvOk ? 0 : 1;
}

}  // namespace ld
