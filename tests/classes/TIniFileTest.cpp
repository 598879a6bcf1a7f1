/*
 * Tests TIniFile against files on disk, driving each case through the class's public calls and
 * then checking either what is read back or the exact bytes left in the file. Reading follows
 * Windows rules: names match whatever their case, blanks are trimmed, matching quotes are
 * stripped, the first occurrence of a key wins, and a repeated section merges into the first. Each
 * write or removal reads the file again and rewrites it at once, keeping other lines as they were.
 * The tests also cover refused writes, save faults that keep the old file, hostile entries that a
 * second user plants in a shared folder, names and values that would not read back, text
 * encodings, number parsing and random bytes. The helpers turn paths into String and turn a
 * TStringList into a vector, so that whole lists can be compared in one EXPECT_EQ.
 */
#include "platform/classes/TIniFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OtherUser.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/StringsLines.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Takes the path's native bytes as UTF-8, so a path with non-ASCII characters reaches TIniFile as
// the matching Unicode text.
String U(const fs::path& p) {
  return Utf8ToUnicode(p.string());
}
// Used only to print names in failure messages and to compare exception text with std::string
// values.
std::string Utf8(const String& s) {
  return UnicodeToUtf8(s);
}

// Key names of one section, in the order ReadSection gives them; an absent section gives an empty
// vector.
std::vector<String> Section(const TIniFile& ini, const String& section) {
  TStringList keys;
  ini.ReadSection(section, keys);
  return Lines(keys);
}

// Lists only the entries directly inside dir, without descending into subfolders, as a set so that
// their order does not matter.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A catalogue edited by hand: every oddity the reader must take in its stride.
const char* const kHandEdited =
    "orphan=before any section\r\n"
    "; a comment\r\n"
    "[EtiquetasArt]\r\n"
    "  Grande   =   EtqArt_Grande.dfm  \r\n"
    "\tTab\t=\tEtqArt_Tab.dfm\r\n"
    "no equals sign here\r\n"
    "=no name\r\n"
    ";Comentada=EtqArt_Comentada.dfm\r\n"
    "Vacia=\r\n"
    "Citada=\"  con blancos  \"\r\n"
    "Simple='x'\r\n"
    "Media=\"x\r\n"
    "grande=second appearance is no key\r\n"
    "\r\n"
    "[defaults] trailing text\r\n"
    "EtiquetaArt=Grande\r\n"
    "[sin cierre\r\n"
    "[ general ]\r\n"
    "impresora=PDF\r\n"
    "[etiquetasart]\r\n"
    "Repetida=EtqArt_Repetida.dfm\r\n"
    "TAB=from the repeated section\r\n";

// Each line of kHandEdited is there to test one parsing rule, and the cases table is the truth for
// what each line yields.
TEST(TIniFile, ReadsAHandEditedFileAsWindowsDoes) {
  TempDir dir;
  WriteBytes(dir / "etiquetas.ini", kHandEdited);
  const TIniFile ini(U(dir / "etiquetas.ini"));
  struct Case {
    const char16_t* section;
    const char16_t* key;
    // With nullptr, ReadString must return the "<default>" sentinel. A key that is present with an
    // empty value must come back as "" instead.
    const char16_t* value;  // nullptr: absent, the default comes back
  };
  // Quotes are stripped only when the same quote character opens and closes the value: Citada
  // keeps its inner blanks, Simple loses its single quotes, and Media keeps its lone opening
  // quote.
  const std::vector<Case> cases = {
      {u"EtiquetasArt", u"Grande", u"EtqArt_Grande.dfm"},  // blanks around name and value trimmed
      {u"ETIQUETASART", u"grande", u"EtqArt_Grande.dfm"},  // case of neither name matters
      {u" EtiquetasArt ", u" Grande ", u"EtqArt_Grande.dfm"},
      {u"EtiquetasArt", u"Tab", u"EtqArt_Tab.dfm"},
      {u"EtiquetasArt", u"Vacia", u""},  // present but empty: not the default
      {u"EtiquetasArt", u"Citada", u"  con blancos  "},
      {u"EtiquetasArt", u"Simple", u"x"},
      {u"EtiquetasArt", u"Media", u"\"x"},                     // an unmatched quote stays
      {u"EtiquetasArt", u"Repetida", u"EtqArt_Repetida.dfm"},  // from the repeated section
      {u"EtiquetasArt", u";Comentada", nullptr},
      {u"EtiquetasArt", u"no equals sign here", nullptr},
      {u"EtiquetasArt", u"orphan", nullptr},
      {u"", u"orphan", nullptr},  // lines before the first header belong to no section
      {u"defaults", u"EtiquetaArt", u"Grande"},
      {u"general", u"impresora", u"PDF"},
      {u"sin cierre", u"impresora", nullptr},
      {u"otra", u"x", nullptr},
  };
  // A failing case prints its section and key, because the values alone do not say which row
  // failed.
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, u"<default>"), c.value ? String(c.value) : u"<default>")
        << Utf8(c.section) << "/" << Utf8(c.key);

  // The repeated [etiquetasart] adds only Repetida. Its TAB and the earlier grande repeat existing
  // keys, so neither is listed again. Lines with no '=' or no name, and the commented line, give
  // no key.
  EXPECT_EQ(Section(ini, u"etiquetasART"),
            (std::vector<String>{u"Grande", u"Tab", u"Vacia", u"Citada", u"Simple", u"Media", u"Repetida"}));
  EXPECT_EQ(Section(ini, u"nada"), std::vector<String>{});
  TStringList sections;
  ini.ReadSections(sections);
  // A section keeps the spelling and position of its first header, trimmed ("[ general ]" gives
  // "general"). The unclosed "[sin cierre" and the repeated header are not listed.
  EXPECT_EQ(Lines(sections), (std::vector<String>{u"EtiquetasArt", u"defaults", u"general"}));
  TStringList values;
  ini.ReadSectionValues(u"general", values);
  EXPECT_EQ(Lines(values), std::vector<String>{u"impresora=PDF"});
  EXPECT_TRUE(ini.SectionExists(u"GENERAL"));
  // An unclosed header starts no section, so the lines after it (none here) would not belong to
  // it.
  EXPECT_FALSE(ini.SectionExists(u"sin cierre"));
  EXPECT_TRUE(ini.ValueExists(u"etiquetasart", u"vacia"));
  EXPECT_FALSE(ini.ValueExists(u"etiquetasart", u";Comentada"));
}

// Nothing in this test may create the file. Reads give their defaults, and removals on a missing
// file do nothing.
TEST(TIniFile, MissingFileReadsAsDefaultsAndIsNotCreatedByReadsOrRemovals) {
  TempDir dir;
  TIniFile ini(U(dir / "etiquetas.ini"));
  EXPECT_EQ(ini.ReadString(u"defaults", u"EtiquetaArt", u""), u"");
  EXPECT_EQ(ini.ReadInteger(u"a", u"b", 7), 7);
  EXPECT_TRUE(ini.ReadBool(u"a", u"b", true));
  EXPECT_EQ(Section(ini, u"EtiquetasArt"), std::vector<String>{});
  EXPECT_FALSE(ini.SectionExists(u"EtiquetasArt"));
  ini.DeleteKey(u"EtiquetasArt", u"x");
  ini.EraseSection(u"EtiquetasArt");
  EXPECT_FALSE(fs::exists(dir / "etiquetas.ini"));
}

// The expected bytes show the layout: CRLF line ends, a blank line between sections, and keys in
// the order they were first written. Writing ALFA keeps the original spelling "Alfa" and its
// position but takes the new value.
TEST(TIniFile, WritesGoStraightToTheFileInFirstWrittenOrder) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  TIniFile ini(U(path));
  ini.WriteString(u"EtiquetasArt", u"Zeta", u"EtqArt_Zeta.dfm");
  ini.WriteString(u"EtiquetasArt", u"Alfa", u"EtqArt_Alfa.dfm");
  ini.WriteString(u"defaults", u"EtiquetaArt", u"");
  ini.WriteString(u"etiquetasart", u"ALFA", u"EtqArt_ALFA.dfm");  // same key, other case
  ini.WriteString(u"EtiquetasArt", u"Media", u"EtqArt_Media.dfm");
  EXPECT_EQ(ReadBytes(path),
            "[EtiquetasArt]\r\nZeta=EtqArt_Zeta.dfm\r\nAlfa=EtqArt_ALFA.dfm\r\nMedia=EtqArt_Media.dfm\r\n"
            "\r\n[defaults]\r\nEtiquetaArt=\r\n");
  // Another writer of the same file is seen at the next call: nothing is cached.
  TIniFile other(U(path));
  // A second object on the same path. The first sees this write at its next read, which only holds
  // if each call rereads the file.
  other.WriteString(u"general", u"impresora", u"Oficina");
  EXPECT_EQ(ini.ReadString(u"general", u"impresora", u""), u"Oficina");
  // This writes the UTF-8 bytes of "Almacén", where é is two bytes. Read as ANSI, each byte
  // becomes one character, which is why the expected text has two characters in place of é.
  WriteBytes(path, "[general]\r\nimpresora=Almacén\r\n");
  EXPECT_EQ(ini.ReadString(u"GENERAL", u"IMPRESORA", u""), u"AlmacÃ©n");  // the file is ANSI
  // No temporary file is left beside it; the writers' lock file stays.
  EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"etiquetas.ini", "etiquetas.ini.lock"}));
}

// The starting file has LF ends, a non-ASCII comment byte and a second [EtiquetasArt] after
// [general].
TEST(TIniFile, RewriteKeepsOtherLinesAndPutsNewKeysAfterTheLastKey) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  WriteBytes(path,
             "; cat\xE1logo\n[EtiquetasArt]\n  A = a.dfm\n\n; next comes general\n[general]\nimpresora=PDF\n"
             "[EtiquetasArt]\nB=b.dfm\n");
  TIniFile ini(U(path));
  ini.WriteString(u"EtiquetasArt", u"C", u"c.dfm");
  // After the write, B has moved up from the repeated section into the first one, C follows it as
  // the new last key, and the repeated header is gone. Comments and the blank line stay in place,
  // every line ends in CRLF, and the byte \xE1 passes through unchanged.
  EXPECT_EQ(
      ReadBytes(path),
      "; cat\xE1logo\r\n[EtiquetasArt]\r\n  A = a.dfm\r\nB=b.dfm\r\nC=c.dfm\r\n\r\n; next comes general\r\n"
      "[general]\r\nimpresora=PDF\r\n");
  // An unchanged value leaves the file as it is (a rewrite would give it a new inode).
  struct stat before {};
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // The key differs only in case and the value is the same, so no change is made and the file
  // keeps its inode.
  ini.WriteString(u"general", u"IMPRESORA", u"PDF");
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(TIniFile, RemovingKeysAndSections) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  WriteBytes(path, "[EtiquetasArt]\r\nA=1\r\nB=2\r\na=again\r\n[defaults]\r\nEtiquetaArt=A\r\n");
  TIniFile ini(U(path));
  // Removing A also drops "a=again". If that line stayed, it would become the live value of the
  // key once A was gone.
  ini.DeleteKey(u"etiquetasart", u"A");  // the inert repeat goes too, so nothing reappears
  EXPECT_EQ(Section(ini, u"EtiquetasArt"), std::vector<String>{u"B"});
  EXPECT_FALSE(ini.ValueExists(u"EtiquetasArt", u"A"));
  EXPECT_EQ(ini.ReadString(u"defaults", u"EtiquetaArt", u""), u"A");  // other sections untouched
  ini.DeleteKey(u"EtiquetasArt", u"B");
  // Deleting the last key leaves the header in the file, as the final bytes show, yet the section
  // then counts as absent. EraseSection removes [defaults] along with its lines.
  EXPECT_FALSE(ini.SectionExists(u"EtiquetasArt"));  // a section without keys counts as absent
  ini.EraseSection(u"DEFAULTS");
  EXPECT_EQ(ReadBytes(path), "[EtiquetasArt]\r\n");
}

TEST(TIniFile, AWriteThatCannotBeMadeRaisesNamingTheFileAndLosesNothing) {
  TempDir dir;
  const fs::path readOnly = dir / "readonly.ini";
  WriteBytes(readOnly, "[general]\r\nimpresora=PDF\r\n");
  fs::permissions(readOnly, fs::perms::owner_read);
  fs::create_directory(dir / "folder.ini");
  // Three cases: a parent folder that does not exist, a file the owner may only read, and a folder
  // that has the file's name.
  const std::vector<fs::path> paths = {dir / "missing" / "etiquetas.ini", readOnly, dir / "folder.ini"};
  for (const fs::path& p : paths) {
    TIniFile ini(U(p));
    try {
      ini.WriteString(u"general", u"impresora", u"Otra");
      ADD_FAILURE() << "no error for " << p;
    } catch (const EIniFileException& e) {
      EXPECT_EQ(Utf8(e.Message), "Unable to write to " + p.string());
    }
    EXPECT_THROW(ini.WriteInteger(u"general", u"n", 1), EIniFileException);
    // DeleteKey raises nothing here, while EraseSection on the read-only file raises. Neither
    // changes the file, and the missing parent folder is never created.
    EXPECT_NO_THROW(ini.DeleteKey(u"general", u"impresora"));  // removals fail in silence
  }
  EXPECT_THROW(TIniFile(U(readOnly)).EraseSection(u"general"), EIniFileException);
  EXPECT_EQ(ReadBytes(readOnly), "[general]\r\nimpresora=PDF\r\n");
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// The catalogue's writes: every change rewrites the file, or leaves it whole.
class IniFileWriteFault : public ::testing::TestWithParam<SaveFault> {};

// The third argument to SaveUnder is the file's content before the write. RaisedBy turns the
// write's outcome into text, and ExpectRefusedAndKept compares that text with the expected error.
TEST_P(IniFileWriteFault, IsTheWriteErrorAndKeepsTheOldFile) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  const SaveFaultOutcome o =
      SaveUnder(GetParam(), path, "[EtiquetasArt]\r\nGrande=EtqArt_Grande.dfm\r\n", [&] {
        return RaisedBy(
            [&] { TIniFile(U(path)).WriteString(u"EtiquetasArt", u"Nueva", u"EtqArt_Nueva.dfm"); });
      });
  // A fault that this machine cannot produce makes the test skip instead of pass.
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  ExpectRefusedAndKept(o, "EIniFileException: Unable to write to " + path.string());
}

// One test instance runs for each entry of kSaveFaults, named by SaveFaultTestName.
INSTANTIATE_TEST_SUITE_P(EveryFault, IniFileWriteFault, ::testing::ValuesIn(kSaveFaults), SaveFaultTestName);

// A folder that every user of the machine writes, as the labels folder is,
// and a file of the writer's outside it.
class SharedFolder : public ::testing::Test {
 protected:
  // The test skips when no second user is available. dir_ stays writable only by its owner, but
  // the others may pass through it, so the second user can reach the shared folder yet cannot
  // touch victim_. shared_ gets mode 0777, so both users can create, remove and replace entries in
  // it.
  void SetUp() override {
    if (const std::string why = OtherUser::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::create_directory(shared_);
    fs::permissions(shared_, fs::perms::all);
    WriteBytes(victim_, "export PATH=/usr/bin\n");
    ::chmod(victim_.c_str(), 0644);
  }

  // What the other user puts in the shared folder, as that user.
  void Plant(const std::function<bool()>& action) { ASSERT_EQ(OtherUser::Run(action), ""); }

  // A write of the writer: refused with the ini layer's error, in bounded time.
  void ExpectWriteRefused() {
    const auto start = std::chrono::steady_clock::now();
    try {
      TIniFile(U(ini_)).WriteString(u"general", u"impresora", u"PDF");
      ADD_FAILURE() << "the write was made";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(Utf8(e.Message), "Unable to write to " + ini_.string());
    }
    // A lock or read that waits for ever fails here instead of passing late. In every case,
    // victim_ must still hold its original line.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(ReadBytes(victim_), "export PATH=/usr/bin\n");
  }

  // The members are built in declaration order, so dir_ must come first: the paths after it are
  // derived from dir_.
  TempDir dir_;
  fs::path shared_ = dir_ / "compartida";
  fs::path ini_ = shared_ / "etiquetas.ini";
  fs::path victim_ = dir_ / ".bashrc";
};

TEST_F(SharedFolder, ALinkThatAnotherUserPutsInTheFilesPlaceIsNeitherWrittenThroughNorReplaced) {
  // A link to the writer's own file and a dangling link. Neither target may be written or created,
  // and the link itself must stay exactly as planted.
  for (const fs::path& target : {victim_, dir_ / "no-such-file"}) {
    SCOPED_TRACE(target.string());
    fs::remove(ini_);
    Plant([&] { return ::symlink(target.c_str(), ini_.c_str()) == 0; });
    ExpectWriteRefused();
    EXPECT_THROW(TIniFile(U(ini_)).EraseSection(u"general"), EIniFileException);
    EXPECT_NO_THROW(TIniFile(U(ini_)).DeleteKey(u"general", u"impresora"));
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(fs::read_symlink(ini_), target);
    EXPECT_FALSE(fs::exists(dir_ / "no-such-file"));
  }
}

// What no ini file is reads as a missing one, at once, and is not replaced.
TEST_F(SharedFolder, AFifoADeviceOrAHugeFileInTheFilesPlaceReadsAsEmptyAndStays) {
  // Each entry must read as a missing file: the default comes back and no sections are listed. A
  // write must be refused, and the entry must keep its type. Reading a FIFO could block, /dev/zero
  // never ends, and the third entry is 4 GiB long.
  const struct {
    const char* what;
    std::function<bool()> plant;
    fs::file_type type;
  } cases[] = {
      {"a FIFO that nobody writes", [&] { return ::mkfifo(ini_.c_str(), 0666) == 0; }, fs::file_type::fifo},
      {"a link to a device without end", [&] { return ::symlink("/dev/zero", ini_.c_str()) == 0; },
       fs::file_type::symlink},
      {"a file larger than any ini file",
       [&] {
         // O_EXCL makes planting fail if anything is still at the path. ftruncate to 2^32 bytes
         // makes the file that long without writing its data.
         const int fd = ::open(ini_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
         return fd >= 0 && ::ftruncate(fd, off_t{1} << 32) == 0 && ::close(fd) == 0;
       },
       fs::file_type::regular},
  };
  ::alarm(120);  // a read that blocks ends the program instead of holding CI
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ini_);
    Plant(c.plant);
    TIniFile ini(U(ini_));
    EXPECT_EQ(ini.ReadString(u"general", u"impresora", u"ninguna"), u"ninguna");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
    ExpectWriteRefused();
    EXPECT_EQ(fs::symlink_status(ini_).type(), c.type);
  }
  ::alarm(0);
  // After the loop, the huge file from the last case is still there at full length, so the refused
  // write neither truncated nor replaced it.
  EXPECT_EQ(fs::file_size(ini_), std::uintmax_t{1} << 32);
}

// Writers meet at the lock file; one that another user's process keeps
// taken (a stopped program, or on purpose) fails the write after a while
// instead of holding the window for ever. A FIFO in its place holds nothing.
TEST_F(SharedFolder, ALockThatAnotherUserKeepsFailsTheWriteInBoundedTime) {
  WriteBytes(ini_, "[general]\r\nimpresora=Laser\r\n");
  ::chmod(ini_.c_str(), 0666);
  // Writers lock a file named after the ini path with ".lock" added, the same file the earlier
  // test expects to find left beside the ini.
  const fs::path lock = shared_ / "etiquetas.ini.lock";
  {
    // The other user's process keeps an exclusive flock on the lock file. Leaving this block ends
    // that process, and with it the lock.
    OtherUser holder([&] {
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
      return fd >= 0 && ::flock(fd, LOCK_EX) == 0;  // held until the process goes
    });
    ASSERT_EQ(holder.Failure(), "");
    // The write must give up within the bound and leave the ini content as it was.
    ExpectWriteRefused();
    EXPECT_EQ(ReadBytes(ini_), "[general]\r\nimpresora=Laser\r\n");
  }
  // Once that process has gone, writes go on.
  TIniFile(U(ini_)).WriteString(u"general", u"impresora", u"PDF");
  EXPECT_EQ(ReadBytes(ini_), "[general]\r\nimpresora=PDF\r\n");

  fs::remove(lock);
  // A FIFO now sits in the lock's place. The write must still happen, and the alarm ends the
  // program if opening the FIFO blocks.
  Plant([&] { return ::mkfifo(lock.c_str(), 0644) == 0; });
  ::alarm(60);
  TIniFile(U(ini_)).WriteString(u"general", u"impresora", u"Laser");
  ::alarm(0);
  EXPECT_EQ(ReadBytes(ini_), "[general]\r\nimpresora=Laser\r\n");
}

// Each case would read back differently: an empty or blank section, a section or value with a line
// break, an empty key, a key holding '=', a key starting with ';' or '[', and a key with an
// embedded NUL, built with an explicit length of 3 so the NUL is kept. None of them may change the
// file.
TEST(TIniFile, RefusesNamesAndValuesThatWouldNotReadBack) {
  TempDir dir;
  const fs::path path = dir / "etiquetas.ini";
  WriteBytes(path, "[a]\r\nk=v\r\n");
  TIniFile ini(U(path));
  struct Case {
    String section;
    String key;
    String value;
  };
  const std::vector<Case> cases = {
      {u"", u"k", u"v"},         {u"  ", u"k", u"v"},
      {u"a\r\n[b]", u"k", u"v"}, {u"a", u"", u"v"},
      {u"a", u"x=y", u"v"},      {u"a", u";x", u"v"},
      {u"a", u"[x]", u"v"},      {u"a", u"k", u"v\r\nz=1"},
      {u"a", u"k", u"v\nz=1"},   {u"a", String(u"k\0z", 3), u"v"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileException) << Utf8(c.key);
  }
  EXPECT_EQ(ReadBytes(path), "[a]\r\nk=v\r\n");
}

TEST(TIniFile, TextIsAnsiUnlessTheFileSaysOtherwise) {
  TempDir dir;
  const fs::path ansi = dir / "ansi.ini";
  TIniFile ini(U(ansi));
  // In ANSI, ñ is the single byte 0xF1 and Ω has no code, so '?' is written. Reading back
  // therefore gives '?' and not Ω.
  ini.WriteString(u"EtiquetasArt", u"Pequeña", u"EtqArt_Pequeña Ω.dfm");
  EXPECT_EQ(ReadBytes(ansi),
            "[EtiquetasArt]\r\nPeque\xF1"
            "a=EtqArt_Peque\xF1"
            "a ?.dfm\r\n");
  EXPECT_EQ(ini.ReadString(u"etiquetasart", u"PEQUEÑA", u""), u"EtqArt_Pequeña ?.dfm");

  const fs::path wide = dir / "wide.ini";
  // UTF-16LE with the mark FF FE. The lines are "[a]" and "k=Ω", with Ω (U+03A9) stored as A9 03,
  // for 22 bytes in all.
  WriteBytes(wide, std::string("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\xA9\x03\r\0\n\0", 22));
  TIniFile unicode(U(wide));
  EXPECT_EQ(unicode.ReadString(u"a", u"k", u""), u"Ω");
  unicode.WriteString(u"a", u"j", u"Ω");
  // The write keeps UTF-16LE and appends "j=Ω\r\n", which is five characters of two bytes each: 22
  // + 10 = 32.
  EXPECT_EQ(ReadBytes(wide),
            std::string("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\xA9\x03\r\0\n\0j\0=\0\xA9\x03\r\0\n\0", 32));

  // A settings file of our own, UTF-8 without a mark when so told; a write
  // keeps it UTF-8, with its mark.
  const fs::path utf8 = dir / "utf8.ini";
  WriteBytes(utf8, "[a]\nk=\xCE\xA9\xC3\x81\n");
  TIniFile settings(U(utf8), TTextEncoding::Utf8);
  EXPECT_EQ(settings.ReadString(u"a", u"k", u""), u"ΩÁ");
  // The same bytes opened without TTextEncoding::Utf8 read as four ANSI characters, one per byte.
  EXPECT_EQ(TIniFile(U(utf8)).ReadString(u"a", u"k", u""), u"\u00CE\u00A9\u00C3\u0081");
  settings.WriteString(u"a", u"j", u"Ω");
  // The rewrite adds the UTF-8 mark EF BB BF and turns the LF ends into CRLF.
  EXPECT_EQ(ReadBytes(utf8), "\xEF\xBB\xBF[a]\r\nk=\xCE\xA9\xC3\x81\r\nj=\xCE\xA9\r\n");
}

TEST(TIniFile, NumbersAndFlags) {
  TempDir dir;
  const fs::path path = dir / "n.ini";
  WriteBytes(path, "");
  TIniFile ini(U(path));
  struct Case {
    const char16_t* text;
    // Integers may carry a sign, or use a $ or 0x hex prefix. Hex wraps, so $FFFFFFFF gives -1,
    // while a decimal value past the int range gives the default. Fractions, empty text, a bare
    // prefix and inner blanks all give the default.
    int value;  // -99: the default comes back
  };
  const std::vector<Case> cases = {
      {u"12", 12},
      {u"-5", -5},
      {u"+7", 7},
      {u"$1F", 31},
      {u"0x1f", 31},
      {u"$FFFFFFFF", -1},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"2147483648", -99},
      {u"99999999999", -99},
      {u"1.5", -99},
      {u"abc", -99},
      {u"", -99},
      {u"0x", -99},
      {u"$", -99},
      {u"1 2", -99},
  };
  // Every case overwrites the same key, so each read sees only that case's text.
  for (const Case& c : cases) {
    ini.WriteString(u"n", u"v", c.text);
    EXPECT_EQ(ini.ReadInteger(u"n", u"v", -99), c.value) << Utf8(c.text);
  }
  ini.WriteInteger(u"n", u"i", -42);
  EXPECT_EQ(ini.ReadString(u"n", u"i", u""), u"-42");
  ini.WriteBool(u"n", u"b", true);
  EXPECT_EQ(ini.ReadString(u"n", u"b", u""), u"1");
  EXPECT_TRUE(ini.ReadBool(u"n", u"b", false));
  ini.WriteBool(u"n", u"b", false);
  EXPECT_FALSE(ini.ReadBool(u"n", u"b", true));
  // ReadBool goes through the integer reading: any number other than zero is true, and text that
  // is no number gives the default.
  ini.WriteString(u"n", u"b", u"2");
  EXPECT_TRUE(ini.ReadBool(u"n", u"b", false));
  ini.WriteString(u"n", u"b", u"yes");  // not a number: the default
  EXPECT_FALSE(ini.ReadBool(u"n", u"b", false));
}

// Random bytes made of the characters that matter to the reader: whatever the
// file holds, reading, rewriting and reading again never fails or crashes.
TEST(TIniFile, AnyBytesReadAndRewriteWithoutFailing) {
  TempDir dir;
  const fs::path path = dir / "fuzz.ini";
  // The fixed seed makes every round repeat on each run, and a failure prints its round number.
  std::mt19937 random(20261216);
  const std::string alphabet =
      std::string("[]=;'\" \t\r\nabAB\xFF\xFE\xEF\xBB\xBF\x80") + std::string(1, '\0');
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    WriteBytes(path, bytes);
    TIniFile ini(U(path));
    TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
      TStringList values;
      ini.ReadSectionValues(sections[i], values);
      (void)ini.ValueExists(sections[i], u"a");
    }
    // Whatever the file held, a write must then read back under a different case, and the key
    // removal must take effect.
    ini.WriteString(u"a", u"b", u"c");
    EXPECT_EQ(ini.ReadString(u"A", u"B", u""), u"c") << round;
    ini.DeleteKey(u"a", u"b");
    EXPECT_FALSE(ini.ValueExists(u"a", u"b")) << round;
  }
}

}  // namespace
