#include "platform/rtl/ShellFolders.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The variable when it is set and not empty, else what `fallback` gives.
std::string Overridden(const char* variable, std::string (*fallback)()) {
  const std::string v = Env(variable);
  return WithoutTrailingSeparators(v.empty() ? fallback() : v);
}

std::string BelowHome(const char* path) {
  const std::string home = Env("HOME");
  return home.empty() ? std::string() : home + "/" + path;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder.
std::string XdgBase(const char* variable, const char* belowHome) {
  const std::string v = Env(variable);
  return v.empty() || v.front() != '/' ? BelowHome(belowHome) : v;
}

// The documents folder that the user's user-dirs.dirs names
// (XDG_DOCUMENTS_DIR="$HOME/Documentos", or an absolute path), else ~/Documents.
std::string XdgDocuments() {
  const std::string home = Env("HOME");
  const std::string config = ShellFolders::ConfigHome();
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
  return BelowHome("Documents");
}

}  // namespace

std::string ShellFolders::AppData() {
  return Overridden("PELLUCOR_APPDATA", [] { return XdgBase("XDG_DATA_HOME", ".local/share"); });
}

std::string ShellFolders::CommonAppData() {
  return Overridden("PELLUCOR_COMMON_APPDATA", [] { return std::string("/var/lib"); });
}

std::string ShellFolders::Documents() {
  return Overridden("PELLUCOR_DOCUMENTS", XdgDocuments);
}

std::string ShellFolders::CommonDocuments() {
  return Overridden("PELLUCOR_COMMON_DOCUMENTS", [] { return std::string(); });
}

std::string ShellFolders::ConfigHome() {
  return WithoutTrailingSeparators(XdgBase("XDG_CONFIG_HOME", ".config"));
}
