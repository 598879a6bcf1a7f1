// The command line, the format list and the log file of the adaptation run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter/uAdaptadorVerifactu.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "support/RecordingView.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Paths go to the adapter as String, converted from UTF-8.
String W(const fs::path& p) { return Utf8ToUnicode(p.string()); }

// A base folder and a format list in a temporary folder, with the log path the adapter is expected
// to use; Make passes exactly the two parameters a run needs.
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

// The blank middle line stays an entry of its own (three entries, the second empty), the
// constructor creates the log folder and an empty log, and nothing is shown.
TEST(AdaptadorLog, TwoParametersLoadTheListAndCreateAnEmptyLog) {
  LogRun run("FACTURA;/r/a.rpt\r\n\r\nFACTURATPV;/r/b;c.rpt\r\n");
  auto work = run.Make();
  ASSERT_TRUE(work->HasFormatList());
  ASSERT_EQ(work->FormatList()->Count(), 3);
  EXPECT_EQ(work->FormatList()->Strings(1), u"");
  // The log name is the base folder as given plus /log/rpts_verifactu.log.
  EXPECT_EQ(work->LogFileName(), W(run.base) + u"/log/rpts_verifactu.log");
  ASSERT_TRUE(fs::exists(run.log));
  EXPECT_EQ(ReadBytes(run.log.string()), "");
  EXPECT_TRUE(run.view.Log.empty());
}

// Zero, one and three parameters: the only effect is one error line on the screen, with no list,
// no log name, no batch and no deletion.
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
  // None of the three creates the base folder or removes the list file.
  EXPECT_FALSE(fs::exists(dir / "base"));
  EXPECT_TRUE(fs::exists(dir / "l.txt"));
}

// The list is read before the log folder is made, so a missing list throws EFOpenError and leaves
// nothing on disk or on screen.
TEST(AdaptadorLog, MissingListFileFailsBeforeTheLogFolderExists) {
  TempDir dir;
  RecordingView view;
  EXPECT_THROW(TAdaptadorVerifactu({W(dir / "base"), W(dir / "no-such-list.txt")}, &view), EFOpenError);
  EXPECT_FALSE(fs::exists(dir / "base"));
  EXPECT_TRUE(view.Log.empty());
}

// Each file line holds at most 498 converted bytes plus CR LF. Characters with no ANSI byte become
// '?', and a zero character ends the text in the file, as the "ab" case shows; the screen gets the
// whole text in every case.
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

// The file is read back between the two calls: each line is on disk at once, after what was
// already there.
TEST(AdaptadorLog, EachLineIsOnDiskAtOnceAndAppended) {
  LogRun run;
  auto work = run.Make();
  work->WriteLog(u"uno");
  EXPECT_EQ(ReadBytes(run.log.string()), "uno\r\n");
  work->WriteLog(u"dos");
  EXPECT_EQ(ReadBytes(run.log.string()), "uno\r\ndos\r\n");
}

// The constructor does not empty an existing log; only the start of a batch does, so lines written
// before it are appended.
TEST(AdaptadorLog, AnExistingLogIsKeptUntilTheBatchStarts) {
  LogRun run;
  fs::create_directories(run.log.parent_path());
  WriteBytes(run.log.string(), "anterior\r\n");
  auto work = run.Make();
  work->WriteLog(u"nueva");
  EXPECT_EQ(ReadBytes(run.log.string()), "anterior\r\nnueva\r\n");
}

// A log removed between two writes is created afresh and holds only the lines written from then
// on.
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

// A trailing separator gives a doubled slash in the name, which the file system still resolves to
// the same log.
TEST(AdaptadorLog, ATrailingSeparatorOnTheBaseFolderStillFindsTheLog) {
  LogRun run;
  auto work = std::make_unique<TAdaptadorVerifactu>(std::vector<String>{W(run.base) + u"/", W(run.list)}, &run.view);
  EXPECT_EQ(work->LogFileName(), W(run.base) + u"//log/rpts_verifactu.log");
  work->WriteLog(u"x");
  EXPECT_EQ(ReadBytes(run.log.string()), "x\r\n");
}

// What the screen shows, once, when the log cannot be written.
String CannotWrite(const fs::path& log, const char16_t* reason) {
  // The log path and the system's reason follow a fixed prefix.
  return u"Error: No se puede escribir en el fichero de registro " + W(log) + u": " + reason;
}

// With a plain file in place of the base folder the first write fails; its error is shown once,
// right after the line that met it, and later lines reach the screen without repeating it.
TEST(AdaptadorLog, WithoutALogFolderLinesStillReachTheScreenWhichSaysSoOnce) {
  LogRun run;
  // A file where the base folder should be: no log folder can be made.
  fs::remove_all(run.base);
  WriteBytes(run.base.string(), "no soy una carpeta");
  auto work = run.Make();
  work->WriteLog(u"uno");
  work->WriteLog(u"dos");
  EXPECT_EQ(run.view.Log,
            (std::vector<String>{u"uno", CannotWrite(run.log, u"No es un directorio"), u"dos"}));
  EXPECT_EQ(ReadBytes(run.base.string()), "no soy una carpeta");
}

// A log on a full disk, or on a file system that cannot be written: the
// batch runs as ever, and its list says once, in the log's words, that the
// log is not being written. File systems of the test's own (SaveFaults.h).
class LogFileSystemFault : public ::testing::TestWithParam<SaveFault> {};

// The run happens inside SaveUnder, which sets up the fault; the screen lines and the log bytes
// come back as one string, split at the "--" marker.
TEST_P(LogFileSystemFault, IsToldOnceOnTheScreenAndTheRunGoesOn) {
  LogRun run;
  fs::create_directories(run.log.parent_path());
  const bool full = GetParam() == SaveFault::FullFileSystem;
  // An empty old log: deleting it at the start of the run frees no space.
  const std::string old = full ? "" : "anterior\r\n";
  const SaveFaultOutcome o = SaveUnder(GetParam(), run.log, old, [&] {
    auto work = run.Make();
    work->ProcessFormats();
    // Out of the child process as text: the screen's lines, then the file.
    std::string seen;
    for (const String& line : run.view.Log) seen += U8(line) + "\n";
    return seen + "--\n" + (fs::exists(run.log) ? ReadBytes(run.log.string()) : "(no file)");
  });
  // A fault that cannot be set up here skips the test.
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  const size_t end = o.error.find("--\n");
  ASSERT_NE(end, std::string::npos) << o.error;
  std::vector<std::string> lines;
  for (size_t at = 0; at < end;) {
    const size_t eol = o.error.find('\n', at);
    lines.push_back(o.error.substr(at, eol - at));
    at = eol + 1;
  }
  // Six lines: the empty list's frame of five, with the error inserted right after the start line.
  ASSERT_EQ(lines.size(), 6u) << o.error;
  EXPECT_NE(lines[0].find("Comienzo proceso"), std::string::npos);
  EXPECT_EQ(lines[1], U8(CannotWrite(run.log, full ? u"No queda espacio en el dispositivo"
                                                   : u"Sistema de ficheros de sólo lectura")));
  EXPECT_EQ(lines[5], "Reports modificados: 0");
  // Everything after the marker is the log as it ended up, which is the old content.
  EXPECT_EQ(o.error.substr(end + 3), old) << "the log as the file system kept it";
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFileSystemFault,
                         ::testing::Values(SaveFault::FullFileSystem, SaveFault::ReadOnlyFileSystem),
                         SaveFaultTestName);

// The kind is everything before the first semicolon and the path everything after it; with no
// semicolon the whole line is the kind, and no spaces are trimmed.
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

// The second call, with the list already gone, must not throw.
TEST(AdaptadorLog, DeleteListFileRemovesTheListAndIgnoresAMissingOne) {
  LogRun run("FACTURA;x\n");
  auto work = run.Make();
  work->DeleteListFile();
  EXPECT_FALSE(fs::exists(run.list));
  work->DeleteListFile();
}
