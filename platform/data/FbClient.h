#pragma once
// Small helpers over the Firebird client library's C interface (ibase.h),
// shared by the database, transaction and query components. Not for use
// outside platform/data.

#include <ibase.h>

#include <string>

namespace fbclient {

// Raises EDatabaseError with the server's message when `status` holds an
// error, and the timeout error when the operation in progress waited for its
// server beyond the connection's bound (FbReplyWatch.h).
void Check(const ISC_STATUS* status);
// The server's message for an error status, lines joined with '\n'.
std::string Message(const ISC_STATUS* status);
bool Failed(const ISC_STATUS* status);

// Called before the first call into the client library. The client takes
// SIGINT and SIGTERM over at its first call: on either it shuts the embedded
// engine down and lets the process run on, so that a program waiting in a
// window ignored them. Where the process had left both to their default
// action, the process now ends once the engine has closed its databases.
void KeepTerminationSignals();

// Called before a database file is attached with the embedded engine (a
// bare path). The engine looks for ICU by trying some 470 library names in
// turn (libicuuc.so.4_19, ...) until it meets the system's; every miss reads
// the loader's cache (/etc/ld.so.cache) and unmaps it again, and every unmap
// flushes the translation buffers of the cores the process ran on: most of
// the engine's start, half a second and more on a virtual machine. The
// folder pellucor-icu beside the object that holds this code links the
// names tried before the system's to the system's ICU, which Qt has loaded
// already; opened once through the object's run path, each becomes a name
// of that loaded library, so that the engine's tries find it at once, reject
// it (its symbols carry another version) and go on, with nothing read or
// unmapped. Without the folder, or with that ICU not loaded, it does nothing.
void PrepareEmbeddedEngine();

// A parameter block: a version byte, then items.
class ParamBlock {
 public:
  explicit ParamBlock(char version) { bytes_.push_back(version); }
  void Add(char item) { bytes_.push_back(item); }
  // An item with a text of at most 255 bytes; raises EDatabaseError beyond.
  void Add(char item, const std::string& value, const char* what);
  // An item with a 32-bit number.
  void Add(char item, int value);
  const char* Data() const { return bytes_.data(); }
  short Length() const { return static_cast<short>(bytes_.size()); }

 private:
  std::string bytes_;
};

}  // namespace fbclient
