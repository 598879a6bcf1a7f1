#include "platform/data/FbClient.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/data/FbReplyWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool HasDefaultAction(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
         action.sa_handler == SIG_DFL;
}

// Runs on the client's shutdown thread. Which of the two signals came is not
// told; either ends the process, as SIGTERM does.
int EndProcessAfterSignal(const int reason, const int, void*) {
  if (reason == fb_shutrsn_signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(SIGTERM, &action, nullptr);
    kill(getpid(), SIGTERM);
  }
  return 0;  // success: the shutdown goes on
}

}  // namespace

namespace fbclient {

void KeepTerminationSignals() {
  static const bool kept = [] {
    if (!HasDefaultAction(SIGTERM) || !HasDefaultAction(SIGINT)) return false;
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, EndProcessAfterSignal, fb_shut_finish, nullptr);
    return !Failed(status);
  }();
  (void)kept;
}

void PrepareEmbeddedEngine() {
  static const bool prepared = [] {
    namespace fs = std::filesystem;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&PrepareEmbeddedEngine), &self) == 0 || self.dli_fname == nullptr)
      return false;
    std::error_code ec;
    const fs::path folder = fs::path(self.dli_fname).parent_path() / "pellucor-icu";
    void* icu = nullptr;
    for (const fs::directory_entry& link : fs::directory_iterator(folder, ec)) {
      if (icu == nullptr) {
        // Loading it here would map it and unmap it again for every name: worse than the engine's misses.
        const fs::path target = fs::canonical(link.path(), ec);
        if (ec || (icu = dlopen(target.c_str(), RTLD_LAZY | RTLD_NOLOAD)) == nullptr) return false;
      }
      const std::string name = link.path().filename().string();
      void* named = dlopen(name.c_str(), RTLD_LAZY);
      if (named != nullptr) dlclose(named);
      if (named != icu) break;  // the run path does not lead to the folder, or the link to that ICU
    }
    if (icu != nullptr) dlclose(icu);
    return icu != nullptr;
  }();
  (void)prepared;
}

bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

std::string Message(const ISC_STATUS* status) {
  std::string message;
  const ISC_STATUS* p = status;
  char line[1024];
  while (fb_interpret(line, sizeof line, &p) > 0) {
    if (!message.empty()) message += '\n';
    message += line;
  }
  if (message.empty()) message = "Unknown database error";
  return message;
}

void Check(const ISC_STATUS* status) {
  // A server that stopped answering: its own error, not the broken connection's.
  ReplyWatch::CheckAnswered();
  if (!Failed(status)) return;
  const std::string message = Message(status);
  // Object names in messages come in the connection's character set or in UTF-8.
  throw EDatabaseError(IsValidUtf8(message) ? Utf8ToUnicode(message) : AnsiToUnicode(message));
}

void ParamBlock::Add(char item, const std::string& value, const char* what) {
  if (value.size() > 255) throw EDatabaseError(Str(what) + u" is too long");
  bytes_.push_back(item);
  bytes_.push_back(static_cast<char>(value.size()));
  bytes_ += value;
}

void ParamBlock::Add(char item, int value) {
  bytes_.push_back(item);
  bytes_.push_back(4);
  // Little-endian, whatever the machine.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace fbclient
