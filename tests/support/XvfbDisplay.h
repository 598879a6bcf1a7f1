#pragma once
// A private X display for a test: Xvfb on a display number it picks itself
// (-displayfd), with no window manager, so that nothing activates or focuses
// a window unless the program asks. Stopped when the object goes.

#include <sys/types.h>

#include <string>

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":N", or empty when Xvfb could not be started (Error() says why).
  const std::string& Name() const { return name_; }
  const std::string& Error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};
