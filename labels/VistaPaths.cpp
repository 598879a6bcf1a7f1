#include "labels/VistaPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string Home() {
  return Env("HOME");
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder (empty without a home).
std::string XdgFolder(const char* variable, const char* belowHome) {
  const std::string v = Env(variable);
  if (!v.empty() && v.front() == '/') return v;
  const std::string home = Home();
  return home.empty() ? std::string() : home + "/" + belowHome;
}

// The documents folder named in the user's user-dirs.dirs
// (XDG_DOCUMENTS_DIR="$HOME/Documentos"), else ~/Documents.
std::string XdgDocuments() {
  const std::string home = Home();
  const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
  if (!config.empty()) {
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
      if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
        continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.compare(0, 5, "$HOME") == 0) {
        if (home.empty()) break;
        value = home + value.substr(5);
      }
      if (!value.empty() && value.front() == '/') return value;
    }
  }
  return home.empty() ? std::string() : home + "/Documents";
}

// As the shell gives a folder: created when missing, no trailing separator,
// empty when it cannot be had.
AnsiString ShellFolder(const char* overrideVariable, const std::string& fallback) {
  std::string path = Env(overrideVariable);
  if (path.empty()) path = fallback;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return {};
  std::error_code ec;
  fs::create_directories(path, ec);
  if (!fs::is_directory(path, ec)) return {};
  return AnsiString(std::string_view(path));
}

}  // namespace

TVistaPaths::TVistaPaths()
    : FAppData(ShellFolder("PELLUCOR_APPDATA", XdgFolder("XDG_DATA_HOME", ".local/share"))),
      FCommonAppData(ShellFolder("PELLUCOR_COMMON_APPDATA", "/var/lib")),
      FPersonal(ShellFolder("PELLUCOR_DOCUMENTS", XdgDocuments())),
      FCommonDocuments(ShellFolder("PELLUCOR_COMMON_DOCUMENTS", std::string())) {}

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
