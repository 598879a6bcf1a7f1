#pragma once
// A Firebird server of the test's own (Debian's firebird3.0-server, which
// scripts/install-deps installs): a child process listening on a free port
// of localhost, with its configuration, security database and lock files in a
// temporary folder, so that it shares nothing with a server of the machine.
// It is stopped, and its folder removed, when the object goes; it also dies
// with the test process.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

class FirebirdServer {
 public:
  // The users the server knows besides SYSDBA: name and password, in UTF-8.
  using Users = std::vector<std::pair<std::string, std::string>>;

  // Empty when a server can run here, else why not.
  static std::string Unavailable();

  // Raises std::runtime_error when the server does not come up.
  explicit FirebirdServer(const Users& users);
  ~FirebirdServer();
  FirebirdServer(const FirebirdServer&) = delete;
  FirebirdServer& operator=(const FirebirdServer&) = delete;

  int Port() const { return port_; }
  // The database name of a file through this server: "localhost/PORT:/path".
  std::string DatabaseName(const std::filesystem::path& file) const;

  // Stops the process without ending it, as a server that hangs: it accepts
  // connections (the system does) but never answers. Resume undoes it.
  void Pause();
  void Resume();

 private:
  bool Start();  // false when the port was taken meanwhile
  void Stop();

  TempDir root_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool paused_ = false;
};
