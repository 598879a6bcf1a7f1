#include "labels/VistaPaths.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/rtl/ShellFolders.h"

namespace fs = std::filesystem;

namespace {

// As the shell gives a folder: created when missing, empty when it cannot be had.
AnsiString ShellFolder(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::create_directories(path, ec);
  if (!fs::is_directory(path, ec)) return {};
  return AnsiString(std::string_view(path));
}

}  // namespace

TVistaPaths::TVistaPaths()
    : FAppData(ShellFolder(ShellFolders::AppData())),
      FCommonAppData(ShellFolder(ShellFolders::CommonAppData())),
      FPersonal(ShellFolder(ShellFolders::Documents())),
      FCommonDocuments(ShellFolder(ShellFolders::CommonDocuments())) {}

TVistaPaths* TVistaPaths::Instance() {
  // Never freed: the host may call in until the process ends.
  static TVistaPaths* const instance = new TVistaPaths();
  return instance;
}

void TVistaPaths::SetSubFolder(const AnsiString& subFolder) {
  FSubFolder = subFolder;
  EnsureAppDataFolder();
  EnsureCommonAppDataFolder();
}

bool TVistaPaths::EnsureAppDataFolder() {
  return EnsureFolder(FAppData, FSubFolder);
}

bool TVistaPaths::EnsureCommonAppDataFolder() {
  return EnsureFolder(FCommonAppData, FSubFolder);
}

AnsiString TVistaPaths::JoinSubFolder(const AnsiString& folder, const AnsiString& subFolder) {
  std::string sub = subFolder.Bytes();
  for (char& c : sub)
    if (c == '\\') c = '/';
  return folder + AnsiString::FromBytes(sub);
}

AnsiString TVistaPaths::LabelsFolder() const {
  return JoinSubFolder(FCommonAppData, FSubFolder);
}

AnsiString TVistaPaths::LabelsFilePath(const AnsiString& fileName) const {
  return LabelsFolder() + AnsiString("/") + fileName;
}

bool TVistaPaths::EnsureFolder(const AnsiString& base, const AnsiString& subFolder) {
  // Without its shell folder the sub-folder text alone would name a folder
  // below the root of the file system; nothing is created there.
  if (base.IsEmpty()) return false;
  const fs::path path(JoinSubFolder(base, subFolder).ToUtf8());
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  fs::create_directories(path, ec);
  return !ec && fs::is_directory(path, ec);
}
