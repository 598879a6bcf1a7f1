#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "labels/VistaPaths.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// No overrides of our own: the XDG folders of a sandboxed home stand for the
// user's folders, and the all-users folder cannot be had.
TempDir root;
struct Sandbox {
  Sandbox() {
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("PELLUCOR_APPDATA");
    unsetenv("PELLUCOR_DOCUMENTS");
    unsetenv("PELLUCOR_COMMON_DOCUMENTS");
    setenv("XDG_DATA_HOME", (root / "xdg" / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "xdg" / "config").c_str(), 1);
    fs::create_directories(root / "xdg" / "config");
    std::ofstream(root / "xdg" / "config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
        << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
    // A file stands where the all-users folder would have to be created.
    std::ofstream(root / "file") << "x";
    setenv("PELLUCOR_COMMON_APPDATA", (root / "file" / "common").c_str(), 1);
  }
} sandbox;

std::string S(const AnsiString& a) {
  return a.ToUtf8();
}

TEST(TVistaPaths, XdgFoldersStandForTheUsersFoldersAndAMissingFolderIsEmpty) {
  TVistaPaths* paths = TVistaPaths::Instance();
  EXPECT_EQ(S(paths->GetAppData()), (root / "xdg" / "data").string());
  EXPECT_EQ(S(paths->GetPersonal()), (root / "home" / "Documentos").string());
  EXPECT_TRUE(fs::is_directory(root / "home" / "Documentos"));
  EXPECT_EQ(paths->GetCommonAppData(), AnsiString());
  EXPECT_EQ(paths->GetCommonDocuments(), AnsiString());
}

TEST(TVistaPaths, WithoutTheAllUsersFolderNothingIsCreatedFromTheSubFolderAlone) {
  TVistaPaths* paths = TVistaPaths::Instance();
  const std::string sub = "/pellucor-test-" + std::to_string(::getpid());
  paths->SetSubFolder(AnsiString(std::string_view(sub + "\\Etiquetas")));
  EXPECT_FALSE(paths->EnsureCommonAppDataFolder());
  EXPECT_FALSE(fs::exists(sub));
  // The labels folder reduces to the sub-folder text, as the platform would take it.
  EXPECT_EQ(S(paths->LabelsFolder()), sub + "/Etiquetas");
  EXPECT_TRUE(fs::is_directory(root / "xdg" / ("data" + sub) / "Etiquetas"));
}

}  // namespace
