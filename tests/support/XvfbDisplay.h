#pragma once
// A virtual X display of the test's own (Xvfb on a display number it finds
// free), so that windows run on Qt's real X platform plugin and take real
// input events (xdotool), modality and activation included. Made before the
// Qt application: it points DISPLAY and QT_QPA_PLATFORM at that display.

#include <sys/types.h>

#include <string>
#include <vector>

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

  // Starts a window manager (openbox) on the display and waits until it
  // manages windows; false when it is missing or did not start. It ends with
  // the display.
  bool StartWindowManager();

 private:
  pid_t pid_ = -1;
  pid_t windowManager_ = -1;
  std::string name_;
  std::string error_;
};

// Runs xdotool with `args` on the display in DISPLAY and waits for it; its
// standard output, or nothing when it fails.
std::string Xdotool(const std::string& args);
// A property of an X window as xprop prints it ("_NET_WM_STATE(ATOM) = ...").
std::string XProperty(unsigned long long window, const std::string& property);

// What a window asks of the window manager for its frame (_MOTIF_WM_HINTS):
// the functions and decorations it wants, by the Motif bits, each -1 when the
// window leaves them to the window manager.
struct XMotifHints {
  static constexpr long kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
  static constexpr long kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMenu = 16,
                        kDecorMinimize = 32, kDecorMaximize = 64;
  bool Present = false;
  long Functions = -1;
  long Decorations = -1;
};
XMotifHints MotifHints(unsigned long long window);
// The actions the window manager allows on the window (_NET_WM_ALLOWED_ACTIONS),
// without the prefix: "CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", ...
std::vector<std::string> AllowedActions(unsigned long long window);
