// The label module's windows on a real X display with a window manager
// (openbox): what each window tells the window manager about its title bar,
// and Qt's own dialogs (message box, font, file and printer dialogs) in
// Spanish. With SCREENSHOTS_DIR set, each window is also saved there as a PNG
// of the whole screen, frame included.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "labels/EtiquetasLIB.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "labels/uFImportarEtiqueta.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/report/QRPrinters.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplicationStart.h"
#include "platform/ui/TQtServices.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// The display before the application.
XvfbDisplay display(1024, 768);
// Like the display, the label sandbox is set up before any test runs.
const LabelSandbox sandbox;

// True only for a visible widget whose native window the window system reports as exposed.
bool Exposed(QWidget* window) {
  return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
         window->windowHandle()->isExposed();
}

// Lets the window system map `window` and the window manager frame it.
void WaitShown(QWidget* window) {
  // Up to 400 rounds of about 15 ms (10 ms of events plus a 5 ms sleep) wait for exposure; on
  // timeout it returns without failing.
  for (int i = 0; i < 400 && !Exposed(window); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  // The 20 further rounds run always, giving the window manager time to frame and place the
  // window.
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
}

void Screenshot(const char* name) {
  const char* dir = std::getenv("SCREENSHOTS_DIR");
  // Unset or empty: no screenshot is taken.
  if (dir == nullptr || *dir == '\0') return;
  // Window id 0 grabs the root window, so the image holds the whole screen with the window
  // manager's frame.
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + '/' + name + ".png");
}

// Runs `act` on the modal window once it is on the screen.
void WhenModalShown(std::function<void(QWidget&)> act, int triesLeft = 1000) {
  // The modal call blocks in its own event loop, which still runs this timer; the check repeats
  // every 10 ms for up to 1000 tries, then gives up without calling act.
  QTimer::singleShot(10, qApp, [act = std::move(act), triesLeft]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (!Exposed(modal)) {
      if (triesLeft > 0) WhenModalShown(std::move(act), triesLeft - 1);
      return;
    }
    // The extra wait lets the frame settle before act reads the window or takes its screenshot.
    WaitShown(modal);
    act(*modal);
    // Closing the modal window if act left it open makes the blocking call return.
    if (modal->isVisible()) modal->close();
  });
}

using H = XMotifHints;

// What the window manager is asked for, one flag per title-bar control.
struct TitleBar {
  bool menu, minimise, maximise, close;
};

// What the window asks for: its decorations and the functions behind them.
TitleBar Asked(QWidget& window) {
  // Reads the Motif hints set on the native window; a window without them fails the test.
  const XMotifHints hints = MotifHints(window.winId());
  EXPECT_TRUE(hints.Present) << window.objectName().toStdString();
  // Minimise and maximise count only when both the decoration and the function bit are set; the
  // menu needs only its decoration and close only its function.
  return {(hints.Decorations & H::kDecorMenu) != 0,
          (hints.Decorations & H::kDecorMinimize) != 0 && (hints.Functions & H::kFunctionMinimize) != 0,
          (hints.Decorations & H::kDecorMaximize) != 0 && (hints.Functions & H::kFunctionMaximize) != 0,
          (hints.Functions & H::kFunctionClose) != 0};
}

class WindowsOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without an X server or openbox the tests are skipped, not failed.
    if (!display.Started()) GTEST_SKIP() << display.Error();
    if (!display.StartWindowManager()) GTEST_SKIP() << "needs openbox";
    // The Qt application must exist before the windows are prepared.
    QtTestApp();
    TApplicationStart::PrepareWindows();
  }
};

// Each dialog is built on one shared page record, shown, and its asked-for title bar compared with
// the expected flags.
TEST_F(WindowsOnX, EachDialogAsksForTheTitleBarOfItsForm) {
  TPaginaEtiqueta page;
  struct Case {
    const char* what;
    std::function<QWidget*()> make;
    TitleBar expected;
  };
  // A dialog border: the system menu and its close box; the start-cell
  // dialog also has its minimise button.
  const Case cases[] = {
      {"start-cell", [&] { return new TFSeleccionaFC(nullptr, &page); }, {true, true, false, true}},
      {"geometry", [&] { return new TFConfigEtiqueta(nullptr, &page); }, {true, false, false, true}},
      {"designer", [&] { return new TFDetalleEtiqueta(nullptr, &page); }, {true, false, false, true}},
      {"import", [&] { return new TFImportarEtiqueta(nullptr, &page); }, {true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The unique_ptr frees each window at the end of its round, before the next is built.
    std::unique_ptr<QWidget> window(c.make());
    window->show();
    WaitShown(window.get());
    const TitleBar asked = Asked(*window);
    EXPECT_EQ(asked.menu, c.expected.menu);
    EXPECT_EQ(asked.minimise, c.expected.minimise);
    EXPECT_EQ(asked.maximise, c.expected.maximise);
    EXPECT_EQ(asked.close, c.expected.close);
    Screenshot((std::string(c.what) + "-dialog").c_str());
  }
}

// Joins the X setup with the label window fixture that supplies MakeWindow.
class LabelWindowOnX : public WindowsOnX, public LabelWindowTest {};

// The label window asks for its menu and close box only, with neither minimise nor maximise.
TEST_F(LabelWindowOnX, TheLabelWindowHasItsCloseBox) {
  std::unique_ptr<TFEtiquetasLIB> window = MakeWindow();
  window->show();
  WaitShown(window.get());
  const TitleBar asked = Asked(*window);
  EXPECT_TRUE(asked.menu);
  EXPECT_TRUE(asked.close);
  EXPECT_FALSE(asked.minimise);
  EXPECT_FALSE(asked.maximise);
  Screenshot("label-window");
}

TEST_F(WindowsOnX, QtsOwnDialogsSpeakSpanish) {
  // For this scope the platform's dialog calls open real Qt dialogs.
  TQtServices qt;
  TServicesScope scope(qt);

  QStringList buttons;
  // Scheduled before the blocking call: it records the button texts, then answers No.
  WhenModalShown([&](QWidget& w) {
    auto* box = qobject_cast<QMessageBox*>(&w);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    Screenshot("message-box");
    box->button(QMessageBox::No)->click();
  });
  // The scheduled action clicked No, so the call returns IDNO.
  EXPECT_EQ(MessageBox(u"¿Desea eliminar la etiqueta seleccionada?", u"Confirmación", 0x124), IDNO);
  EXPECT_TRUE(buttons.contains(QStringLiteral("&Sí")) && buttons.contains(QStringLiteral("&No")))
      << buttons.join('|').toStdString();

  QString fontTitle;
  WhenModalShown([&](QWidget& w) {
    fontTitle = w.windowTitle();
    Screenshot("font-dialog");
  });
  TFontDialogRequest font;
  font.Name = u"EAN-13 Half Height";
  font.Size = 28;
  // The font dialog is closed by WhenModalShown without a choice, so the call reports false.
  EXPECT_FALSE(ExecuteFontDialog(font));
  EXPECT_EQ(fontTitle, QStringLiteral("Seleccionar un tipo de letra"));

  QString fileLookIn;
  WhenModalShown([&](QWidget& w) {
    // The label found by the object name lookInLabel carries the translated "look in" text.
    for (QLabel* label : w.findChildren<QLabel*>())
      if (label->objectName() == QLatin1String("lookInLabel")) fileLookIn = label->text();
    Screenshot("file-dialog");
  });
  TFileDialogRequest file;
  file.Kind = TFileDialogRequest::TKind::Save;
  file.Title = u"Guardar Informe";
  file.Filter = u"Informes (*.qrp)|*.qrp|Fichero Ascii (*.txt)|*.txt";
  file.InitialDir = Utf8ToUnicode(std::getenv("HOME") ? std::getenv("HOME") : "/tmp");
  // Closed without a file chosen: false.
  EXPECT_FALSE(ExecuteFileDialog(file));
  EXPECT_EQ(fileLookIn, QStringLiteral("Ver en:"));

  // The PDF printer chosen: the file it will write is in view.
  QString shownFile;
  bool fileVisible = false;
  WhenModalShown([&](QWidget& w) {
    // The printer dialog's file field has the object name "Fichero"; it must exist and be visible
    // once the PDF printer is selected.
    auto* edit = w.findChild<QLineEdit*>(QStringLiteral("Fichero"));
    ASSERT_NE(edit, nullptr);
    shownFile = edit->text();
    fileVisible = edit->isVisible();
    Screenshot("printer-dialog-pdf");
  });
  TPrinterDialogRequest printer;
  printer.Title = u"Imprimir";
  printer.Printers = QRPrinters::Names();
  // Selecting the PDF printer, which is also the file printer, makes the dialog show the output
  // file.
  printer.PrinterIndex = QRPrinters::kPdfPrinterIndex;
  printer.FilePrinterIndex = QRPrinters::kPdfPrinterIndex;
  printer.OutputFile = u"/tmp/Pellucor PDF/Etiquetas 20261217-101500.pdf";
  EXPECT_FALSE(ExecutePrinterDialog(printer));
  EXPECT_TRUE(fileVisible);
  EXPECT_EQ(shownFile, QStringLiteral("/tmp/Pellucor PDF/Etiquetas 20261217-101500.pdf"));
}

}  // namespace
