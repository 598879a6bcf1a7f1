#pragma once
// The host's side of libPellucor.so for the export tests: where the library
// is, and the library's shell folders in a temporary folder (set before the
// library first looks them up).

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

// libPellucor.so of the build.
std::string PellucorLibraryPath();

struct PellucorFolders {
  PellucorFolders();
  std::filesystem::path Machine() const { return root / "machine"; }
  std::filesystem::path User() const { return root / "user"; }
  std::filesystem::path Pdf() const { return root / "pdf"; }
  TempDir root;
};
