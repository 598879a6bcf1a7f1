#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

XvfbDisplay::XvfbDisplay() {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = "no pipe";
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // The write end must survive the exec: Xvfb writes the display number to it.
    const int fd = ::dup(pipeFds[1]);
    const std::string fdText = std::to_string(fd);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (pid_ < 0) {
    ::close(pipeFds[0]);
    error_ = "cannot fork";
    return;
  }
  // The number comes once the server accepts clients; a server that ends
  // (not installed, no free display) closes the pipe.
  std::string number;
  pollfd readable{pipeFds[0], POLLIN, 0};
  while (::poll(&readable, 1, 20000) > 0) {
    char c = 0;
    const ssize_t n = ::read(pipeFds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  ::close(pipeFds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start (is the xvfb package installed?)";
    return;
  }
  name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}
