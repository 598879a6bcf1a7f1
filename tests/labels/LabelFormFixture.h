#pragma once
// What the label report form meets in the label module, for its tests: the
// labels folder in a temporary folder, a stand-in of the label window (a form
// named FEtiquetasLIB holding the label data set Memdata, to which format
// files refer), and format files written as text.

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "labels/VistaPaths.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPage.h"
#include "platform/report/TQRPrinter.h"
#include "tests/support/TempDir.h"

// The shell folders are looked up once per process: a test file makes one
// of these at namespace scope, before any test runs.
struct LabelSandbox {
  TempDir root;
  LabelSandbox() {
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("PELLUCOR_APPDATA", (root / "user").c_str(), 1);
    setenv("PELLUCOR_COMMON_APPDATA", (root / "machine").c_str(), 1);
    setenv("PELLUCOR_DOCUMENTS", (root / "docs").c_str(), 1);
    setenv("PELLUCOR_PDF_DIR", (root / "pdf").c_str(), 1);
    unsetenv("PELLUCOR_COMMON_DOCUMENTS");
  }
  static std::filesystem::path LabelsFolder() { return TVistaPaths::Instance()->LabelsFolder().ToUtf8(); }
};

// The application that the report engine's fonts need.
inline void EnsureGuiApp() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "labels-test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  QRLayoutEngine::Install();
}

// The label window as format files see it: FEtiquetasLIB.Memdata.
class LabelWindowStandIn {
 public:
  LabelWindowStandIn() : window(nullptr) {
    window.SetName(u"FEtiquetasLIB");
    data = new TJvMemoryData(&window);
    data->SetName(u"Memdata");
    data->FieldDefs().Add(u"ARTICULO_", TFieldType::ftString, 20);
    data->FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 40);
    data->FieldDefs().Add(u"CODIGO_", TFieldType::ftString, 20);
    data->FieldDefs().Add(u"TARIFA1", TFieldType::ftFloat);
    data->Open();
  }

  void AddLabel(const std::u16string& nombre, const std::u16string& codigo, std::optional<double> tarifa) {
    data->Append();
    data->FieldByName(u"ARTICULO_")->SetAsString(u"A-" + nombre);
    data->FieldByName(u"NOMBRE")->SetAsString(nombre);
    data->FieldByName(u"CODIGO_")->SetAsString(codigo);
    if (tarifa) data->FieldByName(u"TARIFA1")->SetAsFloat(*tarifa);
    data->Post();
  }
  // Records with no values, as a print run puts before the start cell.
  void AddBlanks(int count) {
    for (int i = 0; i < count; ++i) {
      data->Append();
      data->Post();
    }
  }

  TStreamedForm window;
  TJvMemoryData* data = nullptr;
};

// A text form string: printable ASCII quoted, everything else as #code.
inline std::string FormString(const std::u16string& text) {
  std::string out;
  bool quoted = false;
  for (char16_t c : text) {
    if (c >= 32 && c < 127) {
      if (!quoted) out += '\'';
      quoted = true;
      if (c == u'\'') out += '\'';
      out += static_cast<char>(c);
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out.append(1, '#').append(std::to_string(static_cast<int>(c)));
    }
  }
  if (quoted) out += '\'';
  return out.empty() ? "''" : out;
}

// One control on the detail band of a format file.
struct ControlSpec {
  ControlSpec(std::string className, std::string name, int tag, std::u16string value,
              std::u16string mask = {}, std::vector<std::string> lines = {})
      : className(std::move(className)),
        name(std::move(name)),
        tag(tag),
        value(std::move(value)),
        mask(std::move(mask)),
        lines(std::move(lines)) {}
  std::string className;  // TQRDBText, TQRExpr, TQRLabel
  std::string name;
  int tag = 0;
  std::u16string value;  // data field, expression or caption, by class
  std::u16string mask;
  std::vector<std::string> lines;   // further properties, as written ("Font.Name = 'Arial'")
  double height = 40, width = 300;  // tenths of a millimetre
};

// What a format file says of its form, report and page.
struct FormatSpec {
  int formTag = 0;
  std::string rootName = "FImpresionEtiquetas";
  std::u16string title = u"Prueba";
  std::u16string hint = u"20";
  bool reportBeforePrint = true;
  std::string paper = "A4";
  std::string orientation = "poPortrait";
  int columns = 1;
  // Tenths of a millimetre, in the order of Page.Values.
  double top = 0, length = 2970, bottom = 0, width = 2100, left = 0, right = 0, columnSpace = 0;
  double bandHeight = 200, bandWidth = 2100;
  std::vector<ControlSpec> controls;
  std::vector<ControlSpec> titleControls;  // on a title band before the detail band
  std::vector<std::string> reportLines;    // further properties of the report, as written
};

inline std::string FormatFileText(const FormatSpec& f) {
  std::vector<std::string> l;
  auto num = [](double v) { return std::to_string(v); };
  l.push_back("object " + f.rootName + ": TFImpresionEtiquetas");
  if (f.formTag != 0) l.push_back("  Tag = " + std::to_string(f.formTag));
  l.push_back("  Caption = 'FImpresionEtiquetas'");
  l.push_back("  ClientHeight = 516");
  l.push_back("  ClientWidth = 788");
  l.push_back("  OnCreate = FormCreate");
  l.push_back("  OnDestroy = FormDestroy");
  l.push_back("  object QuickRep: TQuickRep");
  l.push_back("    Width = 794");
  l.push_back("    Height = 1123");
  if (f.reportBeforePrint) l.push_back("    BeforePrint = QuickRepBeforePrint");
  l.push_back("    DataSet = FEtiquetasLIB.Memdata");
  if (!f.hint.empty()) l.push_back("    Hint = " + FormString(f.hint));
  l.push_back("    Page.Columns = " + std::to_string(f.columns));
  l.push_back("    Page.Orientation = " + f.orientation);
  l.push_back("    Page.PaperSize = " + f.paper);
  l.push_back("    Page.Values = (");
  for (double v : {f.top, f.length, f.bottom, f.width, f.left, f.right}) l.push_back("      " + num(v));
  l.push_back("      " + num(f.columnSpace) + ")");
  l.push_back("    ReportTitle = " + FormString(f.title));
  l.push_back("    Units = MM");
  for (const std::string& line : f.reportLines) l.push_back("    " + line);
  auto band = [&](const char* name, const char* type, const std::vector<ControlSpec>& controls) {
    l.push_back(std::string("    object ") + name + ": TQRBand");
    l.push_back("      Size.Values = (");
    l.push_back("        " + num(f.bandHeight));
    l.push_back("        " + num(f.bandWidth) + ")");
    l.push_back(std::string("      BandType = ") + type);
    double left = 0;
    for (const ControlSpec& c : controls) {
      l.push_back("      object " + c.name + ": " + c.className);
      if (c.tag != 0) l.push_back("        Tag = " + std::to_string(c.tag));
      l.push_back("        Size.Values = (");
      l.push_back("          " + num(c.height));
      l.push_back("          " + num(left));
      l.push_back("          0.0");
      l.push_back("          " + num(c.width) + ")");
      l.push_back("        AutoSize = False");
      if (c.className == "TQRDBText") {
        l.push_back("        DataSet = FEtiquetasLIB.Memdata");
        l.push_back("        DataField = " + FormString(c.value));
      } else if (c.className == "TQRExpr") {
        l.push_back("        Expression = " + FormString(c.value));
      } else {
        l.push_back("        Caption = " + FormString(c.value));
      }
      if (!c.mask.empty()) l.push_back("        Mask = " + FormString(c.mask));
      for (const std::string& line : c.lines) l.push_back("        " + line);
      l.push_back("      end");
      left += c.width + 10;
    }
    l.push_back("    end");
  };
  if (!f.titleControls.empty()) band("TitleBand", "rbTitle", f.titleControls);
  band("DetailBand", "rbDetail", f.controls);
  l.push_back("  end");
  l.push_back("end");
  std::string text;
  for (const std::string& line : l) text += line + "\r\n";
  return text;
}

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The texts of one label (detail band): the band's controls in order, taken
// from the page's texts after `skip` texts of the bands before the details.
inline std::vector<std::vector<std::u16string>> LabelTexts(const QRPage& page, std::size_t perLabel,
                                                           std::size_t skip = 0) {
  std::vector<std::vector<std::u16string>> labels;
  const std::vector<const QRTextItem*> texts = page.Texts();
  for (std::size_t i = skip; i + perLabel <= texts.size(); i += perLabel) {
    std::vector<std::u16string> one;
    for (std::size_t k = 0; k < perLabel; ++k) one.push_back(texts[i + k]->Text);
    labels.push_back(one);
  }
  return labels;
}
