// The command line, the format list and the log file of the adaptation run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter/uAdaptadorVerifactu.h"
#include "support/RecordingView.h"
#include "tests/support/TempDir.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace fs = std::filesystem;

namespace {

String W(const fs::path& p) { return Utf8ToUnicode(p.string()); }

struct LogRun {
  TempDir dir;
  RecordingView view;
  fs::path base = dir / "base";
  fs::path list = dir / "formatos.txt";
  fs::path log = base / "log" / "rpts_verifactu.log";

  explicit LogRun(const std::string& listBytes = "") {
    fs::create_directories(base);
    WriteBytes(list.string(), listBytes);
  }
  std::unique_ptr<TAdaptadorVerifactu> Make() {
    return std::make_unique<TAdaptadorVerifactu>(std::vector<String>{W(base), W(list)}, &view);
  }
};

}  // namespace

TEST(AdaptadorLog, TwoParametersLoadTheListAndCreateAnEmptyLog) {
  LogRun run("FACTURA;/r/a.rpt\r\n\r\nFACTURATPV;/r/b;c.rpt\r\n");
  auto work = run.Make();
  ASSERT_TRUE(work->HasFormatList());
  ASSERT_EQ(work->FormatList()->Count(), 3);
  EXPECT_EQ(work->FormatList()->Strings(1), u"");
  EXPECT_EQ(work->LogFileName(), W(run.base) + u"/log/rpts_verifactu.log");
  ASSERT_TRUE(fs::exists(run.log));
  EXPECT_EQ(ReadBytes(run.log.string()), "");
  EXPECT_TRUE(run.view.Log.empty());
}

TEST(AdaptadorLog, AnyOtherParameterCountOnlyShowsTheError) {
  TempDir dir;
  const String base = W(dir / "base");
  const String list = W(dir / "l.txt");
  WriteBytes((dir / "l.txt").string(), "FACTURA;x\r\n");
  const std::vector<std::vector<String>> cases = {{}, {base}, {base, list, u"tercero"}};
  for (const auto& params : cases) {
    RecordingView view;
    TAdaptadorVerifactu work(params, &view);
    EXPECT_FALSE(work.HasFormatList()) << params.size();
    EXPECT_EQ(view.Log, std::vector<String>{u"Número de parámetros incorrecto"}) << params.size();
    EXPECT_TRUE(work.LogFileName().empty());
    work.ProcessFormats();  // no list, no batch
    EXPECT_EQ(view.Log.size(), 1u);
    work.DeleteListFile();  // nothing named, nothing deleted
  }
  EXPECT_FALSE(fs::exists(dir / "base"));
  EXPECT_TRUE(fs::exists(dir / "l.txt"));
}

TEST(AdaptadorLog, MissingListFileFailsBeforeTheLogFolderExists) {
  TempDir dir;
  RecordingView view;
  EXPECT_THROW(TAdaptadorVerifactu({W(dir / "base"), W(dir / "no-such-list.txt")}, &view), EFOpenError);
  EXPECT_FALSE(fs::exists(dir / "base"));
  EXPECT_TRUE(view.Log.empty());
}

TEST(AdaptadorLog, LinesAreAnsiCutAt498BytesAndEndInCrLf) {
  struct Case {
    const char* name;
    String text;
    std::string bytes;  // what the file gets
  };
  const std::vector<Case> cases = {
      {"empty", u"", "\r\n"},
      {"ansi", u"Excepción: año €", "Excepci\xF3n: a\xF1o \x80\r\n"},
      {"not in ansi", u"\u4E2D!", "?!\r\n"},
      {"exactly 498", String(498, u'x'), std::string(498, 'x') + "\r\n"},
      {"499", String(499, u'y'), std::string(498, 'y') + "\r\n"},
      {"600", String(600, u'z'), std::string(498, 'z') + "\r\n"},
      // The cut counts converted bytes: one byte per character in ANSI.
      {"600 accented", String(600, u'ñ'), std::string(498, '\xF1') + "\r\n"},
      {"zero byte", String(u"ab") + u'\0' + u"cd", "ab\r\n"},
  };
  for (const auto& c : cases) {
    LogRun run;
    auto work = run.Make();
    work->WriteLog(c.text);
    EXPECT_EQ(ReadBytes(run.log.string()), c.bytes) << c.name;
    ASSERT_EQ(run.view.Log.size(), 1u) << c.name;
    EXPECT_EQ(run.view.Log[0], c.text) << c.name << ": the screen keeps the whole text";
  }
}

TEST(AdaptadorLog, EachLineIsOnDiskAtOnceAndAppended) {
  LogRun run;
  auto work = run.Make();
  work->WriteLog(u"uno");
  EXPECT_EQ(ReadBytes(run.log.string()), "uno\r\n");
  work->WriteLog(u"dos");
  EXPECT_EQ(ReadBytes(run.log.string()), "uno\r\ndos\r\n");
}

TEST(AdaptadorLog, AnExistingLogIsKeptUntilTheBatchStarts) {
  LogRun run;
  fs::create_directories(run.log.parent_path());
  WriteBytes(run.log.string(), "anterior\r\n");
  auto work = run.Make();
  work->WriteLog(u"nueva");
  EXPECT_EQ(ReadBytes(run.log.string()), "anterior\r\nnueva\r\n");
}

TEST(AdaptadorLog, ALogFileDeletedWhileOpenIsCreatedAgain) {
  LogRun run;
  auto work = run.Make();
  work->WriteLog(u"primera");
  fs::remove(run.log);
  work->WriteLog(u"segunda");
  EXPECT_EQ(ReadBytes(run.log.string()), "segunda\r\n");
  work->WriteLog(u"tercera");
  EXPECT_EQ(ReadBytes(run.log.string()), "segunda\r\ntercera\r\n");
}

TEST(AdaptadorLog, ATrailingSeparatorOnTheBaseFolderStillFindsTheLog) {
  LogRun run;
  auto work = std::make_unique<TAdaptadorVerifactu>(std::vector<String>{W(run.base) + u"/", W(run.list)}, &run.view);
  EXPECT_EQ(work->LogFileName(), W(run.base) + u"//log/rpts_verifactu.log");
  work->WriteLog(u"x");
  EXPECT_EQ(ReadBytes(run.log.string()), "x\r\n");
}

TEST(AdaptadorLog, WithoutALogFolderLinesStillReachTheScreen) {
  LogRun run;
  // A file where the base folder should be: no log folder can be made.
  fs::remove_all(run.base);
  WriteBytes(run.base.string(), "no soy una carpeta");
  auto work = run.Make();
  work->WriteLog(u"uno");
  work->WriteLog(u"dos");
  EXPECT_EQ(run.view.Log, (std::vector<String>{u"uno", u"dos"}));
  EXPECT_EQ(ReadBytes(run.base.string()), "no soy una carpeta");
}

TEST(AdaptadorLog, ListLinesSplitAtTheFirstSemicolon) {
  struct Case {
    String line, kind, path;
  };
  const std::vector<Case> cases = {
      {u"FACTURA;/f/a.rpt", u"FACTURA", u"/f/a.rpt"},
      {u"FACTURA;/f/a;b.rpt", u"FACTURA", u"/f/a;b.rpt"},
      {u"FACTURA", u"FACTURA", u""},
      {u"", u"", u""},
      {u";/x.rpt", u"", u"/x.rpt"},
      {u"FACTURA;", u"FACTURA", u""},
      {u" FACTURA ; /x.rpt ", u" FACTURA ", u" /x.rpt "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TAdaptadorVerifactu::LineKind(c.line), c.kind) << U8(c.line);
    EXPECT_EQ(TAdaptadorVerifactu::LinePath(c.line), c.path) << U8(c.line);
  }
}

TEST(AdaptadorLog, DeleteListFileRemovesTheListAndIgnoresAMissingOne) {
  LogRun run("FACTURA;x\n");
  auto work = run.Make();
  work->DeleteListFile();
  EXPECT_FALSE(fs::exists(run.list));
  work->DeleteListFile();
}
