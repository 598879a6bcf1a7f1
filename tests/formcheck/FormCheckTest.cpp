// formcheck: one line per file, "ok" or the error with its line, and a
// non-zero exit status when any file fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/formcheck/FormCheck.h"

namespace {

std::string Fixture() {
  std::ifstream in(std::string(std::getenv("PROJECT_SOURCE_DIR")) + "/tests/report/fixtures/etiqueta_a4.dfm",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Case {
  const char* what;
  std::string text;
  bool ok;
  const char* message;  // a part of the message
};

TEST(FormCheck, ReportsEachKindOfFile) {
  PrepareFormCheck();
  const Case cases[] = {
      {"label format", Fixture(), true, "ok"},
      {"any form, handlers taken by name", "object Form1: TForm1\n  OnCreate = FormCreate\nend\n", true,
       "ok"},
      {"malformed", "object A: TForm1\n  Caption = 'open\nend\n", false, "Line 2"},
      {"unregistered class", "object A: TForm1\n  object B: TButton\n  end\nend\n", false,
       "Line 2: Class TButton not found"},
      {"unknown property", "object A: TForm1\n  Colour = 1\nend\n", false, "Line 2: Property Colour"},
      // Sizes far beyond any page must not overflow the pixel positions made from them.
      {"absurd control size",
       "object A: TForm1\n  object Q: TQuickRep\n    object B: TQRBand\n      object L: TQRLabel\n"
       "        Size.Values = (\n          1e300\n          -1e300\n          $66666666670000\n          4)\n"
       "      end\n    end\n  end\nend\n",
       true, "ok"},
  };
  for (const Case& c : cases) {
    const FormCheckResult r = CheckTextForm(c.text);
    EXPECT_EQ(r.Ok, c.ok) << c.what << ": " << r.Message;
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
  EXPECT_NE(lines.find(good + ": ok\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find(bad + ": Line 2: 'end' expected\n"), std::string::npos) << lines;
}

}  // namespace
