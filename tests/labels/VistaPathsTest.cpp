#include "labels/VistaPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "labels/TIniEtiquetas.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The shell folders are looked up once per process, so the sandbox is in place
// before any test runs; nothing here reaches the real home.
TempDir root;
struct Sandbox {
  Sandbox() {
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("PELLUCOR_APPDATA", (root / "user" / "data").c_str(), 1);
    setenv("PELLUCOR_COMMON_APPDATA", ((root / "machine" / "lib").string() + "/").c_str(), 1);
    setenv("PELLUCOR_DOCUMENTS", (root / "home" / "Documentos").c_str(), 1);
    unsetenv("PELLUCOR_COMMON_DOCUMENTS");
  }
} sandbox;

const fs::path userData = root / "user" / "data";
const fs::path machine = root / "machine" / "lib";

std::string S(const AnsiString& a) {
  return a.ToUtf8();
}

int EntriesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// Runs first: nothing has set a sub-folder yet.
TEST(TVistaPaths, WithoutASubFolderTheLabelsFolderIsTheAllUsersFolderAndNothingIsCreated) {
  TVistaPaths* paths = TVistaPaths::Instance();
  EXPECT_EQ(paths, TVistaPaths::Instance());
  // The folders are created with their parents, and given without a trailing separator.
  EXPECT_EQ(S(paths->GetAppData()), userData.string());
  EXPECT_EQ(S(paths->GetCommonAppData()), machine.string());
  EXPECT_EQ(S(paths->GetPersonal()), (root / "home" / "Documentos").string());
  EXPECT_EQ(paths->GetCommonDocuments(), AnsiString());  // none on this system
  EXPECT_TRUE(fs::is_directory(userData));
  EXPECT_TRUE(fs::is_directory(machine));
  EXPECT_TRUE(fs::is_directory(root / "home" / "Documentos"));
  EXPECT_EQ(paths->GetSubFolder(), AnsiString());
  EXPECT_EQ(S(paths->LabelsFolder()), machine.string());
  EXPECT_EQ(EntriesIn(machine), 0);
  EXPECT_EQ(EntriesIn(userData), 0);
}

TEST(TVistaPaths, SubFolderWithBackslashesIsCreatedBelowBothApplicationDataFolders) {
  TVistaPaths* paths = TVistaPaths::Instance();
  paths->SetSubFolder("\\Torvane\\Etiquetas");
  EXPECT_EQ(paths->GetSubFolder(), AnsiString("\\Torvane\\Etiquetas"));  // kept as the host gave it
  EXPECT_TRUE(fs::is_directory(userData / "Torvane" / "Etiquetas"));
  EXPECT_TRUE(fs::is_directory(machine / "Torvane" / "Etiquetas"));
  EXPECT_EQ(S(paths->LabelsFolder()), (machine / "Torvane" / "Etiquetas").string());
  EXPECT_EQ(S(paths->LabelsFilePath("etiquetas.ini")),
            (machine / "Torvane" / "Etiquetas" / "etiquetas.ini").string());

  // The catalogue built on that path lands in the labels folder.
  TIniEtiquetas catalogue(paths->LabelsFilePath("etiquetas.ini"));
  catalogue.SetPrinter("PDF");
  EXPECT_TRUE(fs::is_regular_file(machine / "Torvane" / "Etiquetas" / "etiquetas.ini"));
}

// The host gives its sub-folder in the ANSI code page; the folders on disk
// and the paths built on them hold the same characters in the file system's
// encoding, not the ANSI bytes.
TEST(TVistaPaths, AccentedSubFolderBecomesTheSameFolderOnDisk) {
  struct Case {
    const char* ansi;  // Windows-1252 bytes, as the host passes them
    const char* name;  // the folder's name, UTF-8
  };
  const Case cases[] = {
      {"Compa\xF1\xED" "a", "Compañía"},
      {"A\xF1o \x80 \xC7\xE0", "Año € Çà"},
  };
  TVistaPaths* paths = TVistaPaths::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paths->SetSubFolder(AnsiString::FromBytes(std::string("\\") + c.ansi + "\\Etiquetas"));
    const fs::path labels = machine / c.name / "Etiquetas";
    EXPECT_TRUE(fs::is_directory(labels));
    EXPECT_TRUE(fs::is_directory(userData / c.name / "Etiquetas"));
    EXPECT_EQ(S(paths->LabelsFolder()), labels.string());
    TIniEtiquetas catalogue(paths->LabelsFilePath("etiquetas.ini"));
    catalogue.SetPrinter("PDF");
    EXPECT_TRUE(fs::is_regular_file(labels / "etiquetas.ini"));
  }
  // No folder under a name of raw or twice-converted bytes.
  int accented = 0;
  for (const auto& e : fs::directory_iterator(machine)) {
    const std::string name = e.path().filename().string();
    if (name != "Compañía" && name != "Año € Çà") {
      for (unsigned char ch : name) EXPECT_LT(ch, 0x80) << name;
    } else {
      ++accented;
    }
  }
  EXPECT_EQ(accented, 2);
}

TEST(TVistaPaths, EnsureCreatesOnlyWhatIsMissing) {
  TVistaPaths* paths = TVistaPaths::Instance();
  paths->SetSubFolder("/Ensure/Etiquetas");
  const fs::path common = machine / "Ensure" / "Etiquetas";
  std::ofstream(common / "keep.txt") << "x";
  EXPECT_FALSE(paths->EnsureCommonAppDataFolder());  // already there: false, nothing changes
  EXPECT_FALSE(paths->EnsureAppDataFolder());
  EXPECT_TRUE(fs::exists(common / "keep.txt"));

  fs::remove_all(machine / "Ensure");
  fs::remove_all(userData / "Ensure");
  EXPECT_TRUE(paths->EnsureCommonAppDataFolder());
  EXPECT_TRUE(paths->EnsureAppDataFolder());
  EXPECT_TRUE(fs::is_directory(common));
  EXPECT_TRUE(fs::is_directory(userData / "Ensure" / "Etiquetas"));

  // A link to a folder counts as the folder.
  fs::create_directory(root / "elsewhere");
  fs::create_directory_symlink(root / "elsewhere", machine / "Linked");
  paths->SetSubFolder("\\Linked");
  EXPECT_FALSE(paths->EnsureCommonAppDataFolder());
}

TEST(TVistaPaths, SubFolderWithoutLeadingSeparatorIsGluedToTheFolderName) {
  TVistaPaths* paths = TVistaPaths::Instance();
  paths->SetSubFolder("Pegado\\Etiquetas");
  EXPECT_TRUE(fs::is_directory(root / "machine" / "libPegado" / "Etiquetas"));
  EXPECT_TRUE(fs::is_directory(root / "user" / "dataPegado" / "Etiquetas"));
  EXPECT_EQ(S(paths->LabelsFolder()), (root / "machine" / "libPegado" / "Etiquetas").string());
}

TEST(TVistaPaths, AFolderThatCannotBeCreatedIsPassedOver) {
  TVistaPaths* paths = TVistaPaths::Instance();
  std::ofstream(machine / "blocked") << "a file in the way";
  EXPECT_NO_THROW(paths->SetSubFolder("\\blocked\\Etiquetas"));
  EXPECT_FALSE(paths->EnsureCommonAppDataFolder());
  EXPECT_TRUE(fs::is_regular_file(machine / "blocked"));
  // The user's side is not in the way and was created.
  EXPECT_TRUE(fs::is_directory(userData / "blocked" / "Etiquetas"));
}

}  // namespace
