// posix_spawn rather than fork: several threads start children at once, and the pipes are
// close-on-exec so no child holds another one's pipe open. Both pipes are drained together, so
// a child that writes much to one of them never blocks on the other.
#include "devtools/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace ld {

namespace {

constexpr int kSampleMs = 10;
constexpr size_t kMaxErrBytes = 64 * 1024;

// The high-water mark of the resident memory of a live process (its own, since its exec), or 0.
// Read with one system call into the stack: a balance runner samples every child a hundred times
// a second, on cores its children are busy on.
long PeakRssKiBOf(pid_t pid) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[4096];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  const char* hwm = std::strstr(text, "\nVmHWM:");
  return hwm ? std::strtol(hwm + 7, nullptr, 10) : 0;
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args) {
  ChildResult r;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    r.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return r;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    r.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(outPipe[0]);
    close(outPipe[1]);
    return r;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawnError != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    r.error = "cannot start " + program + ": " + std::strerror(spawnError);
    return r;
  }
  r.started = true;
  char buf[4096];
  pollfd open[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* into[2] = {&r.out, &r.err};
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    r.peakRssKiB = std::max(r.peakRssKiB, PeakRssKiBOf(pid));
    const int ready = poll(open, 2, kSampleMs);
    if (ready <= 0) continue;  // a sample is due, or a signal came
    for (int k = 0; k < 2; ++k) {
      if (open[k].fd < 0 || !(open[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(open[k].fd, buf, sizeof buf);
      if (n > 0) {
        // A chatty child cannot fill the memory: stderr keeps only its first part.
        if (k == 0 || into[k]->size() < kMaxErrBytes) into[k]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(open[k].fd);
        open[k].fd = -1;  // poll skips negative descriptors
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // ru_maxrss would be no help: Linux carries the parent's peak over into the child at exec.
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

std::string SelfExecutable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace ld
