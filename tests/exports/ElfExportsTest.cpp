/*
 * Checks the elfexports tool on a copy of the built library that each test makes afresh in its own
 * temporary folder. The tool runs through fork and execv, and the copy's bytes are compared before
 * and after each run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kName = "@Capitalize$qqr27System@%AnsiStringT$us$i0$%";
// The same length as kName, which the tool needs to rename in place.
const std::string kStandIn = "_Capitalize$qqr27System_%AnsiStringTabmdckxz";

std::string BinaryDir() {
  const char* dir = std::getenv("PROJECT_BINARY_DIR");
  return dir ? dir : ".";
}

// Runs the renaming tool without a shell (the names hold '$'); its exit status.
int RunTool(const std::vector<std::string>& args) {
  const std::string tool = BinaryDir() + "/tools/elfexports/elfexports";
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The child runs the tool. Exit status 127 signals that execv itself failed.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A tool ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A missing file reads as empty text.
  std::string bytes(fs::exists(p) ? fs::file_size(p) : 0, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

size_t Count(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  // Searching again from one past the last match also counts matches that overlap.
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

class ElfExports : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_ = tmp_ / "libcopy.so";
    fs::copy_file(BinaryDir() + "/libPellucor.so", lib_);
  }
  TempDir tmp_;
  fs::path lib_;
};

// The finished library has the real name only; the tool renames both ways
// (the two names have equal hashes) and a second run changes nothing.
TEST_F(ElfExports, RenamesBothWaysAndAgainHarmlessly) {
  const std::string original = Read(lib_);
  EXPECT_EQ(Count(original, kStandIn), 0u);
  EXPECT_GE(Count(original, kName), 1u);
  ASSERT_EQ(RunTool({lib_.string(), kName, kStandIn}), 0);
  const std::string renamed = Read(lib_);
  EXPECT_EQ(Count(renamed, kName), 0u);
  // Renaming keeps the file the same size, and the reverse run brings back the exact bytes.
  EXPECT_EQ(renamed.size(), original.size());
  ASSERT_EQ(RunTool({lib_.string(), kStandIn, kName}), 0);
  EXPECT_EQ(Read(lib_), original);
  // A third run finds no kStandIn left, yet still succeeds and changes nothing.
  ASSERT_EQ(RunTool({lib_.string(), kStandIn, kName}), 0);
  EXPECT_EQ(Read(lib_), original);
}

TEST_F(ElfExports, RefusesRenamesThatWouldBreakTheLibrary) {
  const std::string original = Read(lib_);
  std::string otherHash = kStandIn;
  // Changing only the last character keeps the length equal to kName's.
  otherHash.back() = 'y';
  const std::vector<std::vector<std::string>> bad = {
      {lib_.string(), kName, kStandIn + "x"},     // other length
      {lib_.string(), kName, otherHash},          // other hash: dlsym could no longer find it
      {lib_.string(), "NoSuchExport", "NoSuchExpor2"},
      {lib_.string(), kName},                     // a name without its pair
      {(tmp_ / "missing.so").string(), kName, kStandIn},
  };
  for (const auto& args : bad) {
    EXPECT_NE(RunTool(args), 0) << args[1];
    // Every refused case must leave the copy byte for byte as it was.
    EXPECT_EQ(Read(lib_), original) << args[1];
  }
  std::ofstream(tmp_ / "text.so") << "not an ELF file at all, just text";
  EXPECT_NE(RunTool({(tmp_ / "text.so").string(), kName, kStandIn}), 0);
  // Only the four magic bytes, too short to hold an ELF header.
  std::ofstream(tmp_ / "short.so") << "\x7F" "ELF";
  EXPECT_NE(RunTool({(tmp_ / "short.so").string(), kName, kStandIn}), 0);
}

}  // namespace
