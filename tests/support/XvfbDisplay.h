#pragma once
// A virtual X display of the test's own (Xvfb on a display number it finds
// free), so that windows run on Qt's real X platform plugin and take real
// input events (xdotool), modality and activation included. Made before the
// Qt application: it points DISPLAY and QT_QPA_PLATFORM at that display.

#include <sys/types.h>

#include <string>

class XvfbDisplay {
 public:
  explicit XvfbDisplay(int width = 1024, int height = 768);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // False when Xvfb is missing or did not start; Error() then says why.
  bool Started() const { return !name_.empty(); }
  const std::string& Error() const { return error_; }
  // ":N".
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};

// Runs xdotool with `args` on the display in DISPLAY and waits for it; its
// standard output, or nothing when it fails.
std::string Xdotool(const std::string& args);
// A property of an X window as xprop prints it ("_NET_WM_STATE(ATOM) = ...").
std::string XProperty(unsigned long long window, const std::string& property);
