#include "tests/support/FirebirdTestDb.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ibase.h>

#include "platform/data/FbScriptSession.h"
#include "platform/rtl/CodePage.h"

namespace {

// The embedded engine runs threads of its own. Shut it down when the tests are
// over, so that none of them is still running (or exiting) while the leak
// check at exit stops the process's threads.
class FirebirdShutdown : public ::testing::Environment {
 public:
  void TearDown() override { fb_shutdown(0, fb_shutrsn_app_stopped); }
};

// The client library loads the embedded engine and its helpers as plugins
// and unloads them again from a timer; the leak check at exit then meets
// thread-local storage of libraries that are gone. Keep them loaded from the
// start, before any test of the program can load the engine.
bool PinFirebirdPlugins() {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins",
                          "/usr/lib/x86_64-linux-gnu/firebird/3.0/intl"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.path().extension() == ".so") dlopen(entry.path().c_str(), RTLD_NOW | RTLD_NODELETE);
  }
  return true;
}

[[maybe_unused]] const bool kFirebirdPinned = PinFirebirdPlugins();

[[maybe_unused]] ::testing::Environment* const kFirebirdShutdown =
    ::testing::AddGlobalTestEnvironment(new FirebirdShutdown);

}  // namespace

FirebirdTestDb::FirebirdTestDb(const std::vector<std::string>& statements, const std::string& fileName)
    : path_(dir_.Path() / fileName) {
  FbScriptSession::CreateDatabase(path_.string());
  if (!statements.empty()) Execute(statements);
}

FirebirdTestDb::~FirebirdTestDb() = default;

UnicodeString FirebirdTestDb::DatabaseName() const { return Utf8ToUnicode(path_.string()); }

void FirebirdTestDb::Execute(const std::vector<std::string>& statements) { Run(statements, true); }

void FirebirdTestDb::ExecuteBatch(const std::vector<std::string>& statements) { Run(statements, false); }

void FirebirdTestDb::Run(const std::vector<std::string>& statements, bool eachCommitted) {
  FbScriptSession session(path_.string());
  if (eachCommitted) {
    for (const std::string& s : statements) session.Run(s);
    return;
  }
  session.StartTransaction();
  for (const std::string& s : statements) session.Execute(s);
  session.Commit();
}
