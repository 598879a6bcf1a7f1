// formcheck: one line per file, "ok" or the error with its line, and a
// non-zero exit status when any file fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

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
      {"any form, handlers taken by name", "object Form1: TForm1\n  OnCreate = FormCreate\nend\n", false,
       true, "ok, 1 handler not resolved"},
      {"nothing to resolve", "object Form1: TForm1\n  Caption = 'x'\nend\n", false, true, "ok"},
      {"malformed", "object A: TForm1\n  Caption = 'open\nend\n", false, false, "Line 2"},
      {"unregistered class", "object A: TForm1\n  object B: TButton\n  end\nend\n", false, false,
       "Line 2: Class TButton not found"},
      {"unknown property", "object A: TForm1\n  Colour = 1\nend\n", false, false, "Line 2: Property Colour"},
      {"a kept property of the wrong kind", "object A: TForm1\n  AutoScroll = 1\nend\n", false, false,
       "Line 2: Invalid value of property AutoScroll"},
      // Sizes far beyond any page must not overflow the pixel positions made from them.
      {"absurd control size",
       "object A: TForm1\n  object Q: TQuickRep\n    object B: TQRBand\n      object L: TQRLabel\n"
       "        Size.Values = (\n          1e300\n          -1e300\n          $66666666670000\n          4)\n"
       "      end\n    end\n  end\nend\n",
       false, true, "ok"},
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

}  // namespace
