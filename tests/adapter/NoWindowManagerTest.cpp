// Ostrevan on a real X display where nothing activates a new window (Xvfb
// without a window manager, as when a window manager denies focus to a
// window its user did not start): the batch starts all the same, because the
// window asks for its activation when it is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "adapter/OstrevanMain.h"
#include "adapter/uFKESTRAVA.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"
#include "tools/makereports/SampleReports.h"

namespace fs = std::filesystem;

TEST(NoWindowManager, TheBatchStartsWithoutAClick) {
  XvfbDisplay display;
  ASSERT_FALSE(display.Name().empty()) << display.Error();
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "test_adapter_NoWindowManagerTest";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

  TempDir dir;
  const fs::path base = dir / "base";
  fs::create_directories(base);
  const fs::path list = SampleReports::WriteSampleSet(dir / "formatos", 1);

  // The user's part: "Cerrar" once the batch is over; no click before.
  bool batchEnded = false;
  QElapsedTimer clock;
  clock.start();
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    TFKESTRAVA* w = FKESTRAVA;
    if (w && w->btnClose->isEnabled()) {
      user.stop();
      batchEnded = true;
      w->btnClose->click();
    } else if (clock.elapsed() > 20000) {
      user.stop();
      QApplication::exit(0);
    }
  });
  user.start();
  std::string baseArg = base.string(), listArg = list.string();
  char* args[] = {name, baseArg.data(), listArg.data(), nullptr};
  EXPECT_EQ(OstrevanMain(3, args), 0);
  EXPECT_TRUE(batchEnded) << "the window waited for an activation that never came";
  const std::string log = ReadBytes(base / "log" / "rpts_verifactu.log");
  EXPECT_NE(log.find("Reports modificados: 4\r\n"), std::string::npos) << log;
  app.reset();
}
