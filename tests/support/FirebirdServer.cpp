/*
 * Runs a private Firebird server for a test. The constructor builds a root folder inside a
 * temporary directory: lock and tmp folders, a link to the installed message file, a copy of the
 * character sets and an empty databases.conf. It then creates the security database and its users
 * by running isql on a script, and starts the server on a free loopback port, trying up to five
 * ports. Start rewrites firebird.conf and polls until the port accepts a connection or the child
 * exits. Stop and Pause/Resume act on the child through pid_ and paused_, which the destructor
 * relies on.
 */
#include "tests/support/FirebirdServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// Unavailable requires both programs to be executable at these fixed paths.
constexpr const char* kServer = "/usr/sbin/firebird";
constexpr const char* kIsql = "/usr/bin/isql-fb";

// The installed server's own root folder (/usr/lib/<arch>/firebird/3.0),
// whose message file and character sets the test's root takes over.
fs::path InstalledRoot() {
  // With an error code, a /usr/lib that cannot be read ends the loop instead of throwing; the
  // first folder holding firebird/3.0/intl wins, and an empty path means none was found.
  std::error_code ec;
  for (const auto& lib : fs::directory_iterator("/usr/lib", ec)) {
    const fs::path root = lib.path() / "firebird" / "3.0";
    if (fs::exists(root / "intl", ec)) return root;
  }
  return {};
}

// Doubles each single quote so the text becomes one SQL literal: it's becomes 'it''s'.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// A port of localhost that nothing listens on now.
int FreePort() {
  // Binding to port 0 lets the kernel choose a port, which getsockname then reports; once the
  // socket closes, another process may take the port before the server binds it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);
  // Any failed step leaves port at 0 and ends in an exception, never a port of 0.
  if (port == 0) throw std::runtime_error("no free port on localhost");
  return port;
}

// A successful connect on loopback is the sign that the server is ready to accept clients.
bool Listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

// Starts `program` with the server's root folder in its environment, its
// output in `log`; with `dieWithParent`, it goes when the test process goes.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& root, const fs::path& log,
            bool dieWithParent) {
  // Everything the child needs is made before fork: it only calls what is
  // safe in a copy of a process that may have threads.
  std::vector<std::string> env = {"FIREBIRD=" + root.string(), "FIREBIRD_LOCK=" + (root / "lock").string(),
                                  "FIREBIRD_TMP=" + (root / "tmp").string(), "PATH=/usr/sbin:/usr/bin:/bin"};
  // The pointers point into args and env, which outlive the execve call in the child; both arrays
  // end with the null pointer that execve expects.
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // dup2 does not copy the close-on-exec flag, so after exec the child keeps only descriptors 0, 1
  // and 2.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // The parent's pid is read before fork so that the child can check whether it was orphaned
  // before PR_SET_PDEATHSIG took effect.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // If the parent is already gone, the signal would never come, so the child exits with 126
    // instead of running unwatched.
    if (dieWithParent && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(in);
  // Both descriptors are already closed here, so a failed fork leaks nothing.
  if (pid < 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

}  // namespace

std::string FirebirdServer::Unavailable() {
  if (::access(kServer, X_OK) != 0 || ::access(kIsql, X_OK) != 0)
    return "no Firebird server here: scripts/install-deps installs firebird3.0-server";
  return {};
}

FirebirdServer::FirebirdServer(const Users& users) {
  // Construction fails with the same reason that Unavailable gives.
  if (const std::string why = Unavailable(); !why.empty()) throw std::runtime_error(why);
  const fs::path& root = root_.Path();
  fs::create_directory(root / "lock");
  fs::create_directory(root / "tmp");
  const fs::path installed = InstalledRoot();
  if (installed.empty()) throw std::runtime_error("the Firebird server's files are missing");
  fs::create_symlink(installed / "firebird.msg", root / "firebird.msg");
  // The character sets load from the root's own folder only when they lie
  // there (a link is not enough).
  fs::copy(installed / "intl", root / "intl");
  // The temporary stream creates an empty file and closes it at the end of the statement.
  std::ofstream(root / "databases.conf");

  // The security database, made with the embedded engine under this root.
  std::mt19937_64 random(std::random_device{}());
  // SYSDBA gets a random password that no test knows; each test user connects with its own
  // password.
  std::string script = "create database " + Quoted((root / "security3.fdb").string()) + " user SYSDBA;\n" +
                       "create user SYSDBA password " + Quoted("sysdba-" + std::to_string(random())) + ";\n";
  // Names go into the statement as written, while passwords go through Quoted.
  for (const auto& [name, password] : users)
    script += "create user " + name + " password " + Quoted(password) + ";\n";
  script += "commit;\nexit;\n";
  // Binary mode writes the UTF-8 bytes and newlines unchanged for isql -ch UTF8.
  std::ofstream(root / "users.sql", std::ios::binary) << script;
  port_ = FreePort();
  // This one-line configuration points the engine isql uses at the new security database; Start
  // later replaces it.
  std::ofstream(root / "firebird.conf") << "SecurityDatabase = " << (root / "security3.fdb").string() << "\n";
  const pid_t isql = Spawn({kIsql, "-q", "-ch", "UTF8", "-i", (root / "users.sql").string()}, root,
                           root / "isql.log", false);
  // isql's standard output and error both go to isql.log, so any message at all counts as a
  // failure.
  int status = 0;
  ::waitpid(isql, &status, 0);
  const std::string isqlLog = ReadBytes(root / "isql.log");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !isqlLog.empty())
    throw std::runtime_error("the server's users could not be made: " + isqlLog);

  // A port taken between the look and the start makes the server give up: take another.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The first attempt uses the port chosen before isql ran; each retry picks a fresh port.
    if (attempt > 0) port_ = FreePort();
    if (Start()) return;
  }
  // server.log is opened for appending, so it holds the output of every failed attempt.
  throw std::runtime_error("the Firebird server did not start: " + ReadBytes(root / "server.log"));
}

FirebirdServer::~FirebirdServer() {
  Stop();
}

bool FirebirdServer::Start() {
  const fs::path& root = root_.Path();
  // Truncating replaces the earlier configuration and adds the current port and server settings.
  std::ofstream(root / "firebird.conf", std::ios::trunc)
      << "RemoteServicePort = " << port_ << "\n"
      << "RemoteBindAddress = 127.0.0.1\n"
      << "SecurityDatabase = " << (root / "security3.fdb").string() << "\n"
      << "ServerMode = Super\n"
      << "DatabaseAccess = Full\n";
  // The server is killed with the test process if the test dies.
  pid_ = Spawn({kServer}, root, root / "server.log", true);
  // The server gets 30 seconds, checked every 50 ms; it either exits, listens on the port, or
  // times out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // A child that has already been reaped must not be signalled again, so pid_ becomes -1 and the
    // constructor tries another port.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    if (Listening(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // On timeout the server is stopped before the next attempt.
  Stop();
  return false;
}

void FirebirdServer::Stop() {
  if (pid_ <= 0) return;
  // A stopped process does not act on SIGTERM until it is continued, so it is resumed first.
  if (paused_) Resume();
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int status = 0;
  // Polls every 20 ms; after 15 seconds SIGKILL and a blocking wait finish the process off.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // With pid_ at -1, a second Stop call, as from the destructor, does nothing.
  pid_ = -1;
}

std::string FirebirdServer::DatabaseName(const fs::path& file) const {
  // For port 3051 and file /tmp/d/a.fdb the result is "localhost/3051:/tmp/d/a.fdb".
  return "localhost/" + std::to_string(port_) + ":" + file.string();
}

void FirebirdServer::Pause() {
  // paused_ changes only when the signal was actually sent.
  if (pid_ > 0 && ::kill(pid_, SIGSTOP) == 0) paused_ = true;
}

void FirebirdServer::Resume() {
  // Clears paused_ only when SIGCONT was delivered, so Stop still resumes a server whose resume
  // failed.
  if (pid_ > 0 && ::kill(pid_, SIGCONT) == 0) paused_ = false;
}
