// formcheck: one line per file, "ok" or the error with its line, and a
// non-zero exit status when any file fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/formcheck/FormCheck.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(std::string(std::getenv("PROJECT_SOURCE_DIR")) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name = "etiqueta_a4.dfm") {
  return FileText("tests/report/fixtures/" + name);
}

struct Case {
  const char* what;
  std::string text;
  bool strict;
  bool ok;
  const char* message;  // a part of the message
};

TEST(FormCheck, ReportsEachKindOfFile) {
  PrepareFormCheck();
  const Case cases[] = {
      // Handlers of the form that wrote the file, and references to the
      // forms of the program it belongs to, are kept and counted.
      {"label format", Fixture(), true, true, "ok, 4 handlers not resolved"},
      {"the label report form's own file", FileText("labels/uFImpresionEtiquetas.dfm"), true, true,
       "ok, 4 handlers and 1 reference not resolved"},
      {"a form of a later class library with its report", Fixture("listado_qr5.dfm"), true, true,
       "ok, 5 handlers and 1 reference not resolved"},
      // An older report engine writes its printer settings in another order.
      {"a report that is the root itself", Fixture("informe_qr3.dfm"), false, true,
       "ok, 1 handler and 1 reference not resolved"},
      // One object of each class with every property that real files of
      // the class library's versions carry (names counted from real files).
      {"every property the real files carry", FileText("tests/formcheck/fixtures/published_properties.dfm"),
       false, true, "ok, 13 handlers not resolved"},
      {"any form, handlers taken by name", "object Form1: TForm1\n  OnCreate = FormCreate\nend\n", false,
       true, "ok, 1 handler not resolved"},
      {"nothing to resolve", "object Form1: TForm1\n  Caption = 'x'\nend\n", false, true, "ok"},
      {"malformed", "object A: TForm1\n  Caption = 'open\nend\n", false, false, "Line 2"},
      {"unregistered class", "object A: TForm1\n  object B: TButton\n  end\nend\n", false, false,
       "Line 2: Class TButton not found"},
      {"unknown property", "object A: TForm1\n  Colour = 1\nend\n", false, false, "Line 2: Property Colour"},
      {"a kept property of the wrong kind", "object A: TForm1\n  AutoScroll = 1\nend\n", false, false,
       "Line 2: Invalid value of property AutoScroll"},
      // Sizes far beyond any page must not overflow the pixel positions made from them;
      // the 16 digits of a float in a form file do not hold a 17-digit whole number.
      {"absurd control size",
       "object A: TForm1\n  object Q: TQuickRep\n    object B: TQRBand\n      object L: TQRLabel\n"
       "        Size.Values = (\n          1e300\n          -1e300\n          $66666666670000\n          4)\n"
       "      end\n    end\n  end\nend\n",
       false, false, "Line 5: L.Size.Values item 3 = 28823037615210496 written as 28823037615210500"},
  };
  for (const Case& c : cases) {
    const FormCheckResult r = CheckTextForm(c.text, c.strict);
    EXPECT_EQ(r.Ok, c.ok) << c.what << ": " << r.Message;
    if (c.ok)
      EXPECT_EQ(r.Message, c.message) << c.what;
    else
      EXPECT_NE(r.Message.find(c.message), std::string::npos) << c.what << ": " << r.Message;
    EXPECT_FALSE(r.WriteBackFailed) << c.what;
  }
}

// A form that holds a report (zoom 100, or as given) with one band, on which
// the given controls sit; lines are indented by the caller's two blanks.
std::string ReportForm(const std::string& formLines, const std::string& reportLines,
                       const std::string& controls) {
  return "object Form1: TForm1\n  Left = 0\n  Top = 0\n" + formLines +
         "  object QuickRep1: TQuickRep\n    Left = 0\n    Top = 0\n    Width = 794\n    Height = 1123\n" +
         reportLines +
         "    object Band1: TQRBand\n      Left = 38\n      Top = 38\n      Width = 718\n      Height = 40\n"
         "      Size.Values = (\n        105.833333333333300000\n        1899.708333333333000000)\n"
         "      BandType = rbDetail\n" +
         controls + "    end\n  end\nend\n";
}

// One control on the band with the given lines after its bounds.
std::string Control(const std::string& className, const std::string& lines) {
  return "      object Control1: " + className +
         "\n        Left = 8\n        Top = 8\n        Width = 200\n        Height = 24\n"
         "        Size.Values = (\n          63.500000000000000000\n          21.166666666666670000\n"
         "          21.166666666666670000\n          529.166666666666700000)\n" +
         lines + "      end\n";
}

// What the class library's versions write, read and written back with every value kept.
TEST(FormCheck, KeepsEveryValueOfWhatTheClassLibraryWrites) {
  PrepareFormCheck();
  struct Case {
    std::string what;
    std::string text;
    const char* message;  // ok, or a part of the difference or error
  };
  std::vector<Case> cases;
  const char* textControls[] = {"TQRLabel", "TQRDBText",   "TQRExpr",     "TQRSysData",
                                "TQRMemo",  "TQRExprMemo", "TQRRichText", "TQRDBRichText"};
  for (const char* c : textControls) {
    cases.push_back(
        {std::string("reading order of a ") + c,
         ReportForm("", "", Control(c, "        BiDiMode = bdRightToLeft\n        ParentBiDiMode = False\n")),
         "ok"});
    cases.push_back({std::string("reading order alone, which is no longer the parent's, of a ") + c,
                     ReportForm("", "", Control(c, "        BiDiMode = bdLeftToRight\n")), "ok"});
    cases.push_back({std::string("a hint not the parent's on a ") + c,
                     ReportForm("", "", Control(c, "        ParentCustomHint = False\n")), "ok"});
  }
  cases.push_back(
      {"an image that a later report engine draws as a table",
       ReportForm("", "",
                  Control("TQRImage",
                          "        ImageStyle = isTable\n"
                          "        TableFont.Charset = DEFAULT_CHARSET\n"
                          "        TableFont.Name = 'Tahoma'\n"
                          "        TableFont.Style = []\n"
                          "        TableFontHeader.Height = -12\n"
                          "        TableFontHeader.Style = [fsBold]\n"
                          "        TableInfo.Columns = 3\n"
                          "        TableInfo.Captions.Strings = (\n          'uno'\n          'dos')\n"
                          "        TableFontSize = 8\n"
                          "        TableFontHeaderSize = 9\n")),
       "ok"});
  cases.push_back({"a line down the band's height",
                   ReportForm("", "", Control("TQRShape", "        Shape = qrsBandHeight\n")), "ok"});
  cases.push_back({"a report, root of its file, aligned with margins",
                   "object qrUser: TqrUser\n  Left = 0\n  Top = 0\n  Width = 794\n  Height = 1123\n"
                   "  AlignWithMargins = True\n  Margins.Left = 5\n  Frame.Color = clBlack\n"
                   "  Frame.DrawTop = False\n  Zoom = 100\nend\n",
                   "ok"});
  // The bands and controls of a zoomed report have their pixel bounds at that zoom.
  cases.push_back(
      {"a report at 120 %",
       "object Form1: TForm1\n  object QuickRep1: TQuickRep\n    Left = 0\n    Top = 0\n"
       "    Width = 953\n    Height = 1347\n    Zoom = 120\n"
       "    object Band1: TQRBand\n      Left = 45\n      Top = 45\n      Width = 862\n"
       "      Height = 48\n      Size.Values = (\n        105.833333333333300000\n"
       "        1899.708333333333000000)\n      BandType = rbDetail\n"
       "      object QRLabel1: TQRLabel\n        Left = 10\n        Top = 10\n        Width = 240\n"
       "        Height = 29\n        Size.Values = (\n          63.500000000000000000\n"
       "          21.166666666666670000\n          21.166666666666670000\n"
       "          529.166666666666700000)\n        Caption = 'Zoom'\n        FontSize = 10\n"
       "      end\n    end\n  end\nend\n",
       "ok"});
  // Its outer size, as the class library writes it for a form that scrolls.
  cases.push_back(
      {"a form without client sizes", ReportForm("  Width = 800\n  Height = 600\n", "", ""), "ok"});
  // A later report engine leaves out what is at its own default.
  cases.push_back({"a label without frame, sizes and wrapping",
                   ReportForm("", "", Control("TQRLabel", "        Caption = 'x'\n        FontSize = 8\n")),
                   "ok"});
  // What the system cannot keep is named with its line.
  cases.push_back({"a value the system changes", ReportForm("", "    PrinterSettings.Copies = 0\n", ""),
                   "Line 9: QuickRep1.PrinterSettings.Copies = 0 written as 1"});
  cases.push_back(
      {"a property the report lacks, when it is the root",
       "object qrUser: TqrUser\n  Left = 0\n  Top = 0\n  Page.Columns = 1\n  AlignWithMarginz = True\n"
       "end\n",
       "Line 5: Property AlignWithMarginz does not exist in TqrUser"});
  cases.push_back({"a sub-property a control lacks",
                   ReportForm("", "", Control("TQRLabel", "        Frame.Colour = clRed\n")),
                   "Line 28: Property Frame.Colour does not exist in TQRLabel"});
  cases.push_back(
      {"an item of a control's size that is no number",
       ReportForm("", "", Control("TQRLabel", "        Size.Values = (\n          1\n          'dos')\n")),
       "Line 30: Invalid value of property Size.Values: Number expected in the list"});
  for (const Case& c : cases) {
    const FormCheckResult r = CheckTextForm(c.text);
    if (std::string(c.message) == "ok") {
      EXPECT_TRUE(r.Ok) << c.what << ": " << r.Message;
      EXPECT_NE(r.Message.find("ok"), std::string::npos) << c.what << ": " << r.Message;
    } else {
      EXPECT_FALSE(r.Ok) << c.what;
      EXPECT_NE(r.Message.find(c.message), std::string::npos) << c.what << ": " << r.Message;
    }
    EXPECT_FALSE(r.WriteBackFailed) << c.what << ": " << r.Message;
  }
}

TEST(FormCheck, StrictModeWantsTheFileBackUnchanged) {
  PrepareFormCheck();
  // Enabled = True is the default: read, it is not written back.
  const std::string text =
      "object A: TForm1\n  Left = 0\n  Top = 0\n  Enabled = True\n  ClientHeight = 10\n  ClientWidth = 10\n  "
      "Color = clBtnFace\n  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n"
      "  OldCreateOrder = False\n  PixelsPerInch = 96\n  TextHeight = 13\nend\n";
  EXPECT_TRUE(CheckTextForm(text).Ok);
  const FormCheckResult strict = CheckTextForm(text, true);
  EXPECT_FALSE(strict.Ok);
  EXPECT_NE(strict.Message.find("Enabled"), std::string::npos) << strict.Message;
  EXPECT_TRUE(CheckTextForm(Fixture(), true).Ok);
}

TEST(FormCheck, NamesTheFirstValueThatWouldChange) {
  PrepareFormCheck();
  // Read from the written text, each of these would be another value than
  // the file's: the first of them in the file is named.
  const std::string text =
      ReportForm("", "    PrinterSettings.Copies = -3\n",
                 Control("TQRLabel", "        Font.Name = 'Arial'\n        ParentFont = True\n"));
  const FormCheckResult r = CheckTextForm(text);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.ValueChanged);
  EXPECT_FALSE(r.WriteBackFailed);
  EXPECT_EQ(r.Message, "Line 9: QuickRep1.PrinterSettings.Copies = -3 written as 1");
  // A value at its default may be left out: it reads back the same.
  EXPECT_TRUE(CheckTextForm(ReportForm("", "    PreviewWidth = 500\n    Zoom = 100\n", "")).Ok);
}

TEST(FormCheck, ProgramExitsNonZeroWhenAFileFails) {
  const std::string tool = std::string(std::getenv("PROJECT_BINARY_DIR")) + "/formcheck";
  if (!std::ifstream(tool)) GTEST_SKIP() << "formcheck not built";
  TempDir dir;
  const std::string good = (dir / "good.dfm").string();
  const std::string bad = (dir / "bad.dfm").string();
  std::ofstream(good, std::ios::binary) << Fixture();
  std::ofstream(bad, std::ios::binary) << "object A: TA\n";
  const std::string out = (dir / "out.txt").string();
  EXPECT_EQ(std::system((tool + " " + good + " > " + out).c_str()), 0);
  EXPECT_NE(std::system((tool + " " + good + " " + bad + " > " + out).c_str()), 0);
  std::ifstream in(out);
  const std::string lines(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(lines.find(good + ": ok, 4 handlers not resolved\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find(bad + ": Line 2: 'end' expected\n"), std::string::npos) << lines;
}

TEST(FormCheck, PrintWritesWhatTheSystemWouldSave) {
  const std::string tool = std::string(std::getenv("PROJECT_BINARY_DIR")) + "/formcheck";
  if (!std::ifstream(tool)) GTEST_SKIP() << "formcheck not built";
  PrepareFormCheck();
  TempDir dir;
  const std::string form = (dir / "form.dfm").string();
  const std::string out = (dir / "out.dfm").string();
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a file the system wrote, which comes back byte for byte", Fixture()},
      {"a form of another version", ReportForm("  Width = 800\n  Height = 600\n", "    Zoom = 100\n", "")},
  };
  for (const Case& c : cases) {
    std::ofstream(form, std::ios::binary) << c.text;
    EXPECT_EQ(std::system((tool + " --print " + form + " > " + out).c_str()), 0) << c.what;
    std::ifstream in(out, std::ios::binary);
    const std::string printed(std::istreambuf_iterator<char>(in), {});
    const SavedTextForm saved = SaveTextForm(c.text);
    EXPECT_TRUE(saved.Ok) << c.what << ": " << saved.Message;
    EXPECT_EQ(printed, saved.Text) << c.what;
    if (c.text.find('\r') != std::string::npos) {
      EXPECT_EQ(printed, c.text) << c.what;
    }
    // Nothing added: a form that gave its outer size gains no client size.
    EXPECT_EQ(printed.find("ClientHeight") != std::string::npos,
              c.text.find("ClientHeight") != std::string::npos)
        << c.what;
  }
  std::ofstream(form, std::ios::binary) << "object A: TForm1\n  Colour = 1\nend\n";
  EXPECT_NE(std::system((tool + " --print " + form + " > " + out + " 2>&1").c_str()), 0);
  std::ifstream in(out);
  const std::string error(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(error.find("Line 2: Property Colour does not exist in TForm1"), std::string::npos) << error;
}

}  // namespace
