#include "platform/data/FbReplyWatch.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace fbclient {
namespace {

constexpr size_t kMaxSockets = 8;
constexpr long long kClockSlackMs = 20;

// What the signal handler works on. The handler runs on the thread that
// waits (the timer signals that thread), so it sees what this thread wrote
// before it set `active`.
struct Armed {
  volatile sig_atomic_t active = 0;  // an operation is under way
  volatile sig_atomic_t expired = 0;
  volatile sig_atomic_t timerArmed = 0;
  std::atomic<long long> fireMs{0};   // when the armed timer fires
  std::atomic<long long> startMs{0};  // when the operation under way began
  size_t count = 0;
  int fds[kMaxSockets] = {};
  ino_t inodes[kMaxSockets] = {};
  // While attaching: the sockets that were there before (sorted), and where
  // to stop looking for new ones.
  const ino_t* before = nullptr;
  size_t beforeCount = 0;
  int fdLimit = 0;
  int seconds = 0;
};
Armed gArmed;

// A connected TCP socket, as the client library's connection to a server is.
// Only calls that are safe in a signal handler.
bool IsConnectedStream(int fd) {
  int type = 0, domain = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
  length = sizeof domain;
  if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 ||
      (domain != AF_INET && domain != AF_INET6))
    return false;
  sockaddr_storage peer{};
  length = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

void ShutDownConnection() {
  for (size_t i = 0; i < gArmed.count; ++i) {
    struct stat st {};
    // Only while the descriptor still holds the connection's socket.
    if (::fstat(gArmed.fds[i], &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == gArmed.inodes[i])
      ::shutdown(gArmed.fds[i], SHUT_RDWR);
  }
  if (gArmed.before == nullptr) return;
  for (int fd = 0; fd < gArmed.fdLimit; ++fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
        std::binary_search(gArmed.before, gArmed.before + gArmed.beforeCount, st.st_ino))
      continue;
    if (IsConnectedStream(fd)) ::shutdown(fd, SHUT_RDWR);
  }
}

struct sigaction gPrevious {};
timer_t gTimer{};
bool gHaveTimer = false;

// A clock read that costs no system call; milliseconds are plenty here.
long long NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool ArmIn(long long ms) {
  itimerspec spec{};
  spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  spec.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
  if (::timer_settime(gTimer, 0, &spec, nullptr) != 0) return false;
  gArmed.fireMs.store(NowMs() + ms, std::memory_order_relaxed);
  gArmed.timerArmed = 1;
  return true;
}
pthread_t gTimerThread{};

// A real-time signal that nothing else of the system uses (valgrind takes
// the last one); a signal of that number that the timer did not send goes on
// to whoever had it before.
int TimerSignal() {
  return SIGRTMAX - 4;
}

void OnTimer(int signal, siginfo_t* info, void* context) {
  if (info != nullptr && info->si_code == SI_TIMER && info->si_value.sival_ptr == &gArmed) {
    gArmed.timerArmed = 0;
    // Between operations the timer rests until the next one arms it.
    if (gArmed.active == 0) return;
    // Armed by an earlier operation: the one under way gets its whole time.
    // The coarse clock may lag the timer by a tick.
    const long long bound = gArmed.seconds * 1000LL;
    const long long waited = NowMs() - gArmed.startMs.load(std::memory_order_relaxed);
    if (waited + kClockSlackMs < bound && ArmIn(bound - waited)) return;
    ShutDownConnection();
    gArmed.expired = 1;
    return;
  }
  if ((gPrevious.sa_flags & SA_SIGINFO) != 0) {
    if (gPrevious.sa_sigaction != nullptr) gPrevious.sa_sigaction(signal, info, context);
  } else if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
    gPrevious.sa_handler(signal);
  }
}

bool HandlerInstalled() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnTimer;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(TimerSignal(), &action, &gPrevious) == 0;
  }();
  return installed;
}

// The timer signals the thread that waits, whose poll it then interrupts.
bool TimerForThisThread() {
  if (!HandlerInstalled()) return false;
  if (gHaveTimer && pthread_equal(gTimerThread, pthread_self())) return true;
  if (gHaveTimer) ::timer_delete(gTimer);
  gHaveTimer = false;
  gArmed.timerArmed = 0;
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = TimerSignal();
  event.sigev_value.sival_ptr = &gArmed;
  event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));  // sigev_notify_thread_id
  if (::timer_create(CLOCK_MONOTONIC, &event, &gTimer) != 0) return false;
  gHaveTimer = true;
  gTimerThread = pthread_self();
  return true;
}

// The process's sockets, descriptor and inode; none where /proc is missing.
std::vector<std::pair<int, ino_t>> OpenSockets() {
  std::vector<std::pair<int, ino_t>> sockets;
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return sockets;
  const int own = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own) continue;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) == 0 && S_ISSOCK(st.st_mode))
      sockets.emplace_back(static_cast<int>(fd), st.st_ino);
  }
  ::closedir(dir);
  return sockets;
}

}  // namespace

void ReplyWatch::BeforeAttach(int seconds) {
  seconds_ = seconds;
  sockets_.clear();
  before_.clear();
  int highest = -1;
  for (const auto& [fd, inode] : OpenSockets()) {
    before_.push_back(inode);
    highest = std::max(highest, fd);
  }
  std::sort(before_.begin(), before_.end());
  // New descriptors take the lowest free numbers: an attach opens a few.
  struct rlimit limit {};
  fdLimit_ = std::max(highest, 2) + 256;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    fdLimit_ = std::min<rlim_t>(static_cast<rlim_t>(fdLimit_), limit.rlim_cur);
  attaching_ = true;
}

void ReplyWatch::Attached() {
  attaching_ = false;
  for (const auto& socket : OpenSockets()) {
    if (std::binary_search(before_.begin(), before_.end(), socket.second)) continue;
    if (IsConnectedStream(socket.first) && sockets_.size() < kMaxSockets) sockets_.push_back(socket);
  }
  before_.clear();
}

void ReplyWatch::Detached() {
  attaching_ = false;
  before_.clear();
  sockets_.clear();
}

ReplyWatch::Operation::Operation(ReplyWatch* watch) {
  if (watch == nullptr || watch->seconds_ <= 0 || gArmed.active != 0) return;
  if (watch->sockets_.empty() && !watch->attaching_) return;  // the embedded engine
  if (!TimerForThisThread()) return;
  gArmed.count = watch->sockets_.size();
  for (size_t i = 0; i < gArmed.count; ++i) {
    gArmed.fds[i] = watch->sockets_[i].first;
    gArmed.inodes[i] = watch->sockets_[i].second;
  }
  gArmed.before = watch->attaching_ ? watch->before_.data() : nullptr;
  gArmed.beforeCount = watch->attaching_ ? watch->before_.size() : 0;
  gArmed.fdLimit = watch->fdLimit_;
  gArmed.seconds = watch->seconds_;
  gArmed.expired = 0;
  gArmed.startMs.store(NowMs(), std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gArmed.active = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // Operations come by the thousand (one per fetched row): the timer armed
  // for an earlier one is left running, and its signal gives the operation
  // under way the rest of its time. A system call only now and then.
  const long long bound = watch->seconds_ * 1000LL;
  const bool armedInTime = gArmed.timerArmed != 0 &&
                           gArmed.fireMs.load(std::memory_order_relaxed) <= gArmed.startMs.load() + bound;
  if (!armedInTime && !ArmIn(bound)) {
    gArmed.active = 0;
    return;
  }
  armed_ = true;
}

ReplyWatch::Operation::~Operation() {
  if (!armed_) return;
  gArmed.active = 0;
  gArmed.expired = 0;
}

void ReplyWatch::CheckAnswered() {
  if (gArmed.active != 0 && gArmed.expired != 0)
    throw EDatabaseError(u"The database server did not answer within " +
                         Utf8ToUnicode(std::to_string(gArmed.seconds)) + u" seconds");
}

}  // namespace fbclient
