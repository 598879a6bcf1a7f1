#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileUtils.h"
#include "tests/support/OtherUser.h"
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

// What is no file to read is refused at once: never a wait on a FIFO that
// nobody writes, never a read without end from a device.
TEST(FileUtils, ReadFileBytesReadsRegularFilesWithinTheirBoundOnly) {
  TempDir tmp;
  ASSERT_EQ(::mkfifo((tmp / "tubo").c_str(), 0644), 0);
  Put(tmp / "grande", "");
  fs::resize_file(tmp / "grande", 1ull << 30);  // sparse: a large file that costs no disk
  Put(tmp / "justo", std::string(64, 'x'));
  fs::create_symlink(tmp / "justo", tmp / "enlace");
  const struct {
    const char* what;
    fs::path file;
    ReadFileOptions options;
    const char16_t* reason;
  } cases[] = {
      {"a FIFO", tmp / "tubo", {}, u"Not a regular file"},
      {"a device without end", "/dev/zero", {}, u"Not a regular file"},
      {"a file beyond the bound", tmp / "grande", {.maxBytes = 8u << 20}, u"File too large"},
      {"one byte beyond the bound", tmp / "justo", {.maxBytes = 63}, u"File too large"},
      {"a link where none is wanted",
       tmp / "enlace",
       {.refuseLinks = true},
       u"Too many levels of symbolic links"},
      {"a folder", tmp.Path(), {}, u"Is a directory"},
  };
  // A read that blocks ends the test program instead of holding CI.
  ::alarm(60);
  for (const auto& c : cases) {
    try {
      ReadFileBytes(U(c.file), c.options);
      ADD_FAILURE() << c.what << " was read";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message, u"Cannot open file \"" + U(c.file) + u"\". " + c.reason) << c.what;
    }
  }
  ::alarm(0);
  EXPECT_EQ(ReadFileBytes(U(tmp / "justo"), {.maxBytes = 64}), std::string(64, 'x'));
  EXPECT_EQ(ReadFileBytes(U(tmp / "enlace")), std::string(64, 'x')) << "links are followed unless refused";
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

  // Refused, for a link to a file and for one to nothing: both stay as they were.
  fs::create_symlink(tmp / "real.txt", tmp / "other.txt");
  fs::create_symlink(tmp / "nowhere.txt", tmp / "dangling.txt");
  for (const char* name : {"other.txt", "dangling.txt"}) {
    EXPECT_EQ(ReplaceFileAtomic(U(tmp / name), "refused", {.refuseLinks = true}), ELOOP) << name;
    EXPECT_TRUE(fs::is_symlink(tmp / name)) << name;
  }
  EXPECT_EQ(Get(tmp / "real.txt"), "via link");
  EXPECT_FALSE(fs::exists(tmp / "nowhere.txt"));
}

// A save cut short by the end of its process leaves its temporary file; the
// next save of that file by the same user removes it, but never one that a
// save still running holds, one of another file or one of another user.
TEST(FileUtils, ASaveRemovesWhatEarlierSavesOfItsFileLeftWhenCutShort) {
  TempDir tmp;
  const fs::path f = tmp / "etiquetas.ini";
  Put(f, "old content");
  // The interrupted save: its process ends by the signal of the file-size
  // limit in the middle of writing, as under kill -9.
  const pid_t pid = ::fork();
  if (pid == 0) {
    struct rlimit noCore {};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    TryWriteFileAtomic(U(f), std::string(64 * 1024, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not cut short";
  std::vector<std::string> names = Listing(tmp.Path());
  ASSERT_EQ(names.size(), 2u);
  const std::string interrupted = names[1];
  EXPECT_EQ(interrupted.rfind("etiquetas.ini.tmp", 0), 0u) << interrupted;
  EXPECT_EQ(Get(f), "old content");

  // Beside it: a save of this user still running (it holds its file's
  // lock), a leftover of another user, and leftovers of other files.
  Put(tmp / "etiquetas.ini.tmpVIVO01", "running");
  const int running = ::open((tmp / "etiquetas.ini.tmpVIVO01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  std::vector<std::string> kept = {"etiquetas.ini", "etiquetas.ini.tmpVIVO01", "etiquetas.ini.tmp12345",
                                   "etiquetas.ini.tmp1234567", "otro.ini.tmpABCDEF"};
  for (size_t i = 2; i < kept.size(); ++i) Put(tmp / kept[i], "not a leftover of this file");
  if (OtherUser::Unavailable().empty()) {
    Put(tmp / "etiquetas.ini.tmpAJENO1", "someone else's");
    ASSERT_EQ(::chown((tmp / "etiquetas.ini.tmpAJENO1").c_str(), OtherUser::Uid(), OtherUser::Gid()), 0);
    kept.push_back("etiquetas.ini.tmpAJENO1");
  }
  std::sort(kept.begin(), kept.end());

  WriteFileAtomic(U(f), "new content");
  EXPECT_EQ(Get(f), "new content");
  EXPECT_EQ(Listing(tmp.Path()), kept);
  EXPECT_EQ(Get(tmp / "etiquetas.ini.tmpVIVO01"), "running");
  ::close(running);
  // Once that save is over (here: its lock gone), what it left goes too.
  WriteFileAtomic(U(f), "newer content");
  EXPECT_FALSE(fs::exists(tmp / "etiquetas.ini.tmpVIVO01"));
  EXPECT_EQ(Get(f), "newer content");
}

}  // namespace
