#pragma once
// File helpers of the class library, on Linux paths ('/' separates). Names
// are UTF-16 here and UTF-8 on disk.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "platform/rtl/UnicodeString.h"

inline constexpr char16_t PathDelim = u'/';

bool FileExists(const String& fileName);       // a file that is not a folder
bool DirectoryExists(const String& dirName);
// Creates the folder and its missing parents; false when it cannot.
bool ForceDirectories(const String& dirName);

String ExtractFilePath(const String& fileName);  // "a/b/c.txt" -> "a/b/"
String ExtractFileDir(const String& fileName);   // "a/b/c.txt" -> "a/b"
String ExtractFileName(const String& fileName);  // "a/b/c.txt" -> "c.txt"
String ExtractFileExt(const String& fileName);   // "a/b/c.txt" -> ".txt"
String ChangeFileExt(const String& fileName, const String& extension);
String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);

// Each returns false when the operation could not be made.
bool DeleteFile(const String& fileName);
// The destination gets the whole copy or stays as it was (copied beside it,
// then renamed into place). failIfExists refuses an existing destination; a
// read-only one is always refused.
bool CopyFile(const String& source, const String& dest, bool failIfExists);
// Never replaces an existing file, as on Windows.
bool RenameFile(const String& oldName, const String& newName);

// Whole file in or out, as bytes. Raise EFOpenError "Cannot open file "%s". %s"
// and EFCreateError "Cannot create file "%s". %s".
struct ReadFileOptions {
  // A larger file is refused ("File too large") before it is read.
  size_t maxBytes = std::numeric_limits<size_t>::max();
  // A symbolic link at the name is refused, not followed.
  bool refuseLinks = false;
};
// Reads regular files only: a FIFO, a device or a socket is refused at once
// ("Not a regular file"), never waited on or read without end.
std::string ReadFileBytes(const String& fileName, const ReadFileOptions& options = {});
// What some callers of the atomic replacement ask for beyond the plain form.
struct AtomicWriteOptions {
  // An existing file without any write permission is refused (EACCES), for
  // root as well, as a read-only file is on Windows.
  bool refuseReadOnly = false;
  // Through a symbolic link the file it points to is replaced, not the link.
  bool followLinks = false;
  // A symbolic link at the name is refused (ELOOP): in a folder that other
  // users write, a link could name any file of the writer's. A link put there
  // while the write runs is replaced, never written through.
  bool refuseLinks = false;
  // The temporary file is the target's name plus this suffix (".part") rather
  // than a unique name; a stale one is overwritten.
  const char* tempSuffix = nullptr;
};
// The atomic replacement with options; returns 0 or the errno of the failure.
// On failure the old file is untouched and no temporary file is left.
// Temporary files of this user's earlier saves of the same file that were cut
// short (a process killed mid-save) are removed first; a temporary file is
// locked (flock) while its save runs, so that one still being written, by any
// process, is never taken for such a leftover.
int ReplaceFileAtomic(const String& fileName, std::string_view bytes, const AtomicWriteOptions& options);

// Replaces the file atomically: the new content goes to a temporary file
// beside it, is flushed to disk, then renamed over the old one, so a failed
// or interrupted write never leaves a truncated file. An existing file keeps
// its permissions.
void WriteFileAtomic(const String& fileName, std::string_view bytes, const AtomicWriteOptions& options = {});
// The same without raising; on failure errorText (if given) gets the system's reason.
bool TryWriteFileAtomic(const String& fileName, std::string_view bytes, std::string* errorText = nullptr);

// UTF-8 form of a name for the system's calls, and back.
std::string FileNameToSystem(const String& fileName);
String FileNameFromSystem(const std::string& fileName);
