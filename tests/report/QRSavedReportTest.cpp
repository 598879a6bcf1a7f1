// Saved reports: what is saved loads back into the same pages; anything else
// is refused with a clear error; an existing file survives a failed save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/report/QRSavedReport.h"
#include "platform/report/TQRPrinter.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"

namespace {

// Builds a 148 x 210 mm page with one text, one shape and one image item, so that a round trip
// covers every item kind and nearly every field, including non-ASCII text, an embedded newline and
// an uneven 5.123456789 mm height that must come back exactly for Pages to compare equal.
QRPage SamplePage() {
  QRPage page;
  page.Width = Mm(148);
  page.Height = Mm(210);
  QRTextItem t;
  t.Box = QRRectMm{Mm(1.25), Mm(2.5), Mm(70), Mm(5.123456789)};
  t.Text = u"Jamón ibérico — 12,50 €\nsegunda línea";
  t.Font = QRFontSpec{u"EAN-13 Half Height", 13.5, true, true, true, true, 0xFF102030};
  t.HAlign = QRHAlign::Right;
  t.VAlign = QRVAlign::Bottom;
  t.WordWrap = true;
  page.Items.push_back(t);
  QRShapeItem s;
  s.Kind = QRShapeKind::Ellipse;
  s.Box = QRRectMm{Mm(3), Mm(4), Mm(5), Mm(6)};
  s.Pen = false;
  s.Brush = QRBrushStyle::Solid;
  s.BrushColor = 0x80FF0000;
  page.Items.push_back(s);
  QRImageItem im;
  im.Box = QRRectMm{Mm(10), Mm(10), Mm(20), Mm(20)};
  // The length of 10 is passed explicitly so the embedded zero byte and the bytes after it stay in
  // the image data.
  im.Data = std::string("\x89PNG\r\n\x1a\n\0\xff", 10);
  im.Fit = QRImageFit::KeepAspect;
  page.Items.push_back(im);
  return page;
}

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The saved text of the sample page with its first `from` replaced by `to`.
std::string SampleWith(const std::string& from, const std::string& to) {
  // Each call saves a fresh one-page report titled "t", so the edited text differs from a valid
  // save only at the replaced spot.
  std::string s = QRSavedReport{u"t", {SamplePage()}}.ToText();
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // If `from` is missing, a failure is recorded and the unchanged, valid text is returned, so the
  // caller's EXPECT_THROW fails as well.
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(QRSavedReport, RoundTripGivesTheSamePages) {
  TempDir dir;
  // The empty second page checks that a page with no items also survives the round trip.
  QRSavedReport saved{u"Etiquetas", {SamplePage(), QRPage{}}};
  saved.Save(dir / "copia.qrp");
  const QRSavedReport loaded = QRSavedReport::Load(dir / "copia.qrp");
  EXPECT_EQ(loaded.Title, u"Etiquetas");
  EXPECT_EQ(loaded.Pages, saved.Pages);
}

TEST(QRSavedReport, PrinterObjectSavesAndLoadsItsPages) {
  TempDir dir;
  TQRPrinter a;
  a.SetTitle(u"Informe");
  a.BeginDoc();
  a.AddPage(SamplePage());
  a.AddPage(SamplePage());
  a.EndDoc();
  const UnicodeString name = Utf8ToUnicode((dir / "informe.qrp").string());
  a.Save(name);
  TQRPrinter b;
  b.Load(name);
  // Comparing with a's pages checks that loading restores the printer's whole state: two pages,
  // the finished status and the title.
  EXPECT_EQ(b.Pages(), a.Pages());
  EXPECT_EQ(b.PageCount(), 2);
  EXPECT_EQ(b.Status(), mpFinished);
  EXPECT_EQ(b.Title(), u"Informe");
}

TEST(QRSavedReport, RefusesWhatIsNoSavedReport) {
  const std::string good = QRSavedReport{u"t", {SamplePage()}}.ToText();
  const std::string bad[] = {
      "",
      "not json at all",
      "[]",
      "{\"format\": \"something else\", \"version\": 1, \"title\": \"\", \"pages\": []}",
      "{\"format\": \"Pellucor saved report\", \"version\": 2, \"title\": \"\", \"pages\": []}",
      "{\"format\": \"Pellucor saved report\", \"version\": 1, \"title\": \"\", \"pages\": {}}",
      SampleWith("\"type\": \"shape\"", "\"type\": \"blob\""),
      SampleWith("\"halign\": \"right\"", "\"halign\": \"middle\""),
      SampleWith("\"width\": 148.0", "\"width\": -1"),
      SampleWith("\"width\": 148.0", "\"width\": \"wide\""),
      SampleWith("\"wordwrap\": true", "\"wordwrap\": 1"),
      SampleWith("\"size\": 13.5", "\"size\": 1e308"),
      SampleWith("\"brushcolor\": 2164195328", "\"brushcolor\": -5"),
      good.substr(0, good.size() / 2),
      std::string(200000, '[') + std::string(200000, ']'),  // deep nesting: refused, no stack exhaustion
  };
  // Each input must raise EConvertError. Only the first 80 characters are printed, because the
  // nesting case is 400000 characters long.
  for (const std::string& text : bad) {
    EXPECT_THROW(QRSavedReport::FromText(text), EConvertError) << text.substr(0, 80);
  }
}

// A number beyond a double's range is refused like any other bad number,
// with its place named, whether read from text or opened as a file.
TEST(QRSavedReport, NumbersBeyondADoubleAreRefusedWithTheirPlace) {
  // Each case pairs a text with the place the error message must name. Pages and items are
  // numbered from 1, and the sample page's shape is item 2.
  const struct {
    std::string text;
    std::string place;
  } cases[] = {
      {"1e400", "the document"},
      {"[1, -1e400]", "the document"},
      {SampleWith("\"version\": 1", "\"version\": 1e400"), "the document.version"},
      {SampleWith("\"width\": 148.0", "\"width\": 1e999"), "page 1.width"},
      {SampleWith("\"size\": 13.5", "\"size\": -1e999"), "page 1 item 1.font.size"},
      {SampleWith("6.0", "6e999"), "page 1 item 2.box"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    // For "page 1.width", for example, the message must read "Not a valid saved report: page
    // 1.width: the number is out of range".
    const std::string expected = "Not a valid saved report: " + c.place + ": the number is out of range";
    try {
      QRSavedReport::FromText(c.text);
      ADD_FAILURE() << "read";
    } catch (const EConvertError& e) {
      EXPECT_EQ(UnicodeToUtf8(e.Message), expected);
    }
    // The same text is written to a file so that TQRPrinter::Load must fail with exactly the
    // message FromText gave.
    std::ofstream(dir / "grande.qrp", std::ios::binary) << c.text;
    TQRPrinter printer;
    try {
      printer.Load(Utf8ToUnicode((dir / "grande.qrp").string()));
      ADD_FAILURE() << "loaded";
    } catch (const EConvertError& e) {
      EXPECT_EQ(UnicodeToUtf8(e.Message), expected);
    }
  }
}

// Damaged files (bytes flipped, cut, repeated) either load or are refused
// with EConvertError; nothing else may come out of the reader.
TEST(QRSavedReport, DamagedFilesNeverCrashTheReader) {
  const std::string good = QRSavedReport{u"t", {SamplePage(), SamplePage()}}.ToText();
  // The fixed seed makes all 3000 rounds repeat identically, so a failing input can be reproduced.
  std::mt19937 rng(20240312);
  const std::string alphabet = "{}[]\",:0123456789.-eE \\ntrufalsx\x00\xff\xc3";
  for (int round = 0; round < 3000; ++round) {
    std::string s = good;
    // rng() % 6 gives 0 to 5, so each round makes 1 to 6 edits.
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      // The loop stops once s is empty, so s.size() is never zero here.
      const size_t at = rng() % s.size();
      switch (rng() % 4) {
        case 0:
          s[at] = alphabet[rng() % alphabet.size()];
          break;
        case 1:
          s.erase(at, 1 + rng() % 8);
          break;
        case 2:
          // Inserts a copy of up to 39 characters taken from a random place in the text. substr
          // shortens the copy at the end of the string.
          s.insert(at, s.substr(rng() % s.size(), rng() % 40));
          break;
        case 3:
          s.resize(at);
          break;
      }
    }
    // The catch handles only EConvertError, so any other exception escapes and fails the test.
    try {
      QRSavedReport::FromText(s);
    } catch (const EConvertError&) {
    }
  }
}

TEST(QRSavedReport, MissingFileIsAnOpenError) {
  TempDir dir;
  EXPECT_THROW(QRSavedReport::Load(dir / "none.qrp"), EFOpenError);
  // A directory path cannot be opened as a file either, and gives the same error.
  EXPECT_THROW(QRSavedReport::Load(dir.Path()), EFOpenError);
}

TEST(QRSavedReport, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir / "keep.qrp";
  QRSavedReport{u"old", {QRPage{}}}.Save(path);
  const std::string before = Read(path);
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directory(dir / "keep.qrp.part");
  EXPECT_THROW((QRSavedReport{u"new", {SamplePage()}}.Save(path)), EFCreateError);
  // The failed save must leave the earlier file byte for byte as it was.
  EXPECT_EQ(Read(path), before);
  // A missing parent folder makes the save fail with a create error.
  EXPECT_THROW((QRSavedReport{u"x", {}}.Save(dir / "no-folder" / "a.qrp")), EFCreateError);
}

class QRSavedReportFault : public ::testing::TestWithParam<SaveFault> {};

TEST_P(QRSavedReportFault, IsACreateErrorAndKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir / "copia.qrp";
  TQRPrinter printer;
  printer.BeginDoc();
  printer.AddPage(SamplePage());
  printer.EndDoc();
  // The printer's save runs under the fault chosen by the test parameter, with the old report's
  // text passed in as the existing file content.
  const SaveFaultOutcome o = SaveUnder(GetParam(), path, QRSavedReport{u"old", {QRPage{}}}.ToText(), [&] {
    return RaisedBy([&] { printer.Save(Utf8ToUnicode(path.string())); });
  });
  // A fault that cannot be set up is reported as skipped, not as a failure.
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  ExpectRefusedAndKept(o, "EFCreateError: Cannot create file");
}

// Creates one test instance for each entry in kSaveFaults, named by SaveFaultTestName.
INSTANTIATE_TEST_SUITE_P(EveryFault, QRSavedReportFault, ::testing::ValuesIn(kSaveFaults), SaveFaultTestName);

}  // namespace
