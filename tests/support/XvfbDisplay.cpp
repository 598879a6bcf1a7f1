/*
 * Starts Xvfb in a child process, reads the display number it picked from a pipe, and points
 * DISPLAY and QT_QPA_PLATFORM at it. StartWindowManager needs a started display; it forks openbox
 * with a settings file of its own and polls the root window until openbox names itself. The
 * destructor stops and reaps the window manager first, then Xvfb. The free functions run xdotool
 * and xprop through one helper that collects standard output, and parse xprop's text into the
 * Motif hints and the allowed actions.
 */
#include "tests/support/XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

XvfbDisplay::XvfbDisplay(int width, int height) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    // The display goes with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(pipeFds[0]);
    // Descriptor 3 is the one named by -displayfd, so the pipe's write end must be there before
    // the exec.
    dup2(pipeFds[1], 3);
    // Xvfb writes the number of the display it found free to descriptor 3.
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only when execlp fails; _exit leaves the copied stdio buffers and atexit handlers
    // alone.
    _exit(127);
  }
  // The parent closes its write end so that read sees end of file if Xvfb exits without writing;
  // this also runs when fork failed.
  close(pipeFds[1]);
  if (pid_ < 0) {
    close(pipeFds[0]);
    error_ = "cannot fork";
    return;
  }
  std::string number;
  pollfd wait{pipeFds[0], POLLIN, 0};
  char c = 0;
  // Each wait lasts up to 20 seconds. A timeout, end of file, a read error or the newline ends the
  // loop, so number stays empty if Xvfb wrote nothing; "1\n" gives number "1" and the name ":1".
  while (poll(&wait, 1, 20000) > 0) {
    const ssize_t n = read(pipeFds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(pipeFds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start (is it installed?)";
    return;
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    int status = 0;
    while (waitpid(windowManager_, &status, 0) < 0 && errno == EINTR) {
    }
    // The same path StartWindowManager wrote, built from this process's id.
    std::remove(("/tmp/pellucor-openbox-" + std::to_string(getpid()) + ".xml").c_str());
  }
  // pid_ is negative when pipe or fork failed, so there is no Xvfb to stop.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

namespace {

std::string Output(const std::string& command) {
  // Appending 2>/dev/null keeps the tool's error text out of the result; a failed popen gives an
  // empty string.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[256];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

}  // namespace

std::string Xdotool(const std::string& args) {
  return Output("xdotool " + args);
}

std::string XProperty(unsigned long long window, const std::string& property) {
  return Output("xprop -id " + std::to_string(window) + " " + property);
}

bool XvfbDisplay::StartWindowManager() {
  if (!Started()) return false;
  // A second call returns true without starting another openbox.
  if (windowManager_ > 0) return true;
  // Settings of its own, none of a user's: the defaults, with no menu.
  const std::string config = "/tmp/pellucor-openbox-" + std::to_string(getpid()) + ".xml";
  if (FILE* f = std::fopen(config.c_str(), "w")) {
    std::fputs("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>\n", f);
    std::fclose(f);
  }
  // If the settings file could not be written, openbox is still started with that path.
  windowManager_ = fork();
  if (windowManager_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execlp("openbox", "openbox", "--sm-disable", "--config-file", config.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (windowManager_ < 0) return false;
  // Managing once it names itself on the root window.
  for (int i = 0; i < 400; ++i) {
    int status = 0;
    if (waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
      windowManager_ = -1;
      return false;
    }
    if (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return true;
    usleep(25000);
  }
  return false;
}

XMotifHints MotifHints(unsigned long long window) {
  // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x3e, 0x0, 0x0"
  const std::string text = XProperty(window, "_MOTIF_WM_HINTS");
  XMotifHints hints;
  const size_t equals = text.find(" = ");
  // Without " = " the property is unset, and the hints stay not Present with both fields -1.
  if (equals == std::string::npos) return hints;
  std::vector<long> values;
  const char* p = text.c_str() + equals + 3;
  char* end = nullptr;
  // strtol with base 0 reads the 0x prefix, and the loop stops when it consumes nothing. The
  // example gives the values 3, 36, 62, 0, 0.
  for (long v = std::strtol(p, &end, 0); end != p; v = std::strtol(p, &end, 0)) {
    values.push_back(v);
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  if (values.size() < 3) return hints;
  hints.Present = true;
  // Bit 1 of the first value marks Functions as set and bit 2 marks Decorations; with 3 both are,
  // giving Functions 36 (kFunctionMove plus kFunctionClose) and Decorations 62.
  if (values[0] & 1) hints.Functions = values[1];
  if (values[0] & 2) hints.Decorations = values[2];
  return hints;
}

std::vector<std::string> AllowedActions(unsigned long long window) {
  // "_NET_WM_ALLOWED_ACTIONS(ATOM) = _NET_WM_ACTION_CHANGE_DESKTOP, _NET_WM_ACTION_CLOSE, ..."
  const std::string text = XProperty(window, "_NET_WM_ALLOWED_ACTIONS");
  std::vector<std::string> actions;
  const std::string prefix = "_NET_WM_ACTION_";
  // Each match skips past the prefix and takes the name up to the next comma, newline or space;
  // the next search starts after it. The example's first entry gives CHANGE_DESKTOP.
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    at += prefix.size();
    size_t end = at;
    while (end < text.size() && text[end] != ',' && text[end] != '\n' && text[end] != ' ') ++end;
    actions.push_back(text.substr(at, end - at));
  }
  return actions;
}
