// The main window's components as laid out, without running a batch.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWindow>

#include "adapter/uFKESTRAVA.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TScriptedServices.h"
#include "support/RecordingView.h"
#include "tests/support/TempDir.h"

namespace {

// The QApplication is a function-local static, so every test in this binary shares one instance
// and it exists before any widget is built. argc and argv are static too, because QApplication
// keeps referring to them for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "test_adapter_WindowTest";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace

// The window is built with an empty argument list, so the batch never gets its two parameters. The
// test reads sizes, window-system flags, fonts, places and captions straight from the constructed
// widgets, without running anything.
TEST(Window, ComponentsCaptionsAndPlaces) {
  App();
  TFKESTRAVA w(nullptr, {});
  EXPECT_EQ(w.windowTitle().toStdString(), "Adaptación Verifactu de formatos de factura Crystal Reports");
  // The starting size equals the minimum size, so the window can never be shrunk below its layout.
  // The maximum only has to exceed 790 so that maximising can still grow it.
  EXPECT_EQ(w.size(), QSize(790, 461));
  // A single border: never smaller than laid out; it grows only to be maximised.
  EXPECT_EQ(w.minimumSize(), QSize(790, 461));
  EXPECT_GT(w.maximumSize().width(), 790);
  // What the window system is told: the maximise box alone.
  ASSERT_NE(w.windowHandle(), nullptr);
  const Qt::WindowFlags flags = w.windowHandle()->flags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(w.font().family().toStdString(), "Tahoma");
  EXPECT_EQ(w.font().pixelSize(), 11);

  struct Place {
    QWidget* widget;
    QRect rect;  // in its parent
  };
  // Each rect is in its parent's coordinates. pnMain starts at y 40, just under the 40-high pnTop.
  // sbProceso starts at 442 = 40 + 402 and ends at 461, the window height. pbProceso is placed
  // inside the status bar, not the window.
  const Place places[] = {
      {w.pnTop, QRect(0, 0, 790, 40)},
      {w.pnMain, QRect(0, 40, 790, 402)},
      {w.lbFormatos, QRect(8, 25, 755, 120)},
      {w.lvExceptions, QRect(8, 178, 755, 179)},
      {w.btnClose, QRect(688, 372, 75, 25)},
      {w.sbProceso, QRect(0, 442, 790, 19)},
      {w.pbProceso, QRect(3, 3, 150, 15)},
  };
  // The widget's object name is streamed on failure to show which entry is out of place.
  for (const Place& p : places) EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();

  struct Text {
    QLabel* label;
    QPoint at;
    const char* caption;
    int pixels;
    bool bold;
  };
  const Text texts[] = {
      {w.lbCaption, QPoint(8, 13), "Adaptación Verifactu de formatos de factura Crystal Reports", 13, true},
      {w.lbAdvertencia, QPoint(497, 15), "Tenga paciencia. El proceso puede tardar varios minutos ...", 11, false},
      {w.lbTextDirectorios, QPoint(8, 6), "Formatos a tratar:", 11, false},
      {w.lbTextFicheros, QPoint(8, 159), "Registro de acciones:", 11, false},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(t.label->pos(), t.at) << t.caption;
    EXPECT_EQ(t.label->text().toStdString(), t.caption);
    EXPECT_EQ(t.label->font().pixelSize(), t.pixels) << t.caption;
    EXPECT_EQ(t.label->font().bold(), t.bold) << t.caption;
  }
  EXPECT_EQ(w.btnClose->text().toStdString(), "Cerrar");
  EXPECT_FALSE(w.btnClose->isEnabled()) << "disabled until the batch has run";
  // A zero TabFocus bit means Tab never lands on the button, whatever other focus it may take.
  EXPECT_EQ(w.btnClose->focusPolicy() & Qt::TabFocus, 0) << "no tab stop";
  EXPECT_TRUE(w.lvExceptions->isHeaderHidden());
  EXPECT_EQ(w.lvExceptions->columnCount(), 1);
  EXPECT_EQ(w.sbProcesoPanel1->width(), 50);
  // The progress bar's parent is 155 wide: the bar's 150 plus the 3-pixel offset on the left
  // leaves room on the right as well.
  EXPECT_EQ(w.pbProceso->parentWidget()->width(), 155);

  // With no list, the parameter error is the one line, and "Cerrar" comes
  // on at the first activation.
  ASSERT_EQ(w.lvExceptions->topLevelItemCount(), 1);
  // Without the two parameters the log holds only this error line, and no formats are listed even
  // after activation.
  EXPECT_EQ(w.lvExceptions->topLevelItem(0)->text(0).toStdString(), "Número de parámetros incorrecto");
  w.FormActivate();
  EXPECT_TRUE(w.btnClose->isEnabled());
  EXPECT_EQ(w.lbFormatos->count(), 0);
}

// The size limits are lifted so that a resize to 1000 by 600 is allowed. That adds 210 to the
// width and 139 to the height. The lists widen to 755 + 210 = 965, so their right edge at 973
// stays 27 from 1000. Only the log gains the 139 in height. The button moves to 688 + 210 = 898
// and down by 139. The status bar sits at 600 − 19 = 581.
TEST(Window, ListsAndButtonFollowTheirAnchors) {
  App();
  TFKESTRAVA w(nullptr, {});
  w.setMinimumSize(0, 0);
  w.setMaximumSize(4000, 4000);
  w.show();
  w.resize(1000, 600);
  // Delivers the resize and the layout events it triggers before any geometry is read.
  QApplication::processEvents();
  // Right margin 27 for the lists and the button, bottom margins of the log
  // and the button kept.
  EXPECT_EQ(w.lbFormatos->geometry(), QRect(8, 25, 965, 120));
  EXPECT_EQ(w.lvExceptions->geometry(), QRect(8, 178, 965, 179 + 139));
  EXPECT_EQ(w.btnClose->geometry(), QRect(898, 372 + 139, 75, 25));
  EXPECT_EQ(w.sbProceso->geometry(), QRect(0, 581, 1000, 19));
}

TEST(Window, OnlyCerrarCloses) {
  App();
  // The window is heap-allocated because it deletes itself on closing. The QPointer turns null
  // when the object is destroyed, so the test can see the deletion without touching a dangling
  // pointer.
  auto* w = new TFKESTRAVA(nullptr, {});
  QPointer<TFKESTRAVA> alive(w);
  w->show();
  QApplication::processEvents();
  // close() returns false when the close request is refused. The window stays shown because only
  // the Cerrar button may close it.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  // Activation enables Cerrar, as the first test shows; a click on the disabled button would do
  // nothing.
  w->FormActivate();
  w->btnClose->click();
  // The self-deletion is posted as a DeferredDelete event. Sending those events here runs it
  // without starting an event loop.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "the window frees itself on closing";
}

namespace {

// A window whose progress display fails, as the class library's own
// failures would in the middle of a batch.
class FailingWindow : public TFKESTRAVA {
 public:
  using TFKESTRAVA::TFKESTRAVA;
  // Every progress update throws, so the failure arises from inside the batch rather than before
  // it starts.
  void ProgressText(const String&) override { throw Exception(u"sin memoria"); }
};

}  // namespace

// TScriptedServices collects message boxes in MessageBoxes for inspection. The list names one
// report path that does not exist, and the log is written under dir/base.
TEST(Window, AnErrorThatLeavesTheBatchIsShownAndTheWindowCanStillClose) {
  App();
  TScriptedServices services;
  TempDir dir;
  const std::string list = (dir / "lista.txt").string();
  // A list line is a name and a report path separated by a semicolon, ending in CRLF.
  WriteBytes(list, "FACTURA;" + (dir / "no-esta.rpt").string() + "\r\n");
  FailingWindow w(nullptr, {Utf8ToUnicode((dir / "base").string()), Utf8ToUnicode(list)});
  w.show();
  w.FormActivate();
  QApplication::processEvents();
  EXPECT_TRUE(w.btnClose->isEnabled());
  EXPECT_TRUE(w.pnMain->isEnabled());
  // The exception ends up as exactly one error box, with its text and the application title as
  // caption.
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, u"sin memoria");
  EXPECT_EQ(services.MessageBoxes[0].Caption, ApplicationTitle());
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Error);
  const std::string log = ReadBytes((dir / "base" / "log" / "rpts_verifactu.log").string());
  // The last 24 bytes are exactly "Reports modificados: 0" plus CRLF. So the batch still wrote its
  // closing count line after the error.
  EXPECT_EQ(log.substr(log.size() - 24), "Reports modificados: 0\r\n");
  // A second activation starts no second batch, so no second box appears.
  w.FormActivate();  // nothing runs again
  EXPECT_EQ(services.MessageBoxes.size(), 1u);
}
