#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileUtils.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

String U(const fs::path& p) { return Utf8ToUnicode(p.string()); }

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string Get(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in the folder, to catch temporary files left behind.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileUtils, NameParts) {
  const struct {
    const char16_t *name, *path, *dir, *file, *ext, *changed;
  } cases[] = {
      {u"/a/b/c.txt", u"/a/b/", u"/a/b", u"c.txt", u".txt", u"/a/b/c.bak"},
      {u"c.tar.gz", u"", u"", u"c.tar.gz", u".gz", u"c.tar.bak"},
      {u"/a.d/file", u"/a.d/", u"/a.d", u"file", u"", u"/a.d/file.bak"},
      {u"/a/", u"/a/", u"/a", u"", u"", u"/a/.bak"},
      {u"/x", u"/", u"/", u"x", u"", u"/x.bak"},
      {u"", u"", u"", u"", u"", u".bak"},
      {u"EtqArt_Año.dfm", u"", u"", u"EtqArt_Año.dfm", u".dfm", u"EtqArt_Año.bak"},
  };
  for (const auto& c : cases) {
    const std::string n = UnicodeToUtf8(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << n;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << n;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << n;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << n;
    EXPECT_EQ(ChangeFileExt(c.name, u".bak"), c.changed) << n;
  }
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a"), u"/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a/"), u"/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), u"/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a//"), u"/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/"), u"/");
}

TEST(FileUtils, FoldersAndFiles) {
  TempDir tmp;
  const fs::path deep = tmp / "uno/dós/tres";
  EXPECT_FALSE(DirectoryExists(U(deep)));
  EXPECT_TRUE(ForceDirectories(U(deep)));
  EXPECT_TRUE(ForceDirectories(U(deep)));  // already there
  EXPECT_TRUE(DirectoryExists(U(deep)));
  EXPECT_FALSE(FileExists(U(deep)));
  EXPECT_FALSE(ForceDirectories(u""));
  Put(tmp / "f", "x");
  EXPECT_TRUE(FileExists(U(tmp / "f")));
  EXPECT_FALSE(DirectoryExists(U(tmp / "f")));
  EXPECT_FALSE(ForceDirectories(U(tmp / "f/sub")));  // a file stands in the way
  EXPECT_TRUE(DeleteFile(U(tmp / "f")));
  EXPECT_FALSE(DeleteFile(U(tmp / "f")));
  EXPECT_FALSE(DeleteFile(U(deep)));  // folders are not files
  EXPECT_TRUE(DirectoryExists(U(deep)));
}

TEST(FileUtils, CopyAndRenameNeverLoseTheDestination) {
  TempDir tmp;
  Put(tmp / "a", "new");
  Put(tmp / "b", "old");
  EXPECT_FALSE(CopyFile(U(tmp / "a"), U(tmp / "b"), true));
  EXPECT_EQ(Get(tmp / "b"), "old");
  EXPECT_TRUE(CopyFile(U(tmp / "a"), U(tmp / "b"), false));
  EXPECT_EQ(Get(tmp / "b"), "new");
  EXPECT_TRUE(CopyFile(U(tmp / "a"), U(tmp / "c"), true));
  EXPECT_EQ(Get(tmp / "c"), "new");
  EXPECT_FALSE(CopyFile(U(tmp / "missing"), U(tmp / "d"), false));
  EXPECT_FALSE(FileExists(U(tmp / "d")));

  Put(tmp / "b", "keep");
  EXPECT_FALSE(RenameFile(U(tmp / "a"), U(tmp / "b")));
  EXPECT_EQ(Get(tmp / "b"), "keep");
  EXPECT_TRUE(RenameFile(U(tmp / "a"), U(tmp / "e")));
  EXPECT_FALSE(FileExists(U(tmp / "a")));
  EXPECT_EQ(Get(tmp / "e"), "new");
  EXPECT_EQ(Listing(tmp.Path()), (std::vector<std::string>{"b", "c", "e"}));
}

// The adapter's backup copy: a copy that fails leaves the previous backup.
class CopyFileFault : public ::testing::TestWithParam<SaveFault> {};

TEST_P(CopyFileFault, FailsAndKeepsTheDestination) {
  TempDir tmp;
  Put(tmp / "F.rpt", std::string(4096, 'n'));
  fs::create_directory(tmp / "copias");
  const fs::path bak = tmp / "copias" / "F.rpt.bak";
  const SaveFaultOutcome o = SaveUnder(GetParam(), bak, "old backup", [&] {
    return CopyFile(U(tmp / "F.rpt"), U(bak), false) ? std::string() : std::string("CopyFile failed");
  });
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  ExpectRefusedAndKept(o, "CopyFile failed");
}

INSTANTIATE_TEST_SUITE_P(EveryFault, CopyFileFault, ::testing::ValuesIn(kSaveFaults), SaveFaultTestName);

TEST(FileUtils, ReadFileBytesNamesTheFileItCannotOpen) {
  TempDir tmp;
  Put(tmp / "bin", std::string("a\0\xFF", 3));
  EXPECT_EQ(ReadFileBytes(U(tmp / "bin")), std::string("a\0\xFF", 3));
  const String missing = U(tmp / "nada.txt");
  try {
    ReadFileBytes(missing);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message.rfind(u"Cannot open file \"" + missing + u"\". ", 0), 0u) << e.what();
  }
  EXPECT_THROW(ReadFileBytes(U(tmp.Path())), EFOpenError);
}

TEST(FileUtils, AtomicWriteReplacesWholeAndKeepsPermissions) {
  TempDir tmp;
  const fs::path f = tmp / "etiquetas.ini";
  WriteFileAtomic(U(f), "first");
  EXPECT_EQ(Get(f), "first");
  ::chmod(f.c_str(), 0640);
  WriteFileAtomic(U(f), std::string("second\0", 7));
  EXPECT_EQ(Get(f), std::string("second\0", 7));
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  WriteFileAtomic(U(f), "");
  EXPECT_EQ(Get(f), "");
  EXPECT_EQ(Listing(tmp.Path()), (std::vector<std::string>{"etiquetas.ini"}));
}

TEST(FileUtils, FailedAtomicWriteLeavesTheOldFileAndNoLeftovers) {
  TempDir tmp;
  const fs::path f = tmp / "cat.ini";
  Put(f, "old content");

  // A write that fails half-way: the file size limit stops it after 1 KiB.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string reason;
  const bool written = TryWriteFileAtomic(U(f), std::string(64 * 1024, 'x'), &reason);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(Get(f), "old content");
  EXPECT_EQ(Listing(tmp.Path()), (std::vector<std::string>{"cat.ini"}));

  // No folder to write in, and a folder in the file's place.
  const String nowhere = U(tmp / "no/such/dir/x.ini");
  try {
    WriteFileAtomic(nowhere, "x");
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message.rfind(u"Cannot create file \"" + nowhere + u"\". ", 0), 0u) << e.what();
  }
  fs::create_directory(tmp / "sub");
  EXPECT_THROW(WriteFileAtomic(U(tmp / "sub"), "x"), EFCreateError);
  EXPECT_TRUE(fs::is_directory(tmp / "sub"));
  EXPECT_EQ(Listing(tmp.Path()), (std::vector<std::string>{"cat.ini", "sub"}));
}

TEST(FileUtils, AtomicWriteOptions) {
  TempDir tmp;
  // A fixed temporary name: a stale one is overwritten and none is left; a
  // folder or a link in its place makes the write fail and touches nothing.
  Put(tmp / "a.qrp", "old");
  Put(tmp / "a.qrp.part", "stale");
  EXPECT_EQ(ReplaceFileAtomic(U(tmp / "a.qrp"), "new", {.tempSuffix = ".part"}), 0);
  EXPECT_EQ(Get(tmp / "a.qrp"), "new");
  EXPECT_EQ(Listing(tmp.Path()), (std::vector<std::string>{"a.qrp"}));
  fs::create_directory(tmp / "a.qrp.part");
  EXPECT_NE(ReplaceFileAtomic(U(tmp / "a.qrp"), "newer", {.tempSuffix = ".part"}), 0);
  EXPECT_EQ(Get(tmp / "a.qrp"), "new");
  fs::remove(tmp / "a.qrp.part");
  Put(tmp / "victim", "keep");
  fs::create_symlink(tmp / "victim", tmp / "a.qrp.part");
  EXPECT_NE(ReplaceFileAtomic(U(tmp / "a.qrp"), "newer", {.tempSuffix = ".part"}), 0);
  EXPECT_EQ(Get(tmp / "victim"), "keep");
  EXPECT_EQ(Get(tmp / "a.qrp"), "new");

  // A file without write permission is refused only when asked, for root too.
  const fs::path ro = tmp / "ro.txt";
  Put(ro, "old");
  ::chmod(ro.c_str(), 0444);
  EXPECT_EQ(ReplaceFileAtomic(U(ro), "new", {.refuseReadOnly = true}), EACCES);
  EXPECT_EQ(Get(ro), "old");
  EXPECT_EQ(ReplaceFileAtomic(U(ro), "new", {}), 0);
  EXPECT_EQ(Get(ro), "new");
  struct stat st {};
  ASSERT_EQ(::stat(ro.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);

  // Through a link: the file it names is replaced when asked, else the link.
  Put(tmp / "real.txt", "old");
  fs::create_symlink(tmp / "real.txt", tmp / "link.txt");
  EXPECT_EQ(ReplaceFileAtomic(U(tmp / "link.txt"), "via link", {.followLinks = true}), 0);
  EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
  EXPECT_EQ(Get(tmp / "real.txt"), "via link");
  EXPECT_EQ(ReplaceFileAtomic(U(tmp / "link.txt"), "own file", {}), 0);
  EXPECT_FALSE(fs::is_symlink(tmp / "link.txt"));
  EXPECT_EQ(Get(tmp / "link.txt"), "own file");
  EXPECT_EQ(Get(tmp / "real.txt"), "via link");
}

}  // namespace
