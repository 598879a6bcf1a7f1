// The embedded engine's client takes SIGTERM over at its first call and, left
// alone, shuts the engine down and lets the process run on: a program with
// an open connection could not be stopped. It must still end on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/data/TIBDatabase.h"
#include "tests/support/FirebirdTestDb.h"

namespace {

TEST(TerminationSignal, EndsAProcessWithAnOpenConnection) {
  // In a child of its own: the signal ends it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FirebirdTestDb db({"create table t (n integer)"});
        TIBDatabase database(nullptr);
        database.SetDatabaseName(db.DatabaseName());
        database.SetConnected(true);
        kill(getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::seconds(20));
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
