#include "tests/support/OtherUser.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// "nobody" of the system, or its usual number where the name is missing.
uid_t NobodyUid() {
  const passwd* pw = ::getpwnam("nobody");
  return pw != nullptr ? pw->pw_uid : 65534;
}

gid_t NobodyGid() {
  const passwd* pw = ::getpwnam("nobody");
  return pw != nullptr ? pw->pw_gid : 65534;
}

// In the child: becomes the other user, runs the action, tells the parent
// through `out` ('1' or the reason) and, when `stay`, waits to be ended.
[[noreturn]] void ChildRuns(const std::function<bool()>& action, int out, bool stay, uid_t uid, gid_t gid) {
  std::string result = "1";
  if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
    result = std::string("cannot become the other user: ") + std::strerror(errno);
  else if (!action())
    result = std::string("the other user's action failed: ") + std::strerror(errno);
  if (::write(out, result.data(), result.size()) < 0) ::_exit(2);
  ::close(out);
  if (stay && result == "1")
    for (;;) ::pause();
  // No exit handlers: they belong to the test process.
  ::_exit(result == "1" ? 0 : 1);
}

pid_t Start(const std::function<bool()>& action, bool stay, std::string& failure) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    failure = "no pipe";
    return -1;
  }
  const uid_t uid = NobodyUid();
  const gid_t gid = NobodyGid();
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // A child left holding a lock goes with the test.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(3);
    ChildRuns(action, fds[1], stay, uid, gid);
  }
  ::close(fds[1]);
  std::string said;
  char buf[256];
  ssize_t n = 0;
  // The child writes once, then keeps its end open only when it stays.
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
    said.append(buf, static_cast<size_t>(n));
    if (stay && said == "1") break;
  }
  ::close(fds[0]);
  if (pid < 0)
    failure = "cannot start a process";
  else if (said != "1")
    failure = said.empty() ? "the other user's process ended without a word" : said;
  return pid;
}

}  // namespace

std::string OtherUser::Unavailable() {
  if (::geteuid() != 0) return "another user of the machine can only be had as root";
  return {};
}

uid_t OtherUser::Uid() {
  return NobodyUid();
}

gid_t OtherUser::Gid() {
  return NobodyGid();
}

std::string OtherUser::Run(const std::function<bool()>& action) {
  std::string failure;
  const pid_t pid = Start(action, false, failure);
  if (pid > 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (failure.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
      failure = "the other user's process ended abnormally";
  }
  return failure;
}

OtherUser::OtherUser(const std::function<bool()>& action) {
  pid_ = Start(action, true, failure_);
}

OtherUser::~OtherUser() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}
