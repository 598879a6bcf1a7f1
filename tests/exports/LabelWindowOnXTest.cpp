// The label window as the host shows it (libPellucor.so loaded at run time,
// ExecuteEtiquetas called by its exported name, the window modal) on a real
// X display, driven by real input events: the preview it opens takes input
// beside it, prints the pages chosen to the PDF printer and, once closed,
// gives the label window back; every dialog the window opens takes input too.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/exports/support/PellucorHost.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/support/PdfPages.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/ui/support/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

using Execute4 = bool (*)(const char16_t*, const char16_t*, int, const char*);

// The display and the folders come before the Qt application and the library.
const XvfbDisplay display(1280, 1024);
const PellucorFolders folders;

// ---- the windows on the screen ------------------------------------------------

// On the screen for real: mapped by the X server, so that clicks reach it.
bool Exposed(QWidget* window) {
  return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
         window->windowHandle()->isExposed();
}

QWidget* TopLevel(const std::function<bool(QWidget*)>& which) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && which(w)) return w;
  return nullptr;
}

QWidget* LabelWindow() {
  return TopLevel([](QWidget* w) { return QString(w->metaObject()->className()) == "TFEtiquetasLIB"; });
}

QWidget* Preview() {
  return TopLevel([](QWidget* w) { return w->objectName() == "FVistaPrevia" && Exposed(w); });
}

// The modal window on top, when it is of that class and on the screen.
QWidget* Modal(const char* className) {
  QWidget* modal = QApplication::activeModalWidget();
  return Exposed(modal) && QString(modal->metaObject()->className()) == className ? modal : nullptr;
}

template <typename T = QWidget>
T* Find(QWidget* window, const char* name) {
  return window != nullptr ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QPushButton* LabelButton(const char* name) {
  return Find<QPushButton>(LabelWindow(), name);
}

bool LabelButtonsEnabled() {
  for (const char* name : {"btNuevo", "btImportar", "btPrevisualizar", "btImprimir", "btCerrar"}) {
    QPushButton* button = LabelButton(name);
    if (button == nullptr || !button->isEnabled()) return false;
  }
  return true;
}

// The text of the preview's status panel that starts so.
QString PanelStartingWith(const QString& start) {
  for (QLabel* panel : Preview() != nullptr ? Preview()->findChildren<QLabel*>() : QList<QLabel*>())
    if (panel->text().startsWith(start)) return panel->text();
  return {};
}

QWidget* PageImage() {
  auto* area = Find<QScrollArea>(Preview(), "QRPreview1");
  return area != nullptr ? area->widget() : nullptr;
}

// ---- the user's hands ------------------------------------------------------------

// A left click of the mouse on `widget`, at `at` (its centre when not given).
void Click(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
  ASSERT_NE(widget, nullptr);
  const QPoint p = widget->mapToGlobal(at.value_or(widget->rect().center()));
  Xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " click 1");
}

// Clicks into a field and types `text` over what it holds.
void TypeInto(QWidget* field, const std::string& text) {
  ASSERT_NE(field, nullptr);
  Click(field, QPoint(field->width() / 4, field->height() / 2));
  Xdotool("key ctrl+a type " + text);
}

// What is on the screen, for a person to look at (when TEST_SCREENSHOT_DIR is set).
void Screenshot(const char* name) {
  const char* dir = std::getenv("TEST_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == '\0') return;
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(fs::path(dir) / name) + ".png");
}

// The window-state hints of a window as the window system holds them.
std::string NetWmState(QWidget* window) {
  return XProperty(window->winId(), "_NET_WM_STATE");
}

// ---- steps run from inside the modal window's event loop --------------------------

// Each step waits until its condition holds, then acts. A step that waits
// too long fails the test, and every window is then closed until the host's
// call returns.
class Scenario {
 public:
  void Step(std::string what, std::function<bool()> ready, std::function<void()> act = {}) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }

  void Start() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(25);
  }

  bool Finished() const { return next_ == steps_.size(); }

 private:
  struct Entry {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };

  static constexpr int kTicksPerStep = 60 * 40;  // a minute

  void Tick() {
    if (givenUp_) {
      CloseEverything();
      return;
    }
    if (Finished()) return;
    Entry& step = steps_[next_];
    if (step.ready()) {
      ++next_;
      waited_ = 0;
      if (step.act) step.act();
      return;
    }
    if (++waited_ > kTicksPerStep) {
      ADD_FAILURE() << "waited in vain for: " << step.what;
      Screenshot("stuck");
      givenUp_ = true;
    }
  }

  // Dialogs first, then the preview, the label window last.
  static void CloseEverything() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != LabelWindow()) {
      modal->close();
      return;
    }
    if (QWidget* preview = Preview()) {
      preview->close();
      return;
    }
    if (QWidget* window = LabelWindow()) window->close();
  }

  std::vector<Entry> steps_;
  size_t next_ = 0;
  int waited_ = 0;
  bool givenUp_ = false;
  QTimer timer_;
};

// ---- the host's data and formats ---------------------------------------------------

// A valid EAN-13 for host row n.
std::string Ean(int n) {
  std::string d = "84123450" + QString::number(n).rightJustified(4, '0').toStdString();
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (d[i] - '0') * (i % 2 ? 3 : 1);
  return d + char('0' + (10 - sum % 10) % 10);
}

// One label a row, each with a code of its own: 745 labels fill 31 sheets of
// 3 x 8 and start a 32nd.
constexpr int kLabels = 31 * 24 + 1;

std::vector<std::string> HostRows() {
  std::vector<std::string> sql = {
      "create table filas (orden integer, nombre varchar(40), codigo_ varchar(13), numbultos integer)"};
  for (int n = 1; n <= kLabels; ++n)
    sql.push_back("insert into filas values (" + std::to_string(n) + ", 'Artículo " + std::to_string(n) + "', '" +
                  Ean(n) + "', 1)");
  return sql;
}

constexpr const char16_t* kHostSelect = u"select nombre, codigo_, numbultos from filas order by orden";

// Labels 70 x 37 mm, three to a row on A4: a name, and a bar code in a field
// narrower than its code (which ends in a blank quiet zone).
constexpr const char* kFormat = R"(object FImpresionEtiquetas: TFImpresionEtiquetas
  Caption = 'FImpresionEtiquetas'
  ClientHeight = 516
  ClientWidth = 788
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object QuickRep: TQuickRep
    Width = 794
    Height = 1123
    BeforePrint = QuickRepBeforePrint
    DataSet = FEtiquetasLIB.Memdata
    Hint = '37'
    Page.Columns = 3
    Page.Orientation = poPortrait
    Page.PaperSize = A4
    Page.Values = (
      0.000000
      2970.000000
      0.000000
      2100.000000
      0.000000
      0.000000
      0.000000)
    ReportTitle = 'Estanteria'
    Units = MM
    object DetailBand: TQRBand
      Size.Values = (
        370.000000
        700.000000)
      BeforePrint = DetailBandBeforePrint
      BandType = rbDetail
      object Nombre: TQRDBText
        Size.Values = (
          40.0
          20.0
          20.0
          600.0)
        AutoSize = False
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'NOMBRE'
      end
      object Codigo: TQRDBText
        Tag = 2
        Size.Values = (
          110.0
          20.0
          120.0
          352.0)
        AutoSize = False
        WordWrap = True
        DataSet = FEtiquetasLIB.Memdata
        DataField = 'CODIGO_'
        Font.Height = -37
        Font.Name = 'EAN-13 Half Height'
        ParentFont = False
        FontSize = 28
      end
    end
  end
end
)";

void WriteLabelsFolder(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "etiquetas.ini", std::ios::binary)
      << "[EtiquetasArt]\r\nEstanteria=EtqArt_Estanteria.dfm\r\n\r\n[defaults]\r\nEtiquetaArt=Estanteria\r\n"
      << "\r\n[general]\r\nimpresora=PDF (Pellucor)\r\n";
  std::ofstream file(folder / "EtqArt_Estanteria.dfm", std::ios::binary);
  for (const char* p = kFormat; *p != '\0'; ++p) {
    if (*p == '\n') file << '\r';
    file << *p;
  }
}

std::vector<fs::path> Pdfs() {
  std::vector<fs::path> found;
  if (!fs::exists(folders.Pdf())) return found;
  for (const auto& entry : fs::directory_iterator(folders.Pdf()))
    if (entry.path().extension() == ".pdf") found.push_back(entry.path());
  return found;
}

class LabelWindowOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!display.Started()) return;
    QtTestApp();
    void* lib = ::dlopen(PellucorLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    execute4 = reinterpret_cast<Execute4>(::dlsym(lib, "@ExecuteEtiquetas$qpbt1ipc"));
  }
  // The library stays loaded: the class library's objects live as long as the process.

  void SetUp() override {
    if (!display.Started()) GTEST_SKIP() << display.Error();
    if (Xdotool("version").empty()) GTEST_SKIP() << "needs xdotool";
    ASSERT_NE(execute4, nullptr);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    fs::remove_all(folders.Pdf());
    WriteLabelsFolder(folders.Machine() / "Tienda" / "Etiquetas");
  }

  // The host's call: the label window on the host's rows, generic labels.
  bool ExecuteEtiquetas() { return execute4(db.Path().u16string().c_str(), kHostSelect, 1, "\\Tienda"); }

  FirebirdTestDb db{HostRows()};
  Scenario user;
  static inline Execute4 execute4 = nullptr;
};

TEST_F(LabelWindowOnX, PreviewBesideTheModalWindowPagesZoomsPrintsAndCloses) {
  int widthBeforeZoom = 0;
  QSpinBox* from = nullptr;
  QSpinBox* to = nullptr;
  user.Step("the label window listing its format", [] {
    auto* list = Find<QTreeWidget>(LabelWindow(), "LVEtiquetas");
    return Modal("TFEtiquetasLIB") != nullptr && list != nullptr && list->topLevelItemCount() == 1 &&
           LabelButtonsEnabled();
  }, [] {
    Screenshot("label-window");
    Click(LabelButton("btPrevisualizar"));
  });
  user.Step("the start-cell dialog", [] { return Modal("TFSeleccionaFC") != nullptr; },
            [] { Click(Find(Modal("TFSeleccionaFC"), "btAceptar")); });
  user.Step("the preview with all its pages", [] {
    return Preview() != nullptr && PanelStartingWith("Listo") == "Listo.." &&
           PanelStartingWith("Página") == "Página 1 de 32";
  }, [] {
    Screenshot("preview");
    // The run holds the label window's report until the preview closes.
    EXPECT_FALSE(LabelButton("btCerrar")->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), LabelWindow());
    // Maximised as asked, and at the page width of the window it has.
    const std::string state = NetWmState(Preview());
    EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << state;
    EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << state;
    const int view = Find<QScrollArea>(Preview(), "QRPreview1")->viewport()->width();
    EXPECT_GT(PageImage()->width(), view * 0.95) << "page of " << PageImage()->width() << " in " << view;
    EXPECT_TRUE(Find<QToolButton>(Preview(), "ToolButton3")->isChecked());
    Click(Find(Preview(), "aNavNextButton"));
  });
  user.Step("page 2", [] { return PanelStartingWith("Página") == "Página 2 de 32"; }, [&] {
    widthBeforeZoom = PageImage()->width();
    Click(Find(Preview(), "aZoomInButton"));
  });
  user.Step("zoomed in", [&] { return PageImage()->width() > widthBeforeZoom; }, [] {
    EXPECT_FALSE(Find<QToolButton>(Preview(), "ToolButton3")->isChecked());
    Click(Find(Preview(), "aImpButton"));
  });
  const auto printerDialog = [] {
    QWidget* dialog = Modal("QDialog");
    return dialog != nullptr && dialog->findChild<QComboBox*>() != nullptr ? dialog : nullptr;
  };
  user.Step("the printer dialog", [&] { return printerDialog() != nullptr; }, [&] {
    QWidget* dialog = printerDialog();
    EXPECT_EQ(dialog->findChild<QComboBox*>()->currentText(), "PDF (Pellucor)");
    const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();  // copies, from, to
    ASSERT_EQ(boxes.size(), 3);
    from = boxes[1];
    to = boxes[2];
    // All the pages of the report are offered.
    EXPECT_EQ(to->maximum(), 32);
    // On its circle: a radio button takes clicks on its circle and its text only.
    QWidget* pages = dialog->findChildren<QRadioButton*>().back();
    Click(pages, QPoint(8, pages->height() / 2));
  });
  user.Step("\"Páginas\" chosen", [&] { return printerDialog()->findChildren<QRadioButton*>().back()->isChecked(); },
            [&] { TypeInto(from, "2"); });
  user.Step("from page 2", [&] { return from->value() == 2; }, [&] { TypeInto(to, "3"); });
  user.Step("to page 3", [&] { return to->value() == 3; }, [&] {
    Screenshot("printer-dialog");
    Click(printerDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
  });
  user.Step("the PDF written", [] { return Modal("QDialog") == nullptr && Pdfs().size() == 1; },
            [] { Click(Find(Preview(), "aSalirButton")); });
  user.Step("the label window usable again", [] { return Preview() == nullptr && LabelButtonsEnabled(); }, [] {
    Screenshot("label-window-after");
    Click(LabelButton("btCerrar"));
  });
  user.Start();

  EXPECT_FALSE(ExecuteEtiquetas());
  EXPECT_TRUE(user.Finished());
  EXPECT_EQ(LabelWindow(), nullptr);
  EXPECT_EQ(Preview(), nullptr);
  const std::vector<fs::path> pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(PdfPageCount(pdfs[0]), 2);
  // Sheets 2 and 3: labels 25 to 48, then 49 to 72, every bar code whole
  // although its field is narrower than the code.
  for (int page = 1; page <= 2; ++page) {
    std::set<std::string> expected;
    for (int n = 24 * page + 1; n <= 24 * (page + 1); ++n) expected.insert("EAN-13:" + Ean(n));
    const std::vector<std::string> codes = PdfPageCodes(pdfs[0], page);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()), expected) << "page " << page;
  }
}

TEST_F(LabelWindowOnX, EveryDialogOfTheModalWindowTakesInput) {
  const auto labelWindowOnTop = [] { return Modal("TFEtiquetasLIB") != nullptr && LabelButtonsEnabled(); };
  user.Step("the label window", labelWindowOnTop, [] { Click(LabelButton("btNuevo")); });
  user.Step("the geometry dialog", [] { return Modal("TFConfigEtiqueta") != nullptr; }, [] {
    Screenshot("geometry-dialog");
    Click(Find(Modal("TFConfigEtiqueta"), "bDetalleEtiqueta"));
  });
  user.Step("the designer", [] { return Modal("TFDetalleEtiqueta") != nullptr; }, [] {
    Screenshot("designer");
    Click(Find(Modal("TFDetalleEtiqueta"), "bCancelar"));
  });
  user.Step("the geometry dialog again", [] { return Modal("TFConfigEtiqueta") != nullptr; },
            [] { Click(Find(Modal("TFConfigEtiqueta"), "bCancelar")); });
  user.Step("the label window after the geometry", labelWindowOnTop, [] { Click(LabelButton("btImportar")); });
  user.Step("the import dialog", [] { return Modal("TFImportarEtiqueta") != nullptr; }, [] {
    Screenshot("import-dialog");
    Click(Find(Modal("TFImportarEtiqueta"), "btCancelar"));
  });
  user.Step("the label window after the import", labelWindowOnTop, [] { Click(LabelButton("btImprimir")); });
  user.Step("the start-cell dialog", [] { return Modal("TFSeleccionaFC") != nullptr; }, [] {
    Screenshot("start-cell-dialog");
    Click(Find(Modal("TFSeleccionaFC"), "btAceptar"));
  });
  user.Step("the printer dialog", [] { return Modal("QDialog") != nullptr; }, [] {
    Screenshot("printer-dialog-of-a-print");
    // Before the print the number of pages is not known: no upper limit.
    EXPECT_EQ(Modal("QDialog")->findChildren<QSpinBox*>().back()->maximum(), std::numeric_limits<int>::max());
    Click(Modal("QDialog")->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
  });
  user.Step("the label window after the print", labelWindowOnTop, [] { Click(LabelButton("btEliminar")); });
  user.Step("the question", [] { return Modal("QMessageBox") != nullptr; }, [] {
    Click(static_cast<QMessageBox*>(Modal("QMessageBox"))->button(QMessageBox::No));
  });
  user.Step("the label window at last", labelWindowOnTop, [] { Click(LabelButton("btCerrar")); });
  user.Start();

  EXPECT_FALSE(ExecuteEtiquetas());
  EXPECT_TRUE(user.Finished());
  EXPECT_TRUE(Pdfs().empty());
  // "No" kept the format.
  std::ifstream catalogue(folders.Machine() / "Tienda" / "Etiquetas" / "etiquetas.ini");
  const std::string text((std::istreambuf_iterator<char>(catalogue)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Estanteria=EtqArt_Estanteria.dfm"), std::string::npos) << text;
}

}  // namespace
