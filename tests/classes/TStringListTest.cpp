/*
 * Tests TStringList: how loading turns bytes into lines and picks an encoding, how saving writes
 * them back, how file errors are reported, how the list finds and sorts lines, and how its text
 * forms are built and read. Each test builds its own list, and most check the result through Lines
 * from the support headers, which gives the list's contents as a vector. U and Utf8 convert
 * between filesystem paths or UTF-8 text and String, so paths can go into the list's file methods
 * and exception messages can be compared with path strings. The file tests work inside a TempDir
 * and count the directory's entries afterwards to show that no extra file was left behind.
 */
#include "platform/classes/TStringList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/StringsLines.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Takes the path's narrow string as UTF-8, the form LoadFromFile and SaveToFile are given here.
String U(const fs::path& p) {
  return Utf8ToUnicode(p.string());
}
// Used to compare exception messages and to label failures with std::string text.
std::string Utf8(const String& s) {
  return UnicodeToUtf8(s);
}

// One input of raw file bytes, with the lines and the detected encoding it must give; what labels
// the failure output.
struct LoadCase {
  const char* what;
  std::string bytes;
  std::vector<String> lines;
  TTextEncoding encoding;
};

class LoadBytes : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadBytes, GivesTheLinesInFileOrder) {
  const LoadCase& c = GetParam();
  TStringList list;
  // The list is filled before loading, so each case also shows that LoadFromBytes replaces the
  // contents: "left over" is in no expected line list.
  list.Add(u"left over");
  list.LoadFromBytes(c.bytes);
  EXPECT_EQ(Lines(list), c.lines) << c.what;
  EXPECT_EQ(list.Encoding(), c.encoding) << c.what;
}

using E = TTextEncoding;
// A byte order mark picks the encoding, and bytes without one are read as ANSI even when they are
// valid UTF-8, as "\xC3\xA1" giving two characters shows. A final break adds no empty line, yet
// "\n" alone is one empty line. LF then CR is two breaks, while CR LF is one. Cases are named by
// index because the what texts hold characters that gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(
    TStringList, LoadBytes,
    ::testing::Values(
        LoadCase{"empty file", "", {}, E::Ansi},
        LoadCase{"CR LF, final break adds nothing", "a\r\nb\r\n", {u"a", u"b"}, E::Ansi},
        LoadCase{"no final break", "a\r\nb", {u"a", u"b"}, E::Ansi},
        LoadCase{"LF only", "a\nb\n", {u"a", u"b"}, E::Ansi},
        LoadCase{"CR only", "a\rb\r", {u"a", u"b"}, E::Ansi},
        LoadCase{"mixed breaks", "a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}, E::Ansi},
        LoadCase{"LF CR is two breaks", "a\n\rb", {u"a", u"", u"b"}, E::Ansi},
        LoadCase{"empty lines are kept", "\r\n\r\nx\r\n\r\n", {u"", u"", u"x", u""}, E::Ansi},
        LoadCase{"a lone break is one empty line", "\n", {u""}, E::Ansi},
        LoadCase{"ANSI bytes", "P\xE1gina \x80\r\n", {u"Página €"}, E::Ansi},
        LoadCase{"UTF-8 without a mark is taken as ANSI", "\xC3\xA1", {u"Ã¡"}, E::Ansi},
        LoadCase{"UTF-8 mark",
                 "\xEF\xBB\xBF"
                 "FACTURA;C:\\x\\\xCE\xA9.rpt\r\n",
                 {u"FACTURA;C:\\x\\Ω.rpt"},
                 E::Utf8},
        LoadCase{"UTF-8 mark alone", "\xEF\xBB\xBF", {}, E::Utf8},
        LoadCase{"UTF-16 LE mark",
                 std::string("\xFF\xFE"
                             "a\0\xA9\x03\r\0\n\0b\0",
                             12),
                 {u"aΩ", u"b"},
                 E::Utf16LE},
        LoadCase{"UTF-16 BE mark", std::string("\xFE\xFF\0a\x03\xA9\0\n", 8), {u"aΩ"}, E::Utf16BE},
        LoadCase{"UTF-16 odd last byte is dropped",
                 std::string("\xFF\xFE"
                             "a\0b",
                             5),
                 {u"a"},
                 E::Utf16LE},
        LoadCase{"NUL inside a line is kept", std::string("a\0b\r\n", 5), {String(u"a\0b", 3)}, E::Ansi}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Random lines joined by random breaks, in every encoding, load back as
// exactly those lines.
TEST(TStringList, RandomLinesAndBreaksLoadBackInEveryEncoding) {
  // A fixed seed makes every run build the same 400 rounds, so a failing round can be repeated.
  std::mt19937 random(16122026);
  // Mixes ASCII, code page characters such as é and €, Ω, which the code page lacks, and a quote,
  // tab and control character.
  const std::u16string alphabet = u"aZ é€Ω;=\"\t\x01";
  const std::vector<std::u16string> breaks = {u"\r\n", u"\n", u"\r"};
  for (int round = 0; round < 400; ++round) {
    // Zero to five lines; zero lines give empty text, which must load as an empty list.
    std::vector<String> lines(random() % 6);
    String text;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Lengths run from 0 to 4, so empty lines are frequent.
      const size_t length = random() % 5;
      for (size_t k = 0; k < length; ++k) lines[i] += alphabet[random() % alphabet.size()];
      text += lines[i];
      const bool last = i + 1 == lines.size();
      // Every line but the last gets a break. The last gets one at random, but always when it is
      // empty, since otherwise it would leave no trace: lines {"a", ""} would give "a\r\n", which
      // loads as {"a"}.
      if (!last || lines[i].empty() || random() % 2) {
        // CR then LF would be one break: after a CR, an empty line ends with CR LF or CR.
        const bool afterCr = !text.empty() && text.back() == u'\r';
        const std::u16string& br = breaks[random() % breaks.size()];
        // For example, lines {"a", "", ""} after "a\r" must not add "\n", since "a\r\n" would read
        // as one break; "a\r\r" keeps both lines.
        text += (afterCr && br == u"\n") ? u"\r" : br;
      }
    }
    // The same text is encoded four ways, and each must load back to the same lines.
    for (TTextEncoding encoding : {E::Utf8, E::Utf16LE, E::Utf16BE, E::Ansi}) {
      std::string bytes;
      switch (encoding) {
        case E::Utf8:
          // The mark makes the loader choose UTF-8; without it the bytes would be read as ANSI.
          bytes = "\xEF\xBB\xBF" + UnicodeToUtf8(text);
          break;
        case E::Utf16LE:
        case E::Utf16BE:
          bytes = encoding == E::Utf16LE ? "\xFF\xFE" : "\xFE\xFF";
          for (char16_t c : text) {
            // Each UTF-16 code unit is split into its high and low byte and written low first for
            // LE, so Ω (0x03A9) becomes A9 03.
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            bytes += encoding == E::Utf16LE ? std::string{lo, hi} : std::string{hi, lo};
          }
          break;
        case E::Ansi:
          // No mark is written, so the loader falls back to ANSI.
          bytes = UnicodeToAnsi(text);
          break;
      }
      TStringList list;
      list.LoadFromBytes(bytes);
      std::vector<String> expected = lines;
      if (encoding == E::Ansi)  // Ω is not in the code page
        for (String& l : expected)
          for (char16_t& c : l)
            if (c == u'Ω') c = u'?';
      // ASSERT stops at the first failing round, so one fault does not fill the output with
      // hundreds of failures.
      ASSERT_EQ(Lines(list), expected) << round << " encoding " << static_cast<int>(encoding);
    }
  }
}

// SetEncoding alone decides the output form, and every line, the last included, ends with CR LF.
// The UTF-16 cases show that no mark is lost and that byte order follows the encoding.
TEST(TStringList, SaveWritesTheEncodingItWasLoadedWith) {
  struct Case {
    TTextEncoding encoding;
    std::string bytes;
  };
  // In the ANSI case Ω has no code page byte and is written as '?'.
  const std::vector<Case> cases = {
      {E::Ansi, "\xE1\r\n?\r\n"},
      {E::Utf8, "\xEF\xBB\xBF\xC3\xA1\r\n\xCE\xA9\r\n"},
      {E::Utf16LE, std::string("\xFF\xFE\xE1\0\r\0\n\0\xA9\x03\r\0\n\0", 14)},
      {E::Utf16BE, std::string("\xFE\xFF\0\xE1\0\r\0\n\x03\xA9\0\r\0\n", 14)},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.Add(u"á");
    list.Add(u"Ω");  // not in the ANSI code page
    list.SetEncoding(c.encoding);
    EXPECT_EQ(list.SaveToBytes(), c.bytes) << static_cast<int>(c.encoding);
    // ANSI is left out of the reload because '?' would not read back as Ω.
    if (c.encoding != E::Ansi) {
      TStringList back;
      back.LoadFromBytes(c.bytes);
      EXPECT_EQ(Lines(back), Lines(list));
      EXPECT_EQ(back.Encoding(), c.encoding);
    }
  }
}

// Four paths that cannot be opened, each reported as EFOpenError with the quoted path and the
// system reason. A device with endless data and a named pipe are refused rather than read, as the
// comments on the cases say. The list keeps its old line after every failure.
TEST(TStringList, LoadFromFileThatCannotBeOpenedRaisesAndKeepsTheList) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  struct Case {
    fs::path path;
    const char* reason;
  };
  // ASSERT, because without the pipe that case would only test a missing file.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::vector<Case> cases = {{dir / "missing.txt", "No such file or directory"},
                                   {dir / "folder", "Is a directory"},
                                   {"/dev/zero", "Invalid argument"},    // would never end
                                   {dir / "pipe", "Invalid argument"}};  // would block
  for (const Case& c : cases) {
    TStringList list;
    list.Add(u"kept");
    try {
      list.LoadFromFile(U(c.path));
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(Utf8(e.Message), "Cannot open file \"" + c.path.string() + "\". " + c.reason);
    }
    EXPECT_EQ(Lines(list), std::vector<String>{u"kept"});
  }
  // A relative name is reported as the full name.
  TStringList list;
  try {
    // The name is reported with the "folder/.." pair removed even though that folder does not
    // exist, so the full name is built from the current directory without looking at the disk.
    list.LoadFromFile(u"no-such-folder/../no-such-list.txt");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(Utf8(e.Message), "Cannot open file \"" + (fs::current_path() / "no-such-list.txt").string() +
                                   "\". No such file or directory");
  }
}

// Thirty thousand lines make a large file; the count and the exact last line show that all of it
// was read and none cut off.
TEST(TStringList, LoadFromFileReadsTheFileWhole) {
  TempDir dir;
  std::string big;
  for (int i = 0; i < 30000; ++i) big += "FACTURA;/informes/f" + std::to_string(i) + ".rpt\r\n";
  WriteBytes(dir / "list.txt", big);
  TStringList list;
  list.LoadFromFile(U(dir / "list.txt"));
  ASSERT_EQ(list.Count(), 30000);
  EXPECT_EQ(list[29999], u"FACTURA;/informes/f29999.rpt");
}

// The old content is longer than the new, so a save that wrote over it in place would leave a tail
// that the exact byte check would catch. The file's mode must survive the replacement, and the
// directory must hold only the target afterwards, with no temporary file beside it.
TEST(TStringList, SaveToFileReplacesTheFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir / "out.txt";
  WriteBytes(target, "old content that is longer than the new one\r\n");
  // A mode that differs from the usual default, so that keeping it can be observed.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TStringList list;
  list.Add(u"uno");
  list.Add(u"dos");
  list.SaveToFile(U(target));
  EXPECT_EQ(ReadBytes(target), "uno\r\ndos\r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);
}

// Each cause of failure raises EFCreateError with the quoted path and the system reason. The
// read-only file must keep its bytes, and the directory must end with only its two entries, so a
// failed save leaves no temporary file.
TEST(TStringList, SaveToFileThatCannotBeMadeRaisesAndKeepsTheOldFile) {
  TempDir dir;
  const fs::path readOnly = dir / "readonly.txt";
  WriteBytes(readOnly, "keep me\r\n");
  // Owner read only, so opening the file for writing is denied.
  fs::permissions(readOnly, fs::perms::owner_read);
  fs::create_directory(dir / "folder");
  struct Case {
    fs::path path;
    const char* reason;
  };
  const std::vector<Case> cases = {{dir / "no" / "such" / "folder.txt", "No such file or directory"},
                                   {readOnly, "Permission denied"},
                                   {dir / "folder", "Is a directory"}};
  TStringList list;
  list.Add(u"new");
  for (const Case& c : cases) {
    try {
      list.SaveToFile(U(c.path));
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(Utf8(e.Message), "Cannot create file \"" + c.path.string() + "\". " + c.reason);
    }
  }
  EXPECT_EQ(ReadBytes(readOnly), "keep me\r\n");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  // The two entries are readonly.txt and folder.
  EXPECT_EQ(files, 2);
}

// Runs one save under each SaveFault in kSaveFaults, with old content already on the target path.
class StringListSaveFault : public ::testing::TestWithParam<SaveFault> {};

TEST_P(StringListSaveFault, IsACreateErrorAndKeepsTheOldFile) {
  TempDir dir;
  const fs::path path = dir / "formatos.txt";
  TStringList list;
  list.Add(u"FACTURA;/informes/factura con un nombre largo.rpt");
  list.Add(u"FACTURATPV;/informes/ticket.rpt");
  const SaveFaultOutcome o = SaveUnder(GetParam(), path, "FACTURA;/informes/antiguo.rpt\r\n",
                                       [&] { return RaisedBy([&] { list.SaveToFile(U(path)); }); });
  // A non-empty skipped text turns the case into a skip rather than a failure.
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  // The expected message prefix ends after the quoted path, leaving the system reason open.
  ExpectRefusedAndKept(o, "EFCreateError: Cannot create file \"" + path.string() + "\". ");
}

INSTANTIATE_TEST_SUITE_P(EveryFault, StringListSaveFault, ::testing::ValuesIn(kSaveFaults),
                         SaveFaultTestName);

// Saving through a symbolic link rewrites the file it points to and leaves the link in place,
// rather than replacing the link with a regular file.
TEST(TStringList, SaveToFileThroughALinkReplacesTheLinkedFile) {
  TempDir dir;
  WriteBytes(dir / "real.txt", "old\r\n");
  fs::create_symlink(dir / "real.txt", dir / "link.txt");
  TStringList list;
  list.Add(u"new");
  list.SaveToFile(U(dir / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadBytes(dir / "real.txt"), "new\r\n");
}

// By default, matching ignores case but not accents: "árbol" finds "ÁRBOL" at 1 rather than
// "arbol" at 2. The AnsiString overload matches the same way. Once case sensitivity is on, only
// exact spelling matches.
TEST(TStringList, IndexOfIgnoresCaseUnlessCaseSensitive) {
  TStringList list;
  list.Add(u"Etiqueta");
  list.Add(u"ÁRBOL");
  list.Add(u"arbol");
  EXPECT_EQ(list.IndexOf(u"ETIQUETA"), 0);
  EXPECT_EQ(list.IndexOf(u"árbol"), 1);  // accents matter, case does not
  EXPECT_EQ(list.IndexOf(u"ARBOL"), 2);
  EXPECT_EQ(list.IndexOf(u"Etiquetas"), -1);
  EXPECT_EQ(list.IndexOf(AnsiString("árbol")), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(u"ETIQUETA"), -1);
  EXPECT_EQ(list.IndexOf(u"Etiqueta"), 0);
}

TEST(TStringList, NameValueAccess) {
  TStringList list;
  // Six lines, indices 0 to 5; "grande" at 5 repeats the name at 0 if case is ignored.
  list.SetText(
      u"Grande=EtqArt_Grande.dfm\r\nsin igual\r\nVacia=\r\nA=b=c\r\n=sin nombre\r\ngrande=segunda\r\n");
  struct Case {
    const char16_t* name;
    int index;
    const char16_t* value;
  };
  const std::vector<Case> cases = {
      {u"GRANDE", 0, u"EtqArt_Grande.dfm"},  // first of two, without regard to case
      {u"sin igual", -1, u""},               // a line without '=' has no name to find
      {u"Vacia", 2, u""},
      {u"A", 3, u"b=c"},  // the first '=' separates
      {u"", 4, u"sin nombre"},
      {u"Otra", -1, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.IndexOfName(c.name), c.index) << Utf8(c.name);
    EXPECT_EQ(list.Values(String(c.name)), c.value) << Utf8(c.name);
  }
  EXPECT_EQ(list.Names(1), u"");  // no '=', no name
  EXPECT_EQ(list.ValueFromIndex(1), u"");
  EXPECT_EQ(list.Names(3), u"A");
  EXPECT_EQ(list.ValueFromIndex(3), u"b=c");

  list.SetValues(String(u"grande"), String(u"nuevo.dfm"));
  EXPECT_EQ(list[0], u"grande=nuevo.dfm");
  // A name with no match is added as a new last line.
  list.SetValues(String(u"Nueva"), String(u"x.dfm"));
  EXPECT_EQ(list[list.Count() - 1], u"Nueva=x.dfm");
  const int before = list.Count();
  list.SetValues(String(u"A"), String());  // an empty value deletes the line
  EXPECT_EQ(list.Count(), before - 1);
  EXPECT_EQ(list.IndexOfName(u"A"), -1);
}

// Lines sort as text, ignoring case: "10" comes before "2", Á sorts beside a, and Ñu falls between
// C and z.
TEST(TStringList, SortedKeepsCaseInsensitiveLinguisticOrder) {
  TStringList list;
  list.SetSorted(true);
  for (const char16_t* s : {u"b", u"Ñu", u"z", u"Á", u"a", u"C", u"10", u"2"}) list.Add(String(s));
  EXPECT_EQ(Lines(list), (std::vector<String>{u"10", u"2", u"a", u"Á", u"b", u"C", u"Ñu", u"z"}));
  int index = -1;
  // Find matches ignoring case and sets index to the matching position.
  EXPECT_TRUE(list.Find(u"c", index));
  EXPECT_EQ(index, 5);
  // When nothing matches, index is where the line would go: "d" belongs after "C", at 6.
  EXPECT_FALSE(list.Find(u"d", index));
  EXPECT_EQ(index, 6);
  EXPECT_EQ(list.IndexOf(u"ÑU"), 6);
  EXPECT_EQ(list.IndexOf(u"nu"), -1);
}

// "B" is added to a sorted a, b, c and equals "b" once case is ignored. dupIgnore returns the
// existing index 1 and adds nothing. dupAccept inserts it at 1, before the existing "b". dupError
// raises and leaves the list unchanged.
TEST(TStringList, SortedListDuplicates) {
  struct Case {
    TDuplicates mode;
    int addedAt;
    std::vector<String> lines;
    bool raises;
  };
  const std::vector<Case> cases = {
      {TDuplicates::dupIgnore, 1, {u"a", u"b", u"c"}, false},
      {TDuplicates::dupAccept, 1, {u"a", u"B", u"b", u"c"}, false},
      {TDuplicates::dupError, -1, {u"a", u"b", u"c"}, true},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    list.Add(u"c");
    list.Add(u"b");
    list.Add(u"a");
    if (c.raises) {
      EXPECT_THROW(list.Add(u"B"), EStringListError);
    } else {
      EXPECT_EQ(list.Add(u"B"), c.addedAt);
    }
    EXPECT_EQ(Lines(list), c.lines) << static_cast<int>(c.mode);
  }
}

// Turning Sorted on sorts the lines already present, and the attached object moves with "beta" to
// index 2.
TEST(TStringList, SortingLaterAndChangingCaseSensitivity) {
  TStringList list;
  TStringList other;
  list.AddObject(String(u"beta"), &other);
  list.Add(u"Alfa");
  list.Add(u"alfa");
  list.SetSorted(true);
  // The stable sort keeps equal lines in their order, and objects follow their lines.
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Alfa", u"alfa", u"beta"}));
  EXPECT_EQ(list.Objects(2), &other);
  list.SetCaseSensitive(true);
  // Turning case sensitivity on re-sorts the list, now with lowercase before uppercase.
  EXPECT_EQ(Lines(list), (std::vector<String>{u"alfa", u"Alfa", u"beta"}));
  // On a sorted list, inserting or replacing at a given index raises, since the line could break
  // the order.
  EXPECT_THROW(list.Insert(0, u"x"), EStringListError);
  EXPECT_THROW(list.SetStrings(0, u"x"), EStringListError);
}

// Every index outside 0 to Count()-1 raises EStringListError, with the index in the message,
// instead of being read.
TEST(TStringList, BadIndexRaisesInsteadOfReadingOutOfBounds) {
  TStringList list;
  list.Add(u"only");
  EXPECT_THROW(list.Strings(1), EStringListError);
  EXPECT_THROW(list.Strings(-1), EStringListError);
  EXPECT_THROW(list.Objects(1), EStringListError);
  EXPECT_THROW(list.Delete(1), EStringListError);
  EXPECT_THROW(list.Insert(2, u"x"), EStringListError);
  EXPECT_THROW(list.Names(5), EStringListError);
  try {
    list.Strings(7);
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, u"List index out of bounds (7)");
  }
  list.Insert(1, u"end");  // Count() itself appends
  EXPECT_EQ(list[1], u"end");
}

// Attached objects are stored as pointers that keep their dynamic type, and a line added without
// one has nullptr. Neither deleting the line nor destroying the list frees the object, so the test
// deletes inner itself.
TEST(TStringList, AttachedObjectsAreNotOwnedAndKeepTheirKind) {
  auto* inner = new TStringList;
  // A stack object: it could not be attached at all if the list deleted what it holds.
  TPersistent plain;
  {
    TStringList outer;
    outer.AddObject(String(u"lista"), inner);
    outer.AddObject(String(u"otro"), &plain);
    outer.Add(u"nada");
    EXPECT_EQ(dynamic_cast<TStringList*>(outer.Objects(0)), inner);
    EXPECT_EQ(dynamic_cast<TStringList*>(outer.Objects(1)), nullptr);
    EXPECT_EQ(outer.Objects(2), nullptr);
    EXPECT_EQ(outer.IndexOfObject(&plain), 1);
    outer.Delete(0);
  }
  inner->Add(u"still alive");  // neither Delete nor the list's end freed it
  EXPECT_EQ(inner->Count(), 1);
  delete inner;
}

// Text puts the line break after every line, the last included, and is CR LF unless SetLineBreak
// changes it. An empty list gives empty text.
TEST(TStringList, TextJoinsEveryLineWithItsBreak) {
  TStringList list;
  EXPECT_EQ(list.Text(), u"");
  list.Add(u"a");
  list.Add(u"");
  EXPECT_EQ(list.Text(), u"a\r\n\r\n");
  list.SetLineBreak(u"\n");
  EXPECT_EQ(list.Text(), u"a\n\n");
  TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(Lines(copy), Lines(list));
}

// A line is quoted when it holds a blank, comma or quote, and quotes inside are doubled. A lone
// empty line is written as a pair of quotes, because empty text reads back as no lines, while an
// empty line among others is just nothing between two commas.
TEST(TStringList, CommaTextBothWays) {
  struct Case {
    std::vector<String> lines;
    const char16_t* text;
  };
  const std::vector<Case> cases = {
      {{}, u""},
      {{u""}, u"\"\""},
      {{u"a", u"b"}, u"a,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"say \"hi\"", u"x,y"}, u"\"say \"\"hi\"\"\",\"x,y\""},
      {{u"a", u"", u"b"}, u"a,,b"},
  };
  for (const Case& c : cases) {
    TStringList list;
    for (const String& s : c.lines) list.Add(s);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(Lines(back), c.lines) << Utf8(c.text);
  }
  struct ReadCase {
    const char16_t* text;
    std::vector<String> lines;
  };
  // Reading is looser than writing: blanks outside quotes separate like commas, a trailing comma
  // adds an empty line, an unclosed quote takes the rest of the text, and a closing quote ends a
  // value even with no comma after it.
  const std::vector<ReadCase> reads = {
      {u"  a  b ,c", {u"a", u"b", u"c"}},  // blanks separate outside quotes
      {u"a,", {u"a", u""}},
      {u"\"open", {u"open"}},  // a quote never closed takes the rest
      {u"\"a\"b", {u"a", u"b"}},
  };
  for (const ReadCase& c : reads) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << Utf8(c.text);
  }
}

}  // namespace
