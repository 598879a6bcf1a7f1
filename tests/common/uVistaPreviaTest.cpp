/*
 * Tests the preview window TFVistaPrevia over a report generated into a TQRPrinter. It covers the
 * window's layout when shown, zoom and page navigation by actions and keys, and the status panels.
 * It also covers the open, save, print and printer-setup actions, which go through scripted file
 * and printer dialogs. The fixture adds the report, records and folder of ReportOnForm to gtest.
 * Open builds the window the way a preview run does, handing over the report and printer before
 * the pages are generated. TearDown ends the document before closing, then runs deferred deletes
 * and expects the window to be freed.
 */
#include "common/uVistaPrevia.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/TQRAsciiExportFilter.h"
#include "platform/report/TQRPrinter.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "tests/common/InformesFixture.h"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted, so comparisons do not depend on the order the directory lists its entries; a missing
// folder throws.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Reads the path's narrow string as UTF-8, which matters for names with accents such as "Cinco
// Páginas.qrp".
UnicodeString U(const std::filesystem::path& path) {
  return Utf8ToUnicode(path.string());
}

// A window on a report's pages, generated the way a preview run does it:
// the printer object is handed to the window first, then the pages arrive.
class PreviewWindow : public testing::Test, public ReportOnForm {
 protected:
  // EndDoc comes first because the window refuses to close while its printer object is still
  // generating. The close then schedules a deferred delete, which sendPostedEvents carries out.
  // After that the QPointer must be null. When no window was created, or it was already freed,
  // only the flush runs.
  void TearDown() override {
    if (window) {
      // The printer object goes with the test; let the window go first.
      printer.EndDoc();
      window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
  }

  // One record to a page.
  void Open(int pages) {
    detail->Size().SetHeight(200);
    AddRecords(pages);
    // The window gets the report and the printer object before Generate, so the pages reach a
    // window that is already watching the printer.
    window = new TFVistaPrevia(nullptr);
    window->FPreviewReport = report;
    window->QRPreview1->SetQRPrinter(&printer);
    QRLayoutEngine::Generate(*report, printer);
    ASSERT_EQ(printer.PageCount(), pages);
  }

  // Runs every action's update handler, so Enabled reflects the current page and printer state;
  // read Enabled only after this.
  void Update() { window->ActionList1->UpdateActions(); }
  // The page (with its grey margin) as wide as the view, scroll bars aside.
  void ExpectPageFillsTheWidth() {
    const int image = window->QRPreview1->PreviewImage().width();
    const int view = window->QRPreview1->viewport()->width();
    EXPECT_LE(image, view);
    // The page must fill more than 95% of the view without exceeding it: a 680-pixel view allows
    // an image from 647 to 680 pixels wide.
    EXPECT_GT(image, view * 0.95) << "page " << image << " pixels wide in a view of " << view;
  }
  int Page() const { return window->QRPreview1->PageNumber(); }
  int Zoom() const { return window->QRPreview1->Zoom(); }
  std::vector<bool> ZoomButtons() const {
    return {window->ToolButton1->isChecked(), window->ToolButton2->isChecked(),
            window->ToolButton3->isChecked()};
  }
  // The order is first, prior, next, last; Update runs first so the flags are current.
  std::vector<bool> NavigationEnabled() {
    Update();
    return {window->aNavFirst->Enabled(), window->aNavPrior->Enabled(), window->aNavNext->Enabled(),
            window->aNavLast->Enabled()};
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TQRPrinter printer;
  QPointer<TFVistaPrevia> window;
};

TEST_F(PreviewWindow, OpensMaximisedAtPageWidthWithTheDateAndTheToolBar) {
  Open(1);
  EXPECT_EQ(window->Caption(), u"Vista Previa");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  // Only the third zoom button, page width, is down when the window opens.
  EXPECT_EQ(ZoomButtons(), (std::vector<bool>{false, false, true}));
  // The third panel shows today's date with the weekday; the pattern also checks that the weekday
  // is a Spanish name.
  EXPECT_EQ(window->PanelText(2), FormatDateTime(u"dddd, dd/mm/yyyy", Date()));
  const QRegularExpression date(
      QStringLiteral("^(lunes|martes|miércoles|jueves|viernes|sábado|domingo), "
                     "\\d\\d/\\d\\d/\\d{4}$"));
  EXPECT_TRUE(date.match(QString::fromStdU16String(window->PanelText(2))).hasMatch())
      << QString::fromStdU16String(window->PanelText(2)).toStdString();
  // The outer panels are 150 wide each and the middle one takes the rest: a 700-pixel window
  // leaves it 400.
  EXPECT_EQ(window->PanelWidth(0), 150);
  EXPECT_EQ(window->PanelWidth(2), 150);
  EXPECT_EQ(window->PanelWidth(1), window->width() - 300);
  // The page fills the width of the window it was shown in, and keeps
  // filling it as the window is resized while the width button is down.
  QApplication::processEvents();
  ExpectPageFillsTheWidth();
  window->showNormal();
  window->resize(700, 600);
  QApplication::processEvents();
  // The status bar never pushes the window past the size it was given.
  EXPECT_EQ(window->size(), QSize(700, 600));
  EXPECT_EQ(window->PanelWidth(1), window->width() - 300);
  ExpectPageFillsTheWidth();
  const int narrow = Zoom();
  window->resize(1100, 600);
  QApplication::processEvents();
  // In page-width mode, a wider window gives a larger zoom.
  EXPECT_GT(Zoom(), narrow);
  ExpectPageFillsTheWidth();
  // The whole page fits in the window, and keeps fitting it.
  window->aZoomPagina->Execute();
  window->resize(900, 700);
  QApplication::processEvents();
  const QSize image = window->QRPreview1->PreviewImage().size();
  const QSize view = window->QRPreview1->viewport()->size();
  EXPECT_TRUE(image.width() <= view.width() && image.height() <= view.height());
  // Fitting the whole page leaves at least one side within 5% of the view.
  EXPECT_TRUE(image.width() > view.width() * 0.95 || image.height() > view.height() * 0.95);
  window->aZoom100->Execute();
  window->resize(800, 600);
  QApplication::processEvents();
  // At 100% the zoom is fixed and a resize does not change it.
  EXPECT_EQ(Zoom(), 100);

  struct ActionRow {
    const char* name;
    const char16_t* category;
    const char16_t* hint;
    int image;
  };
  // Each action's name, category, hint and image index. Image 5 belongs to Cerrar, and Abrir and
  // Guardar take 12 and 13 in the reverse of their list order.
  const ActionRow rows[] = {
      {"aZoomPagina", u"Zoom", u"Toda la página...", 0},
      {"aZoom100", u"Zoom", u"100 %...", 1},
      {"aZoomAncho", u"Zoom", u"Ancho de página...", 2},
      {"aZoomIn", u"Zoom", u"Acercar...", 3},
      {"aZoomOut", u"Zoom", u"Alejar...", 4},
      {"aNavFirst", u"Navegacion", u"Primera página...", 6},
      {"aNavPrior", u"Navegacion", u"Página anterior...", 7},
      {"aNavNext", u"Navegacion", u"Página siguiente...", 8},
      {"aNavLast", u"Navegacion", u"Ultima página", 9},
      {"aImpConf", u"Archivo", u"Configuración impresora...", 10},
      {"aImp", u"Archivo", u"Imprimir...", 11},
      {"aGuardar", u"Archivo", u"Guardar/Exportar Informe...", 13},
      {"aAbrir", u"Archivo", u"Abrir Informe...", 12},
      {"aSalir", u"Archivo", u"Cerrar...", 5},
  };
  ASSERT_EQ(window->ActionList1->ActionCount(), 14);
  for (const ActionRow& row : rows) {
    SCOPED_TRACE(row.name);
    TAction* action = window->ActionList1->FindAction(Utf8ToUnicode(row.name));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Hint(), row.hint);
    EXPECT_EQ(action->property("Category").toString().toStdU16String(), row.category);
    EXPECT_EQ(action->ImageIndex(), row.image);
    // Each image index resolves to an icon that renders at 32 by 32.
    EXPECT_EQ(window->ActionList1->Image(row.image).pixmap(32, 32).size(), QSize(32, 32));
  }

  // The tool bar's buttons in order, "|" for a separator.
  std::vector<std::string> order;
  for (QAction* item : window->ToolBar1->actions()) {
    if (item->isSeparator()) {
      order.push_back("|");
      continue;
    }
    auto* button = qobject_cast<QToolButton*>(window->ToolBar1->widgetForAction(item));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(39, 38));
    order.push_back(button->toolTip().toStdString());
  }
  // The tool bar puts Abrir before Guardar, unlike the action list, and groups the buttons with
  // five separators.
  const std::vector<std::string> expected = {"Toda la página...",
                                             "100 %...",
                                             "Ancho de página...",
                                             "|",
                                             "Acercar...",
                                             "Alejar...",
                                             "|",
                                             "Primera página...",
                                             "Página anterior...",
                                             "Página siguiente...",
                                             "Ultima página",
                                             "|",
                                             "Abrir Informe...",
                                             "Guardar/Exportar Informe...",
                                             "|",
                                             "Configuración impresora...",
                                             "Imprimir...",
                                             "|",
                                             "Cerrar..."};
  EXPECT_EQ(order, expected);
}

TEST_F(PreviewWindow, NavigatesWithinTheFivePagesByActionsAndKeys) {
  Open(5);
  EXPECT_EQ(window->PanelText(0), u"Listo..");
  EXPECT_EQ(window->PanelText(1), u"Página 1 de 5");
  EXPECT_EQ(NavigationEnabled(), (std::vector<bool>{false, false, true, true}));

  struct Step {
    const char* what;
    std::function<void()> act;
    int page;
    std::vector<bool> enabled;
  };
  // Returns a closure, so the key is sent when the step runs, not when the table is built.
  const auto key = [this](WORD vk) { return [this, vk] { SendKey(window, vk); }; };
  // Steps run in sequence, each from the page the last left. Page Down at page 5 and the direct
  // handler call both stay on 5. The handler call runs even though aNavNext is disabled there.
  // Page Up before page 1 stays on 1.
  const Step steps[] = {
      {"next", [this] { window->aNavNext->Execute(); }, 2, {true, true, true, true}},
      {"End", key(VK_END), 5, {true, true, false, false}},
      {"Page Down past the end", key(VK_NEXT), 5, {true, true, false, false}},
      {"next past the end, run directly",
       [this] { window->aNavNextExecute(nullptr); },
       5,
       {true, true, false, false}},
      {"Page Up", key(VK_PRIOR), 4, {true, true, true, true}},
      {"prior", [this] { window->aNavPrior->Execute(); }, 3, {true, true, true, true}},
      {"Home", key(VK_HOME), 1, {false, false, true, true}},
      {"Page Up before the start", key(VK_PRIOR), 1, {false, false, true, true}},
      {"last", [this] { window->aNavLast->Execute(); }, 5, {true, true, false, false}},
      {"first", [this] { window->aNavFirst->Execute(); }, 1, {false, false, true, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(Page(), step.page);
    EXPECT_EQ(window->PanelText(1), u"Página " + Utf8ToUnicode(std::to_string(step.page)) + u" de 5");
    EXPECT_EQ(NavigationEnabled(), step.enabled);
  }
}

TEST_F(PreviewWindow, OnePageReportDisablesNavigationAndKeysStayOnPageOne) {
  Open(1);
  EXPECT_EQ(NavigationEnabled(), (std::vector<bool>{false, false, false, false}));
  // Home, End, Page Up and Page Down all leave a one-page report on page 1.
  for (WORD vk : {VK_HOME, VK_END, VK_PRIOR, VK_NEXT}) {
    SendKey(window, vk);
    EXPECT_EQ(Page(), 1) << vk;
  }
  EXPECT_EQ(window->PanelText(1), u"Página 1 de 1");
}

TEST_F(PreviewWindow, ZoomStepsStayWithinTwoToTwoThousand) {
  Open(1);
  struct Step {
    const char* what;
    int from;
    std::function<void()> act;
    int zoom;
  };
  // In and out step by 25 within 2 to 2000, and a step that would leave the range is not taken. 25
  // - 25 = 0 is refused and stays 25, while 27 - 25 = 2 is allowed. 1990 + 25 = 2015 is refused,
  // while 1975 + 25 = 2000 is allowed.
  const Step steps[] = {
      {"in", 100, [this] { window->aZoomIn->Execute(); }, 125},
      {"out", 100, [this] { window->aZoomOut->Execute(); }, 75},
      {"out from 25 would give 0", 25, [this] { window->aZoomOut->Execute(); }, 25},
      {"out from 27 gives 2", 27, [this] { window->aZoomOut->Execute(); }, 2},
      {"in from 1990", 1990, [this] { window->aZoomIn->Execute(); }, 1990},
      {"in from 1975 gives 2000", 1975, [this] { window->aZoomIn->Execute(); }, 2000},
      {"keypad +", 100, [this] { SendKey(window, VK_ADD); }, 125},
      {"keypad -", 100, [this] { SendKey(window, VK_SUBTRACT); }, 75},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Resets to a fixed mode before forcing the starting zoom, so each step starts alike.
    window->aZoom100->Execute();
    window->QRPreview1->SetZoom(step.from);
    step.act();
    EXPECT_EQ(Zoom(), step.zoom);
    // Zooming in or out leaves none of the three zoom buttons down.
    EXPECT_EQ(ZoomButtons(), (std::vector<bool>{false, false, false}));
  }

  window->aZoom100->Execute();
  EXPECT_EQ(Zoom(), 100);
  EXPECT_EQ(ZoomButtons(), (std::vector<bool>{false, true, false}));
  window->aZoomPagina->Execute();
  const int fit = Zoom();
  EXPECT_EQ(ZoomButtons(), (std::vector<bool>{true, false, false}));
  window->aZoomAncho->Execute();
  EXPECT_EQ(ZoomButtons(), (std::vector<bool>{false, false, true}));
  // A page is taller than wide: the whole page needs a smaller zoom than its width.
  EXPECT_LT(fit, Zoom());
  // A click on a button that is down leaves it down.
  window->ToolButton3->click();
  EXPECT_EQ(ZoomButtons(), (std::vector<bool>{false, false, true}));
  // Going back to the whole page restores the same zoom it gave before.
  window->ToolButton1->click();
  EXPECT_EQ(ZoomButtons(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Zoom(), fit);
}

TEST_F(PreviewWindow, WhileGeneratingPrintingOpeningAndClosingAreRefused) {
  AddRecords(1);
  const std::filesystem::path saved = dir / "otro.qrp";
  {
    // A separate printer object generates and saves a report to open later, and is gone before the
    // window is built.
    TQRPrinter other;
    QRLayoutEngine::Generate(*report, other);
    other.Save(U(saved));
  }
  window = new TFVistaPrevia(nullptr);
  window->FPreviewReport = report;
  window->QRPreview1->SetQRPrinter(&printer);
  // A document that has begun but not ended leaves the printer busy, and the panels show it:
  // "Generando.." and one page so far.
  printer.BeginDoc();
  printer.AddPage(QRPage{});
  EXPECT_EQ(window->PanelText(0), u"Generando..");
  EXPECT_EQ(window->PanelText(1), u"Página 1 de 1");
  Update();
  // Print, printer setup and open are disabled while generating; close stays enabled.
  EXPECT_FALSE(window->aImpConf->Enabled());
  EXPECT_FALSE(window->aImp->Enabled());
  EXPECT_FALSE(window->aAbrir->Enabled());
  EXPECT_TRUE(window->aSalir->Enabled());
  // The pages still to come would land behind the loaded report's: the
  // open is refused, even by its handler, before any dialog.
  services.AnswerFileDialog(U(saved));
  // Calling the handler directly bypasses the disabled action, yet no file dialog is shown, the
  // printer stays busy and the caption is unchanged.
  window->aAbrirExecute(window);
  EXPECT_TRUE(services.FileDialogs.empty());
  EXPECT_EQ(printer.Status(), mpBusy);
  EXPECT_EQ(window->Caption(), u"Vista Previa");
  // Both close() and aSalir are refused: even after deferred deletes run, the window still exists
  // and the preview has not ended.
  EXPECT_FALSE(window->close());
  window->aSalir->Execute();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(printer.PreviewClosed());

  printer.AddPage(QRPage{});
  // Ending the document turns the panel to "Listo.." and counts the second page.
  printer.EndDoc();
  EXPECT_EQ(window->PanelText(0), u"Listo..");
  EXPECT_EQ(window->PanelText(1), u"Página 1 de 2");
  Update();
  EXPECT_TRUE(window->aImpConf->Enabled());
  EXPECT_TRUE(window->aImp->Enabled());
  EXPECT_TRUE(window->aAbrir->Enabled());
  // Clears the earlier records, so the count covers only this open.
  services.ClearRecords();
  window->aAbrirExecute(window);
  EXPECT_EQ(services.FileDialogs.size(), 1u);
  EXPECT_EQ(window->Caption(), u"Informe - " + U(saved));
  // With the document ended, close now succeeds.
  EXPECT_TRUE(window->close());
}

TEST_F(PreviewWindow, CloseRaisesTheAfterPreviewEventEndsThePreviewAndFreesTheWindow) {
  Open(2);
  void* afterSender = nullptr;
  // Runs during the close with the window as sender, before PreviewClosed turns true.
  printer.OnAfterPreview = [&](void* sender) {
    afterSender = sender;
    EXPECT_FALSE(printer.PreviewClosed());
  };
  TFVistaPrevia* shown = window;
  // Sets the global to the shown window, so the test can see it reset to null when the window is
  // freed.
  FVistaPrevia = shown;
  window->aSalir->Execute();
  EXPECT_EQ(afterSender, shown);
  EXPECT_TRUE(printer.PreviewClosed());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(FVistaPrevia, nullptr);
}

// With no printer object, navigation is disabled and printing enabled, and close is never refused.
TEST_F(PreviewWindow, WindowWithoutPrinterObjectAlwaysCloses) {
  window = new TFVistaPrevia(nullptr);
  Update();
  EXPECT_FALSE(window->aNavNext->Enabled());
  EXPECT_TRUE(window->aImp->Enabled());
  EXPECT_TRUE(window->close());
}

TEST_F(PreviewWindow, SaveWritesASavedReportOrATextExportByTheLowerCasedName) {
  Open(5);
  const std::string text = TQRAsciiExportFilter::ExportText(printer.Pages());
  struct Case {
    const char* chosen;
    const char* written;  // nullptr: nothing
    bool asText;
  };
  // The chosen name is lower-cased before writing. A .txt name gets the ASCII export and a .qrp
  // name the saved report, while .html and .htm write nothing. "datos.txt.qrp" is still written as
  // text.
  const Case cases[] = {
      {"Etiquetas.TXT", "etiquetas.txt", true}, {"copia.qrp", "copia.qrp", false},
      {"Copia2.QRP", "copia2.qrp", false},      {"pagina.html", nullptr, false},
      {"Resumen.HTM", nullptr, false},          {"datos.txt.qrp", "datos.txt.qrp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // A fresh folder for each case, so FilesIn sees only that case's file.
    TempDir folder;
    services.AnswerFileDialog(U(folder / c.chosen));
    window->aGuardar->Execute();
    const TFileDialogRequest& asked = services.FileDialogs.back();
    EXPECT_EQ(asked.Kind, TFileDialogRequest::TKind::Save);
    EXPECT_EQ(asked.Title, u"Guardar Informe");
    EXPECT_EQ(asked.Filter, u"Informes (*.qrp)|*.qrp|Fichero Ascii (*.txt)|*.txt");
    EXPECT_TRUE(asked.OverwritePrompt);
    if (c.written == nullptr) {
      EXPECT_TRUE(FilesIn(folder.Path()).empty());
      continue;
    }
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{c.written});
    // The dialog's file name keeps the lower-cased path that was written.
    EXPECT_EQ(window->SaveDialog1.FileName, U(folder / c.written));
    if (c.asText) {
      EXPECT_EQ(ReadFile(folder / c.written), text);
    } else {
      TQRPrinter loaded;
      loaded.Load(U(folder / c.written));
      EXPECT_EQ(loaded.Pages(), printer.Pages());
    }
  }
  // A cancelled dialog writes nothing and keeps the last name.
  const UnicodeString last = window->SaveDialog1.FileName;
  services.AnswerFileDialog(std::nullopt);
  window->aGuardar->Execute();
  // A cancelled dialog leaves the stored name as it was.
  EXPECT_EQ(window->SaveDialog1.FileName, last);
}

TEST_F(PreviewWindow, SaveKeepsTheCaseOfTheFolders) {
  Open(1);
  TempDir base;
  std::filesystem::create_directory(base / "Informes");
  services.AnswerFileDialog(U(base / "Informes" / "Mayo.QRP"));
  window->aGuardar->Execute();
  // Only the file name is lower-cased; the folder keeps its capital and the file lands inside it.
  EXPECT_EQ(FilesIn(base / "Informes"), std::vector<std::string>{"mayo.qrp"});
}

TEST_F(PreviewWindow, OpenLoadsASavedReportAtPageOneWithItsPathInTheCaption) {
  Open(1);
  TQRPrinter five;
  {
    ReportOnForm other;
    other.detail->Size().SetHeight(200);
    other.AddRecords(5);
    QRLayoutEngine::Generate(*other.report, five);
  }
  const std::filesystem::path saved = dir / "Cinco Páginas.qrp";
  five.Save(U(saved));

  // A cancelled open keeps the one generated page and the caption.
  services.AnswerFileDialog(std::nullopt);
  window->aAbrir->Execute();
  EXPECT_EQ(printer.PageCount(), 1);
  EXPECT_EQ(window->Caption(), u"Vista Previa");
  const TFileDialogRequest& asked = services.FileDialogs.back();
  EXPECT_EQ(asked.Kind, TFileDialogRequest::TKind::Open);
  EXPECT_EQ(asked.Title, u"Abrir Informe Guardado");
  EXPECT_EQ(asked.Filter, u"Informes Guardado (*.qrp)|*.qrp");
  EXPECT_EQ(asked.DefaultExt, u"QRP");

  services.AnswerFileDialog(U(saved));
  window->aAbrir->Execute();
  // Loading replaces the printer object's pages, returns to page 1 and puts the file's path in the
  // caption.
  EXPECT_EQ(printer.Pages(), five.Pages());
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(window->QRPreview1->PreviewImage().PageNumber(), 1);
  EXPECT_EQ(window->Caption(), u"Informe - " + U(saved));
  EXPECT_EQ(NavigationEnabled(), (std::vector<bool>{false, false, true, true}));
  // The status panels are not updated by an open.
  EXPECT_EQ(window->PanelText(1), u"Página 1 de 1");

  // Reopening from the last page also returns to page 1.
  window->aNavLast->Execute();
  services.AnswerFileDialog(U(saved));
  window->aAbrir->Execute();
  EXPECT_EQ(Page(), 1);

  // A damaged file is refused with the loader's error and the pages stay.
  const std::filesystem::path damaged = dir / "roto.qrp";
  std::ofstream(damaged) << "not a saved report";
  services.AnswerFileDialog(U(damaged));
  // Clears earlier records, so the single message box counted is the loader's error.
  services.ClearRecords();
  window->aAbrir->Execute();
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(printer.Pages(), five.Pages());
}

TEST_F(PreviewWindow, PrintGoesThroughTheReportsPrinterDialog) {
  Open(2);
  // A5 set on the report is expected later on the printer object.
  report->Page().SetPaperSize(A5);
  // Cancelled: nothing printed, the report keeps the cancel sign.
  services.AnswerPrinterDialog(std::nullopt);
  window->aImp->Execute();
  EXPECT_EQ(services.PrinterDialogs.size(), 1u);
  EXPECT_EQ(PdfCount(), 0);
  EXPECT_EQ(report->Tag(), 1);

  // Confirmed later on the same report: it prints, with the choice copied into the window's printer object.
  TPrinterDialogRequest choice = PdfChoice();
  choice.Copies = 2;
  choice.Collate = true;
  choice.PageRange = true;
  choice.FromPage = 2;
  choice.ToPage = 2;
  services.AnswerPrinterDialog(choice);
  window->aImp->Execute();
  // The confirmed dialog clears the tag and prints once. The printer index, copies, collate and
  // the page range 2 to 2 come from the dialog, and the A5 paper comes from the report.
  EXPECT_EQ(report->Tag(), 0);
  EXPECT_EQ(PdfCount(), 1);
  EXPECT_EQ(printer.PrinterIndex(), PdfPrinter());
  EXPECT_EQ(printer.Copies(), 2);
  EXPECT_TRUE(printer.Collate());
  EXPECT_EQ(printer.FirstPage(), 2);
  EXPECT_EQ(printer.LastPage(), 2);
  EXPECT_EQ(printer.PaperSize(), A5);
}

TEST_F(PreviewWindow, PrinterSetupSetsTheReportsPaperEvenWhenCancelled) {
  Open(1);
  report->Page().SetPaperSize(A5);
  printer.SetCopies(3);
  services.AnswerPrinterDialog(std::nullopt);
  // The report's paper reaches the printer object even though the dialog was cancelled, while the
  // copies keep their earlier value of 3 and nothing is printed.
  window->aImpConf->Execute();
  EXPECT_EQ(services.PrinterDialogs.size(), 1u);
  EXPECT_EQ(printer.PaperSize(), A5);
  EXPECT_EQ(printer.Copies(), 3);
  EXPECT_EQ(PdfCount(), 0);
}

}  // namespace
