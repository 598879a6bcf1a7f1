#pragma once
// The folders of the user and of the machine that stand in for the Windows
// shell folders, looked up here alone (docs/configuration.md). Each has an
// environment variable of its own, used when it is set and not empty;
// otherwise the XDG base-directory rules hold: an XDG_* variable counts only
// when it is an absolute path, else the default below the home folder ($HOME)
// does. A folder that cannot be had (no home folder) is empty.
//
// Paths are the system's bytes, without a trailing separator. Nothing here
// creates a folder; every call reads the environment again.

#include <string>

class ShellFolders {
 public:
  // The user's (roaming) application data: PELLUCOR_APPDATA, else
  // $XDG_DATA_HOME, else ~/.local/share.
  static std::string AppData();
  // The all-users application data: PELLUCOR_COMMON_APPDATA, else /var/lib.
  static std::string CommonAppData();
  // The user's documents: PELLUCOR_DOCUMENTS, else XDG_DOCUMENTS_DIR of the
  // user's user-dirs.dirs (in ConfigHome), else ~/Documents.
  static std::string Documents();
  // The all-users documents: PELLUCOR_COMMON_DOCUMENTS, else none.
  static std::string CommonDocuments();
  // Where the user's settings files go: $XDG_CONFIG_HOME, else ~/.config.
  static std::string ConfigHome();
};
