// Ostrevan's main window on a real X display with a window manager (openbox):
// the title bar it asks for holds the maximise box alone, no system menu, no
// minimise box and no close box; maximised, its lists follow the window.
// With SCREENSHOTS_DIR set, the screen is saved there as a PNG.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <cstdlib>

#include "adapter/uFKESTRAVA.h"
#include "platform/ui/TApplicationStart.h"
#include "tests/support/XvfbDisplay.h"

namespace {

XvfbDisplay display(1024, 768);

QApplication& App() {
  static int argc = 1;
  static char name[] = "Ostrevan";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void Settle(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
}

TEST(TitleBarOnX, TheMainWindowAsksForTheMaximiseBoxAlone) {
  if (!display.Started()) GTEST_SKIP() << display.Error();
  if (!display.StartWindowManager()) GTEST_SKIP() << "needs openbox";
  App();
  TApplicationStart::LoadQtTranslation();
  TFKESTRAVA w(nullptr, {});
  w.show();
  Settle([&] { return w.windowHandle() != nullptr && w.windowHandle()->isExposed(); });

  using H = XMotifHints;
  const XMotifHints hints = MotifHints(w.winId());
  ASSERT_TRUE(hints.Present);
  EXPECT_EQ(hints.Decorations & (H::kDecorTitle | H::kDecorMaximize), H::kDecorTitle | H::kDecorMaximize);
  EXPECT_EQ(hints.Decorations & (H::kDecorMenu | H::kDecorMinimize), 0);
  EXPECT_EQ(hints.Functions & H::kFunctionMaximize, H::kFunctionMaximize);
  EXPECT_EQ(hints.Functions & (H::kFunctionMinimize | H::kFunctionClose), 0);
  // The window manager lets it be maximised (it can grow).
  const std::vector<std::string> allowed = AllowedActions(w.winId());
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), "MAXIMIZE_HORZ"), allowed.end());
  if (const char* dir = std::getenv("SCREENSHOTS_DIR"); dir != nullptr && *dir != '\0')
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/ostrevan.png");

  w.showMaximized();
  Settle([&] { return w.width() > 790; });
  EXPECT_GT(w.width(), 790);
  EXPECT_EQ(w.lbFormatos->geometry().right(), w.width() - 1 - (790 - 763));
}

}  // namespace
