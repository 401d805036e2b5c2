// The temporary file of a picture being written, removed where SIGINT,
// SIGTERM or SIGHUP ends the program: the program's one path to remove, in
// memory of its own that the handler only reads.
#include "app/picture_signals.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace polyroots {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The path is written only while armed is 0, and read by a handler only
// while it is 1.
char temporaryPath[PATH_MAX];
std::atomic<int> armed{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a handler may read only a lock-free atomic");

// Only calls that are safe in a signal handler.
extern "C" void removeAndEnd(int signal) {
  if (armed.load() == 1) ::unlink(temporaryPath);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void installHandlers() {
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    // An ignored signal stays ignored, as nohup asks.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

TemporaryFileWatch removedOnSignal() {
  installHandlers();
  return [](const std::string& path) {
    armed.store(0);
    if (path.empty() || path.size() >= sizeof temporaryPath) return;
    std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
    armed.store(1);
  };
}

}  // namespace polyroots
