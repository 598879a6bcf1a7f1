/*
 * Tests the label catalogue, an INI file that maps format names to file names under
 * [EtiquetasArt], keeps the default format under [defaults] and the printer under [general]. Each
 * test builds a TIniEtiquetas on a path in a fresh temporary folder, drives its writers, and
 * checks the results through its readers and through the raw bytes on disk, which use CRLF line
 * ends. The cases cover a missing file, a missing folder, key order and letter case, deletion,
 * ANSI text, the file-name check of FormatFileName, and two processes writing the same file at
 * once.
 */
#include "labels/TIniEtiquetas.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/StringsLines.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The catalogue's constructor takes an AnsiString, so the path goes through its narrow string
// form.
AnsiString A(const fs::path& p) {
  return AnsiString(std::string_view(p.string()));
}
// Exception messages are String; converting them to UTF-8 lets them compare with std::string
// paths.
std::string Utf8(const String& s) {
  return UnicodeToUtf8(s);
}

// A missing file reads as an empty list and empty texts, and a delete on it writes nothing; only a
// write creates the file.
TEST(TIniEtiquetas, MissingCatalogueReadsEmptyAndTheFirstWriteCreatesIt) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  TIniEtiquetas catalogue(A(path));
  EXPECT_EQ(catalogue.Formats()->Count(), 0);
  EXPECT_EQ(catalogue.GetDefaultFormat(), AnsiString());
  EXPECT_EQ(catalogue.GetPrinter(), AnsiString());
  catalogue.DeleteFormat("Grande");
  EXPECT_FALSE(fs::exists(path));
  catalogue.WriteFormat("Grande", TIniEtiquetas::FormatFileName("Grande"));
  // FormatFileName builds "EtqArt_" + name + ".dfm", the value stored for the key.
  EXPECT_EQ(ReadBytes(path), "[EtiquetasArt]\r\nGrande=EtqArt_Grande.dfm\r\n");
}

TEST(TIniEtiquetas, AWriteWithoutTheLabelsFolderRaisesTheIniErrorNamingTheFile) {
  TempDir dir;
  // Two folder levels are missing, so no write can create the file.
  const fs::path path = dir / "Torvane" / "Etiquetas" / "etiquetas.ini";
  TIniEtiquetas catalogue(A(path));
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const std::vector<Case> cases = {
      {"WriteFormat", [&] { catalogue.WriteFormat("A", "EtqArt_A.dfm"); }},
      {"SetDefaultFormat", [&] { catalogue.SetDefaultFormat("A"); }},
      {"SetPrinter", [&] { catalogue.SetPrinter("PDF"); }},
  };
  // Every writer must throw EIniFileException; reaching ADD_FAILURE means the call returned
  // normally.
  for (const Case& c : cases) {
    try {
      c.write();
      ADD_FAILURE() << c.what;
    } catch (const EIniFileException& e) {
      EXPECT_EQ(Utf8(e.Message), "Unable to write to " + path.string()) << c.what;
    }
  }
  // Unlike the three writers, a delete on a file that cannot exist throws nothing.
  EXPECT_NO_THROW(catalogue.DeleteFormat("A"));
}

TEST(TIniEtiquetas, FormatsListsKeysInFileOrderAndOneKeyPerNameWhateverItsCase) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  TIniEtiquetas catalogue(A(path));
  catalogue.WriteFormat("Zeta", "EtqArt_Zeta.dfm");
  catalogue.WriteFormat("Alfa", "EtqArt_Alfa.dfm");
  catalogue.WriteFormat("Media", "");
  // "ALFA" matches the existing "Alfa" key: the key keeps its first spelling and place, and only
  // its value is replaced.
  catalogue.WriteFormat("ALFA", "EtqArt_ALFA.dfm");
  TStringList* formats = catalogue.Formats();
  EXPECT_EQ(Lines(*formats),
            (std::vector<String>{u"Zeta=EtqArt_Zeta.dfm", u"Alfa=EtqArt_ALFA.dfm", u"Media="}));
  EXPECT_EQ(formats->Names(1), u"Alfa");
  // Lookups by name on the returned list ignore letter case as well.
  EXPECT_EQ(formats->IndexOfName(u"alfa"), 1);
  EXPECT_EQ(formats->Values(u"ZETA"), u"EtqArt_Zeta.dfm");
  EXPECT_EQ(formats->ValueFromIndex(2), u"");  // a key with an empty value is listed

  // The same list is refilled from the file at every call; a hand edit shows.
  WriteBytes(path, "[EtiquetasArt]\r\nNueva=EtqArt_Nueva.dfm\r\n");
  // The pointer stays the same across calls, so a caller holding it sees its contents change on
  // the next Formats call.
  EXPECT_EQ(catalogue.Formats(), formats);
  EXPECT_EQ(Lines(*formats), std::vector<String>{u"Nueva=EtqArt_Nueva.dfm"});
}

TEST(TIniEtiquetas, DeletingAFormatKeepsItsFileAndTheDefault) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  WriteBytes(dir / "EtqArt_Grande.dfm", "object x: TFImpresionEtiquetas\r\nend\r\n");
  TIniEtiquetas catalogue(A(path));
  catalogue.WriteFormat("Grande", "EtqArt_Grande.dfm");
  catalogue.WriteFormat("Chica", "EtqArt_Chica.dfm");
  catalogue.SetDefaultFormat("Grande");
  // The name is matched in any case; the [defaults] entry still names the deleted format and the
  // .dfm file stays on disk.
  catalogue.DeleteFormat("GRANDE");
  EXPECT_EQ(Lines(*catalogue.Formats()), std::vector<String>{u"Chica=EtqArt_Chica.dfm"});
  EXPECT_EQ(catalogue.GetDefaultFormat(), AnsiString("Grande"));
  EXPECT_TRUE(fs::exists(dir / "EtqArt_Grande.dfm"));
  catalogue.DeleteFormat("Otra");  // absent: nothing happens
  EXPECT_EQ(catalogue.Formats()->Count(), 1);
}

TEST(TIniEtiquetas, DefaultAndPrinterAreAnsiTextInTheirSections) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  TIniEtiquetas catalogue(A(path));
  // Non-ASCII characters are stored as one ANSI byte each, as the \xE9 in the expected bytes
  // shows, and setting an empty default keeps the key with an empty value; each section is written
  // in the order it was first used, with a blank line between.
  catalogue.SetDefaultFormat("Pequeña");
  catalogue.SetPrinter("Impresora Almacén");
  EXPECT_EQ(catalogue.GetDefaultFormat(), AnsiString("Pequeña"));
  EXPECT_EQ(catalogue.GetPrinter(), AnsiString("Impresora Almacén"));
  catalogue.SetDefaultFormat("");
  EXPECT_EQ(catalogue.GetDefaultFormat(), AnsiString());
  EXPECT_EQ(ReadBytes(path),
            "[defaults]\r\nEtiquetaArt=\r\n\r\n[general]\r\nimpresora=Impresora Almac\xE9n\r\n");
}

// Worked length: 7 bytes of "EtqArt_" + 245 'x' + 4 bytes of ".dfm" = 256, one over the 255
// allowed.
TEST(TIniEtiquetas, FormatFileNameRefusesNamesThatCannotBeOneFileNameInTheLabelsFolder) {
  const std::string tooLong(255 - 10, 'x');  // "EtqArt_" + name + ".dfm" would take 256 bytes
  struct Case {
    std::string name;
    const char* fileName;  // nullptr: refused, empty text
  };
  const std::vector<Case> cases = {
      {"Grande", "EtqArt_Grande.dfm"},
      {"con  dos espacios", "EtqArt_con  dos espacios.dfm"},
      {"Ñandú 70x35", "EtqArt_Ñandú 70x35.dfm"},
      {"v1.2", "EtqArt_v1.2.dfm"},
      {".oculta", "EtqArt_.oculta.dfm"},
      {"a]b;c#", "EtqArt_a]b;c#.dfm"},
      {"", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"....", nullptr},
      {"..\\..\\x", nullptr},
      {"sub\\x", nullptr},
      {"sub/x", nullptr},
      {"../x", nullptr},
      {"C:x", nullptr},
      {"a<b", nullptr},
      {"a>b", nullptr},
      {"a\"b", nullptr},
      {"a|b", nullptr},
      {"a?b", nullptr},
      {"a*b", nullptr},
      {"tab\there", nullptr},
      {"line\nbreak", nullptr},
      {"del\x7f", nullptr},
      {"a=b", nullptr},
      {";comentario", nullptr},
      {"[seccion", nullptr},
      {" blanco", nullptr},
      {"blanco ", nullptr},
      {tooLong, nullptr},
  };
  // A refused name gives empty text, so both outcomes compare as UTF-8 strings.
  for (const Case& c : cases) {
    const AnsiString got = TIniEtiquetas::FormatFileName(AnsiString(std::string_view(c.name)));
    EXPECT_EQ(got.ToUtf8(), c.fileName ? c.fileName : "") << c.name;
  }
  const std::string fits = tooLong.substr(1);
  // With one 'x' fewer, 7 + 244 + 4 = 255 bytes, the longest name accepted; the 130 two-byte
  // characters below give 7 + 260 + 4 = 271.
  EXPECT_EQ(TIniEtiquetas::FormatFileName(AnsiString(std::string_view(fits))).Length(), 255);
  // Bytes of the ANSI code page that stand for no character are control characters.
  EXPECT_EQ(TIniEtiquetas::FormatFileName(AnsiString::FromBytes("a\x81")), AnsiString());
  // 130 characters that take two bytes each on disk make too long a name.
  EXPECT_EQ(TIniEtiquetas::FormatFileName(AnsiString::FromBytes(std::string(130, '\xF1'))), AnsiString());
}

// Each accepted name, stored under its own file name and read back, is found by IndexOfName with
// the same spelling and value, so INI punctuation such as ], ;, # and quotes inside a key survives
// the round trip.
TEST(TIniEtiquetas, EveryAcceptedNameReadsBackAsTheSameFormat) {
  TempDir dir;
  TIniEtiquetas catalogue(A(dir / "etiquetas.ini"));
  const std::vector<std::string> names = {"Grande", "con  espacios", "Ñandú", "a]b", "x;y", "#1", "'citada'",
                                          "\"",     "v1.2",          "[",     ".x"};
  for (const std::string& n : names) {
    const AnsiString name(std::string_view(n.c_str()));
    const AnsiString fileName = TIniEtiquetas::FormatFileName(name);
    if (fileName.IsEmpty()) continue;  // refused names are never stored
    catalogue.WriteFormat(name, fileName);
    TStringList* formats = catalogue.Formats();
    const int i = formats->IndexOfName(name.ToUnicode());
    ASSERT_GE(i, 0) << n;
    EXPECT_EQ(formats->Names(i), name.ToUnicode()) << n;
    EXPECT_EQ(formats->ValueFromIndex(i), fileName.ToUnicode()) << n;
  }
}

// Users of the machine share the labels folder: two processes adding and
// removing formats of their own at the same time keep each other's formats.
TEST(TIniEtiquetas, TwoWriterProcessesAtOnceKeepEachOthersFormats) {
  // In memory where the machine has it: the writers then race each other
  // rather than wait for the disk's flushes.
  const ScopedEnv inMemory("TMPDIR", fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string());
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  // Each writer adds 300 formats named by its letter and number, then deletes the odd ones,
  // leaving 150 each and 300 in all.
  constexpr int kFormats = 300;
  const std::vector<std::string> writers = {"A", "B"};
  auto name = [](const std::string& writer, int i) { return AnsiString(std::string_view(writer + std::to_string(i))); };
  // The children block reading this pipe until its write end closes in every process, which
  // releases both at the same moment.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (const std::string& writer : writers) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // In the child, any exception becomes exit status 1; _exit leaves without running the test
    // framework's exit handlers in the forked copy.
    if (pid == 0) {
      ::close(start[1]);
      char c = 0;
      (void)!::read(start[0], &c, 1);  // returns once the parent closes its end: both start together
      int status = 0;
      try {
        // Each child opens its own catalogue object on the shared file.
        TIniEtiquetas catalogue(A(path));
        for (int i = 0; i < kFormats; ++i)
          catalogue.WriteFormat(name(writer, i), TIniEtiquetas::FormatFileName(name(writer, i)));
        for (int i = 1; i < kFormats; i += 2) catalogue.DeleteFormat(name(writer, i));
      } catch (...) {
        // Status 1 tells the parent that a write or delete in this child threw.
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  // Every child must exit normally with status 0, meaning none of its calls threw.
  for (const pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  // Each writer's even formats, in the order it wrote them; the two writers' lines interleave.
  TIniEtiquetas catalogue(A(path));
  // A fresh catalogue reads the file as both writers left it.
  const std::vector<String> lines = Lines(*catalogue.Formats());
  for (const std::string& writer : writers) {
    std::vector<String> expected;
    for (int i = 0; i < kFormats; i += 2) {
      const AnsiString n = name(writer, i);
      expected.push_back(n.ToUnicode() + u"=" + TIniEtiquetas::FormatFileName(n).ToUnicode());
    }
    std::vector<String> got;
    // Names start with their writer's letter and "A…" never starts with "B", so the filter splits
    // the lines cleanly; each writer's lines must be its even formats, in writing order.
    for (const String& line : lines)
      if (line.starts_with(Utf8ToUnicode(writer))) got.push_back(line);
    EXPECT_EQ(got, expected) << writer;
  }
  // 150 formats kept per writer make 300 lines: no kept format was lost and no deleted one came
  // back.
  EXPECT_EQ(lines.size(), static_cast<size_t>(kFormats));
}

}  // namespace
