#include "platform/rtl/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace fs = std::filesystem;

namespace {

std::string SystemError(int err) { return std::strerror(err); }

size_t LastDelimiter(const String& name) {
  const size_t at = name.rfind(PathDelim);
  return at == String::npos ? 0 : at + 1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes sure a rename inside the folder survives a crash.
void SyncFolder(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  const fs::path dir = parent.empty() ? fs::path(".") : parent;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool SameFile(int fd, const std::string& name) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// The name of a temporary file of a save of `target`: its name plus ".tmp"
// and the six letters or digits that mkostemp puts for "XXXXXX".
bool IsTempNameOf(std::string_view name, std::string_view targetName) {
  constexpr std::string_view kTmp = ".tmp";
  constexpr size_t kRandom = 6;
  if (name.size() != targetName.size() + kTmp.size() + kRandom || !name.starts_with(targetName) ||
      name.substr(targetName.size(), kTmp.size()) != kTmp)
    return false;
  for (char c : name.substr(targetName.size() + kTmp.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes what earlier saves of `target` by this user left when they were cut
// short. A save holds a lock on its temporary file until it has renamed it, so
// a file whose lock can be had belongs to no save that still runs. Files of
// other users are left alone: their saves are theirs to clean up.
void RemoveLeftoversOf(const std::string& target) {
  const fs::path path(target);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  const std::string targetName = path.filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempNameOf(entry->d_name, targetName)) continue;
    const std::string name = folder + "/" + entry->d_name;
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, name))
      ::unlink(name.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// A new temporary file beside `target`, locked; -1 with errno set when none
// can be made.
int CreateLockedTemp(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    name = target + ".tmpXXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Locked while only this user can open it (mode 0600). A clean-up that
    // got to it first removes it as a leftover: then another name.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, name)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Keeps a temporary file locked until its save is over.
class TempLock {
 public:
  TempLock() = default;
  ~TempLock() { Release(); }
  TempLock(const TempLock&) = delete;
  TempLock& operator=(const TempLock&) = delete;
  void Hold(int fd) {
    Release();
    fd_ = fd;
  }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Writes bytes into a new temporary file beside target; returns its name, or
// empty with errno set. Without a suffix the name is unique and `lock` holds
// the file's lock afterwards.
std::string WriteTempBeside(const std::string& target, std::string_view bytes, mode_t mode, TempLock& lock,
                            const char* suffix = nullptr) {
  std::string tmpl;
  int fd = -1;
  if (suffix) {
    tmpl = target + suffix;
    // Never through a link, never waiting on a FIFO someone put there.
    fd = ::open(tmpl.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd);
      errno = EINVAL;
      return {};
    }
  } else {
    RemoveLeftoversOf(target);
    fd = CreateLockedTemp(target, tmpl);
  }
  if (fd < 0) return {};
  // Permissions are kept where the file system has them (not on every one).
  (void)::fchmod(fd, mode);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int err = errno;
  // The lock stays with a second descriptor of the same open file.
  if (ok && !suffix) lock.Hold(::dup(fd));
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(tmpl.c_str());
    lock.Release();
    errno = err ? err : EIO;
    return {};
  }
  return tmpl;
}

mode_t ModeFor(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Why the existing file cannot be written (EACCES, EROFS), or 0. A file
// without any write permission counts as read-only even for a user (root)
// that the system would let write it, as the read-only flag does.
int ReadOnlyError(const std::string& name, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return EACCES;
  return ::access(name.c_str(), W_OK) == 0 ? 0 : errno;
}

// rename() that never replaces an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string FileNameToSystem(const String& fileName) { return UnicodeToUtf8(fileName); }
String FileNameFromSystem(const std::string& fileName) { return Utf8ToUnicode(fileName); }

bool FileExists(const String& fileName) {
  struct stat st {};
  return !fileName.empty() && ::stat(FileNameToSystem(fileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& dirName) {
  struct stat st {};
  return !dirName.empty() && ::stat(FileNameToSystem(dirName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const String& dirName) {
  if (dirName.empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(FileNameToSystem(dirName)), ec);
  return DirectoryExists(dirName);
}

String ExtractFilePath(const String& fileName) { return fileName.substr(0, LastDelimiter(fileName)); }

String ExtractFileDir(const String& fileName) {
  const size_t at = LastDelimiter(fileName);
  if (at == 0) return {};
  return at == 1 ? fileName.substr(0, 1) : fileName.substr(0, at - 1);  // the root keeps its '/'
}

String ExtractFileName(const String& fileName) { return fileName.substr(LastDelimiter(fileName)); }

String ExtractFileExt(const String& fileName) {
  const size_t start = LastDelimiter(fileName);
  const size_t dot = fileName.rfind(u'.');
  if (dot == String::npos || dot < start) return {};
  return fileName.substr(dot);
}

String ChangeFileExt(const String& fileName, const String& extension) {
  const size_t start = LastDelimiter(fileName);
  const size_t dot = fileName.rfind(u'.');
  const String stem = dot == String::npos || dot < start ? fileName : fileName.substr(0, dot);
  return stem + extension;
}

String IncludeTrailingPathDelimiter(const String& path) {
  if (!path.empty() && path.back() == PathDelim) return path;
  return path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path) {
  String p = path;
  while (p.size() > 1 && p.back() == PathDelim) p.pop_back();
  return p;
}

bool DeleteFile(const String& fileName) {
  if (!FileExists(fileName)) return false;
  return ::unlink(FileNameToSystem(fileName).c_str()) == 0;
}

bool CopyFile(const String& source, const String& dest, bool failIfExists) {
  const std::string src = FileNameToSystem(source), dst = FileNameToSystem(dest);
  if (!FileExists(source) || DirectoryExists(dest)) return false;
  if (failIfExists && FileExists(dest)) return false;
  // A read-only destination stays, as on Windows.
  struct stat destSt {};
  if (::stat(dst.c_str(), &destSt) == 0 && ReadOnlyError(dst, destSt) != 0) return false;
  std::string bytes;
  try {
    bytes = ReadFileBytes(source);
  } catch (const Exception&) {
    return false;
  }
  struct stat st {};
  ::stat(src.c_str(), &st);
  TempLock lock;
  const std::string tmp = WriteTempBeside(dst, bytes, st.st_mode & 07777, lock);
  if (tmp.empty()) return false;
  const bool ok = failIfExists ? RenameNoReplace(tmp, dst) : ::rename(tmp.c_str(), dst.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(dst);
  return true;
}

bool RenameFile(const String& oldName, const String& newName) {
  if (oldName.empty() || newName.empty()) return false;
  return RenameNoReplace(FileNameToSystem(oldName), FileNameToSystem(newName));
}

std::string ReadFileBytes(const String& fileName, const ReadFileOptions& options) {
  const std::string name = FileNameToSystem(fileName);
  auto fail = [&](const String& reason) {
    return EFOpenError(u"Cannot open file \"" + fileName + u"\". " + reason);
  };
  auto failWith = [&](int err) { return fail(Utf8ToUnicode(SystemError(err))); };
  // Looked at before it is opened: opening a device or a FIFO can block or
  // do something of its own.
  struct stat st {};
  if ((options.refuseLinks ? ::lstat(name.c_str(), &st) : ::stat(name.c_str(), &st)) != 0)
    throw failWith(errno);
  if (S_ISLNK(st.st_mode)) throw failWith(ELOOP);
  if (S_ISDIR(st.st_mode)) throw failWith(EISDIR);
  if (!S_ISREG(st.st_mode)) throw fail(u"Not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > options.maxBytes) throw failWith(EFBIG);
  const int fd = ::open(
      name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (options.refuseLinks ? O_NOFOLLOW : 0));
  if (fd < 0) throw failWith(errno);
  // Something else may have been put at the name meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw fail(u"Not a regular file");
  }
  std::string bytes;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw failWith(err);
    }
    if (n == 0) break;
    // A file that grows while it is read stops at the bound too.
    if (static_cast<size_t>(n) > options.maxBytes - bytes.size()) {
      ::close(fd);
      throw failWith(EFBIG);
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

int ReplaceFileAtomic(const String& fileName, std::string_view bytes, const AtomicWriteOptions& options) {
  std::string name = FileNameToSystem(fileName);
  if (name.empty()) return ENOENT;
  std::error_code ec;
  if (options.followLinks && fs::is_symlink(name, ec)) {
    const fs::path resolved = fs::canonical(name, ec);
    if (!ec) name = resolved.string();
  }
  struct stat st {};
  if (options.refuseLinks && ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return ELOOP;
  if (::stat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (options.refuseReadOnly) {
      if (const int err = ReadOnlyError(name, st)) return err;
    }
  }
  TempLock lock;
  const std::string tmp = WriteTempBeside(name, bytes, ModeFor(name), lock, options.tempSuffix);
  if (tmp.empty()) return errno ? errno : EIO;
  if (::rename(tmp.c_str(), name.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return err;
  }
  SyncFolder(name);
  return 0;
}

bool TryWriteFileAtomic(const String& fileName, std::string_view bytes, std::string* errorText) {
  const int err = ReplaceFileAtomic(fileName, bytes, {});
  if (err && errorText) *errorText = SystemError(err);
  return err == 0;
}

void WriteFileAtomic(const String& fileName, std::string_view bytes, const AtomicWriteOptions& options) {
  if (const int err = ReplaceFileAtomic(fileName, bytes, options))
    throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + Utf8ToUnicode(SystemError(err)));
}
