/*
 * Locates the build's libPellucor.so and points the library's folder environment variables at
 * subfolders of one temporary folder, creating only the machine and user folders.
 */
#include "tests/exports/support/PellucorHost.h"

#include <cstdlib>

namespace fs = std::filesystem;

std::string PellucorLibraryPath() {
  const char* dir = std::getenv("PROJECT_BINARY_DIR");
  // Without PROJECT_BINARY_DIR the path is relative: "./libPellucor.so".
  return std::string(dir ? dir : ".") + "/libPellucor.so";
}

PellucorFolders::PellucorFolders() {
  // The overwrite flag 1 replaces any value inherited from the test's environment.
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("PELLUCOR_APPDATA", User().c_str(), 1);
  setenv("PELLUCOR_COMMON_APPDATA", Machine().c_str(), 1);
  setenv("PELLUCOR_DOCUMENTS", (root / "docs").c_str(), 1);
  setenv("PELLUCOR_PDF_DIR", Pdf().c_str(), 1);
  unsetenv("PELLUCOR_COMMON_DOCUMENTS");
  fs::create_directories(Machine());
  fs::create_directories(User());
}
