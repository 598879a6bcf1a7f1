#pragma once
// Another user of the machine, made real for a test: a child process that
// runs as the user "nobody" (its own user and group, no supplementary
// groups), so that what it creates in a shared folder is that user's, as the
// kernel sees it. Needs root; elsewhere Unavailable() says why and the test
// skips.

#include <sys/types.h>

#include <functional>
#include <string>

class OtherUser {
 public:
  // Empty when another user can be had here, else why not.
  static std::string Unavailable();
  static uid_t Uid();
  static gid_t Gid();

  // Runs `action` as the other user in a child process and waits for it;
  // empty when it returned true, else what went wrong.
  static std::string Run(const std::function<bool()>& action);

  // Starts `action` as the other user and leaves the child running once it
  // has returned true (say, holding a lock) until the object goes.
  explicit OtherUser(const std::function<bool()>& action);
  ~OtherUser();
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;
  // Empty when the action returned true.
  const std::string& Failure() const { return failure_; }

 private:
  pid_t pid_ = -1;
  std::string failure_;
};
