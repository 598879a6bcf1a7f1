/*
 * Makes a save meet one of five faults and reports what it left behind. SaveUnder runs the two
 * file-system faults in a forked child, because they need a mount namespace and a tmpfs over the
 * folder that must not touch the test process; the other faults run in place. Run writes the old
 * file, sets up the fault, calls save, then checks whether the old file survived and lists new
 * names in the folder. The child sends its outcome through a pipe as NUL-separated fields.
 * ExpectRefusedAndKept judges an outcome, and RaisedBy names an exception.
 */
#include "tests/support/SaveFaults.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <set>

#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// Small enough to fill in no time, large enough for any old file of a test.
constexpr const char* kTmpfsSize = "size=256k";
// A write of more than this many bytes fails half-way under the limit.
constexpr rlim_t kFileSizeLimit = 16;

// A folder that cannot be read gives an empty set.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

// lstat does not follow a link; a missing file gives 0, which never equals 0444 or 0644.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Succeeds only when the whole text goes out in one write.
bool WriteProcFile(const char* name, const std::string& text) {
  const int fd = ::open(name, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Gives this process mounts of its own: in a user namespace of its own where
// the system allows one, else (root) in a mount namespace. Empty or the reason.
std::string OwnMounts() {
  // The ids are read before unshare, because inside a new user namespace they read as unmapped
  // until the map is written.
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  // An unprivileged process must deny setgroups before the kernel accepts its gid_map.
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
    // The same user inside, so that the files are the test's own.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
      return std::string("cannot map the user into its namespace: ") + std::strerror(errno);
  } else {
    // errno is saved because the second unshare overwrites it.
    const int userErr = errno;
    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("no user namespace (") + std::strerror(userErr) + ") and no mount namespace (" +
             std::strerror(errno) + ") for a file system of the test's own";
  }
  // Nothing mounted here may reach the rest of the system.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  // An empty string means the mounts are now the process's own.
  return {};
}

// Fills the file system that holds `folder` to the last byte.
void Fill(const fs::path& folder) {
  // The filler file lives in the folder, so it takes space on the tmpfs mounted there.
  const int fd = ::open((folder / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Single-byte writes use up the space that a whole 4096-byte block no longer fits in.
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// Prepares the file, makes the fault, saves and looks at what is left. Runs
// in this process, or in the child for the file system faults.
SaveFaultOutcome Run(SaveFault fault, const fs::path& file, const std::string& oldBytes,
                     const std::function<std::string()>& save) {
  SaveFaultOutcome out;
  const fs::path folder = file.parent_path();
  // For file-system faults, any failed step sets skipped and returns before the file is written.
  if (fault == SaveFault::FullFileSystem || fault == SaveFault::ReadOnlyFileSystem) {
    out.skipped = OwnMounts();
    if (out.skipped.empty() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, kTmpfsSize) != 0)
      out.skipped = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    if (!out.skipped.empty()) return out;
  }
  // FolderInPlace puts a folder where the file goes, holding "dentro" with the old bytes.
  if (fault == SaveFault::FolderInPlace) {
    fs::create_directory(file);
    WriteBytes(file / "dentro", oldBytes);
  } else {
    WriteBytes(file, oldBytes);
  }
  // The folder case keeps its own mode; the check below compares only the file cases with this
  // mode.
  const mode_t mode = fault == SaveFault::ReadOnlyFile ? 0444 : 0644;
  if (fault != SaveFault::FolderInPlace) ::chmod(file.c_str(), mode);
  // The old file is written first, then the space is filled.
  if (fault == SaveFault::FullFileSystem) Fill(folder);
  // Remounting read-only comes after the old file is written, so the file survives on the
  // read-only file system.
  if (fault == SaveFault::ReadOnlyFileSystem &&
      ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kTmpfsSize) != 0) {
    out.skipped = std::string("cannot make the tmpfs read-only: ") + std::strerror(errno);
    return out;
  }
  // Taken after setup, so the old file and the filler never count as leftovers.
  const std::set<std::string> before = Listing(folder);

  struct rlimit savedLimit {};
  void (*savedHandler)(int) = SIG_DFL;
  // The soft limit drops to 16 bytes, and both the limit and the handler are restored right after
  // save, since this fault runs in the test process.
  if (fault == SaveFault::FileSizeLimit) {
    ::getrlimit(RLIMIT_FSIZE, &savedLimit);
    // With SIGXFSZ ignored, an oversized write fails with EFBIG instead of killing the process.
    savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = savedLimit;
    small.rlim_cur = kFileSizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // out.error holds whatever text save returns.
  out.error = save();
  if (fault == SaveFault::FileSizeLimit) {
    ::setrlimit(RLIMIT_FSIZE, &savedLimit);
    std::signal(SIGXFSZ, savedHandler);
  }

  // Kept means the folder still holds exactly "dentro" with the old bytes, or the file is regular
  // with the same permission bits and bytes.
  if (fault == SaveFault::FolderInPlace)
    out.kept = fs::is_directory(file) && Listing(file) == std::set<std::string>{"dentro"} &&
               ReadBytes(file / "dentro") == oldBytes;
  else
    out.kept = fs::is_regular_file(file) && (ModeOf(file) & 07777) == mode && ReadBytes(file) == oldBytes;
  // The empty lock file that writers of a shared file meet at stays on purpose.
  const std::string lockFile = file.filename().string() + ".lock";
  // For file a.txt, the name a.txt.lock is never reported as a leftover.
  for (const std::string& name : Listing(folder))
    if (!before.count(name) && name != lockFile) out.leftovers.push_back(name);
  return out;
}

// The outcome through a pipe: fields separated by NUL bytes.
std::string Encode(const SaveFaultOutcome& o) {
  // Skipped "", error "E", kept and one leftover "a.tmp" encode as the bytes: NUL, E, NUL, 1, NUL,
  // a.tmp; no field may contain a NUL.
  std::string s = o.skipped + '\0' + o.error + '\0' + (o.kept ? "1" : "0");
  for (const std::string& name : o.leftovers) s += '\0' + name;
  return s;
}

// Splits at every NUL and always pushes the last field; the example above gives four fields.
SaveFaultOutcome Decode(const std::string& s) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t nul = s.find('\0', start);
    fields.push_back(s.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
    if (nul == std::string::npos) break;
    start = nul + 1;
  }
  SaveFaultOutcome o;
  // An empty or cut-off message has fewer than three fields and becomes an error outcome.
  if (fields.size() < 3) {
    o.error = "the child process gave no outcome";
    return o;
  }
  o.skipped = fields[0];
  o.error = fields[1];
  o.kept = fields[2] == "1";
  o.leftovers.assign(fields.begin() + 3, fields.end());
  return o;
}

SaveFaultOutcome RunInChild(SaveFault fault, const fs::path& file, const std::string& oldBytes,
                            const std::function<std::string()>& save) {
  int pipeFds[2];
  // A failed pipe returns at once without forking.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return SaveFaultOutcome{"no pipe", {}, false, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // The whole Run happens in the child, so its namespace and mounts end with it.
    const std::string bytes = Encode(Run(fault, file, oldBytes, save));
    size_t done = 0;
    // Loops over partial writes and stops on the first failure.
    while (done < bytes.size()) {
      const ssize_t n = ::write(pipeFds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // No exit handlers: they belong to the test process.
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // The pipe is read to its end before waitpid, so the child never blocks on a full pipe.
  std::string bytes;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A signal or a non-zero exit overrides whatever bytes arrived.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    SaveFaultOutcome o;
    o.error = "the child process that saved ended abnormally";
    return o;
  }
  return Decode(bytes);
}

}  // namespace

// Failure messages print the parameter under the same name the test names use; the index 0 is not
// used for the name.
void PrintTo(SaveFault fault, std::ostream* os) {
  *os << SaveFaultTestName({fault, 0});
}

std::string SaveFaultTestName(const ::testing::TestParamInfo<SaveFault>& info) {
  switch (info.param) {
    case SaveFault::FullFileSystem:
      return "FullFileSystem";
    case SaveFault::ReadOnlyFileSystem:
      return "ReadOnlyFileSystem";
    case SaveFault::ReadOnlyFile:
      return "ReadOnlyFile";
    case SaveFault::FolderInPlace:
      return "FolderInPlace";
    case SaveFault::FileSizeLimit:
      return "FileSizeLimit";
  }
  // Reached only for a value outside the enumerators.
  return "Unknown";
}

SaveFaultOutcome SaveUnder(SaveFault fault, const fs::path& file, const std::string& oldBytes,
                           const std::function<std::string()>& save) {
  // Only these two faults need a process of their own.
  if (fault == SaveFault::FullFileSystem || fault == SaveFault::ReadOnlyFileSystem)
    return RunInChild(fault, file, oldBytes, save);
  return Run(fault, file, oldBytes, save);
}

void ExpectRefusedAndKept(const SaveFaultOutcome& outcome, const std::string& errorStart) {
  // Compares only the start: an error shorter than errorStart stays whole and so fails.
  EXPECT_EQ(outcome.error.substr(0, errorStart.size()), errorStart) << outcome.error;
  EXPECT_TRUE(outcome.kept) << "the old file changed";
  // gtest evaluates the streamed message only when the check fails, so front() runs only when
  // leftovers exist.
  EXPECT_TRUE(outcome.leftovers.empty()) << "left beside the file: " << outcome.leftovers.front();
}

// Returns empty when the action does not throw; otherwise the type and message, such as
// "std::runtime_error: disk full".
std::string RaisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    int status = 0;
    // A status of 0 means demangling worked; otherwise the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return std::string(status == 0 && name ? name.get() : typeid(e).name()) + ": " + e.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
  return {};
}
