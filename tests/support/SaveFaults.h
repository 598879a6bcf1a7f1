#pragma once
// The ways a save of an existing file fails, made real for a test: a full file
// system, a read-only file system, a read-only file (mode 0444), a folder in
// the file's place and a file-size limit. The two file-system faults need a
// small file system of the test's own: a tmpfs mounted in a child process that
// has mount and user namespaces of its own, so no privileges are needed where
// the system allows unprivileged user namespaces (and root needs none). Where
// neither is possible the outcome says why, and the test skips.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

enum class SaveFault { FullFileSystem, ReadOnlyFileSystem, ReadOnlyFile, FolderInPlace, FileSizeLimit };

inline constexpr SaveFault kSaveFaults[] = {SaveFault::FullFileSystem, SaveFault::ReadOnlyFileSystem,
                                            SaveFault::ReadOnlyFile, SaveFault::FolderInPlace,
                                            SaveFault::FileSizeLimit};

void PrintTo(SaveFault fault, std::ostream* os);
// "FullFileSystem" and so on:
// INSTANTIATE_TEST_SUITE_P(EveryFault, X, ::testing::ValuesIn(kSaveFaults), SaveFaultTestName).
std::string SaveFaultTestName(const ::testing::TestParamInfo<SaveFault>& info);

struct SaveFaultOutcome {
  std::string skipped;  // why the fault could not be made here; empty when it was
  std::string error;    // what the save gave back; empty when it reported success
  bool kept = false;    // the old file (or folder) is there as it was, byte for byte, mode included
  std::vector<std::string> leftovers;  // names that the save left beside the file
};

// Puts `oldBytes` into `file` (whose folder must exist; with FolderInPlace,
// `file` becomes a folder holding one file), makes the fault real, calls
// `save` and reports. `save` writes `file` the way its path does and returns
// what it gave back: empty for success, else the error (see RaisedBy).
// The file system faults run everything in a child process, on a tmpfs
// mounted over the folder there only.
SaveFaultOutcome SaveUnder(SaveFault fault, const std::filesystem::path& file, const std::string& oldBytes,
                           const std::function<std::string()>& save);

// What every save path owes under every fault: refused with an error that
// begins with `errorStart`, the old file as it was, nothing left beside it.
void ExpectRefusedAndKept(const SaveFaultOutcome& outcome, const std::string& errorStart);

// What `action` raised, as "EFCreateError: Cannot create file ..."; empty
// when it raised nothing.
std::string RaisedBy(const std::function<void()>& action);
