#pragma once
// A bound on how long a call into the client library waits for a server that
// has stopped answering (a stopped process, a dead network path). Not for use
// outside platform/data.
//
// Firebird 3's client bounds only the making of a connection (connect
// timeout). Once attached it waits for each reply on its socket with no end
// (poll without a timeout); the dummy packet interval only makes that wait
// wake up and wait again, the kernel of a stopped server still acknowledges
// every packet (so keep-alive and TCP timeouts never fire), socket receive
// timeouts do not reach a poll, and fb_cancel_operation has to come from
// another thread, of which this system has none. So the connection's own
// sockets are noted when it is made, and each operation that may wait on the
// server runs under a timer: when an operation has waited for its bound, a
// signal handler shuts those sockets down (which is safe in a handler), the
// library's wait ends with its network error, and the operation raises "The
// database server did not answer within N seconds". One timer serves every
// operation, re-armed from its own signal, so that an operation (one per
// fetched row) costs a clock read and no system call. While the attach runs its socket is not known
// yet: the handler then shuts down the connected TCP sockets that the process
// did not have before the attach.

#include <sys/types.h>

#include <utility>
#include <vector>

namespace fbclient {

class ReplyWatch {
 public:
  ReplyWatch() = default;
  ReplyWatch(const ReplyWatch&) = delete;
  ReplyWatch& operator=(const ReplyWatch&) = delete;

  // Notes the process's sockets; called just before the attach, which is
  // bounded from then on. 0 seconds sets no bound.
  void BeforeAttach(int seconds);
  // The TCP sockets that the attach opened (none for the embedded engine)
  // are the connection's from now on.
  void Attached();
  // After a detach or a failed attach.
  void Detached();

  // One operation: from construction to destruction the wait for the server
  // is bounded. Within an operation already bounded it adds nothing.
  class Operation {
   public:
    explicit Operation(ReplyWatch* watch);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    bool armed_ = false;
  };

  // Raises the timeout error when the bounded operation in progress reached
  // its bound (fbclient::Check calls it first).
  static void CheckAnswered();

 private:
  std::vector<ino_t> before_;  // sorted; while attaching
  int fdLimit_ = 0;            // above the descriptors an attach can open
  bool attaching_ = false;
  std::vector<std::pair<int, ino_t>> sockets_;  // descriptor, inode
  int seconds_ = 0;
};

}  // namespace fbclient
