// The label library's connection through a Firebird server, as at the host's
// sites: the same label data as from the file, a password with a character
// outside ASCII, wrong credentials, and a server that does not answer. The
// server is the test's own (tests/support/FirebirdServer.h); the programs run
// as whole processes, with the connection's settings in a settings file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/classes/TStrings.h"
#include "platform/data/FbScriptSession.h"
#include "platform/data/TField.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "tests/data/support/RunProgram.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/HostConnection.h"
#include "tests/support/TempDir.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace fs = std::filesystem;

namespace {

const char* const kUser = "ETIQUETAS";
const char* const kPassword = "Contraseña1";

class ThroughAServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FirebirdServer::Unavailable().empty()) return;
    server = std::make_unique<FirebirdServer>(FirebirdServer::Users{{kUser, kPassword}});
    dir = std::make_unique<TempDir>();
    MakeHostDatabase((*dir / "host.fdb").string(), {40, 7});
    {
      FbScriptSession session((*dir / "host.fdb").string());
      session.Run(
          std::string("execute block as declare t varchar(63); begin for select trim(rdb$relation_name) "
                      "from rdb$relations where coalesce(rdb$system_flag, 0) = 0 into :t do execute "
                      "statement 'grant select on ' || t || ' to ") +
          kUser + "'; end");
    }
    // The server and this process's embedded engine never share a file.
    fs::copy_file(*dir / "host.fdb", *dir / "served.fdb");
    std::ofstream(*dir / "database.ini")
        << "[connection]\nuser_name=" << kUser << "\npassword=" << kPassword << "\n";
    std::ofstream(*dir / "article.sql") << HostArticleStatement();
    std::ofstream(*dir / "generic.sql") << HostGenericStatement();
  }
  static void TearDownTestSuite() {
    server.reset();
    dir.reset();
  }

  void SetUp() override {
    if (!server) GTEST_SKIP() << FirebirdServer::Unavailable();
    if (!ProgramBuilt("labeldata") || !ProgramBuilt("pellucorhost"))
      GTEST_SKIP() << "the programs are not built";
    unsetenv("PELLUCOR_DB_USER");
    unsetenv("PELLUCOR_DB_PASSWORD");
    unsetenv("PELLUCOR_DB_CONNECT_TIMEOUT");
  }

  static std::string Served() { return server->DatabaseName(*dir / "served.fdb"); }
  // The host's components on the served database, as the test's user.
  static void Connect(HostConnection& c, int replySeconds) {
    c.database.Params()->Add(u"user_name=" + Utf8ToUnicode(kUser));
    c.database.Params()->Add(u"password=" + Utf8ToUnicode(kPassword));
    c.database.Params()->Add(u"reply_timeout=" + Utf8ToUnicode(std::to_string(replySeconds)));
    c.Open(Utf8ToUnicode(Served()));
  }
  // "@file": the programs read the statement from the file.
  static std::string Statement(const char* name) {
    std::string at = "@";
    at += (*dir / name).string();
    return ShellQuote(at);
  }

  static std::unique_ptr<FirebirdServer> server;
  static std::unique_ptr<TempDir> dir;
  // Every program reads the settings file of the test.
  ScopedEnv settings_{"PELLUCOR_DB_CONFIG", dir ? (*dir / "database.ini").string() : std::string()};
  TempDir home_;
  ScopedEnv common_{"PELLUCOR_COMMON_APPDATA", (home_ / "machine").string()};
  ScopedEnv user_{"PELLUCOR_APPDATA", (home_ / "user").string()};
};

std::unique_ptr<FirebirdServer> ThroughAServer::server;
std::unique_ptr<TempDir> ThroughAServer::dir;

TEST_F(ThroughAServer, LabelDataIsTheSameAsFromTheFile) {
  const struct {
    const char* mode;
    const char* statement;
  } cases[] = {{"0", "article.sql"}, {"1", "generic.sql"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const std::string args = std::string(" ") + c.mode + " " + Statement(c.statement);
    const ProgramRun fromFile = RunProgram("labeldata", ShellQuote((*dir / "host.fdb").string()) + args);
    const ProgramRun fromServer = RunProgram("labeldata", ShellQuote(Served()) + args);
    ASSERT_EQ(fromFile.status, 0) << fromFile.out;
    ASSERT_EQ(fromServer.status, 0) << fromServer.out;
    EXPECT_GT(std::count(fromFile.out.begin(), fromFile.out.end(), '\n'), 40);
    EXPECT_NE(fromFile.out.find("Muñoz"), std::string::npos);
    EXPECT_EQ(fromServer.out, fromFile.out);
  }
}

// The password of the settings file, in UTF-8, logs in through the host's
// call, and the label window opens.
TEST_F(ThroughAServer, TheHostOpensTheLabelWindowWithAPasswordOutsideAscii) {
  const ProgramRun run = RunProgram(
      "pellucorhost", "--close-when-shown " + ShellQuote(Served()) + " 0 " + Statement("article.sql"));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("shown"), std::string::npos) << run.out;
}

TEST_F(ThroughAServer, WrongCredentialsAreRefusedWithoutShowingThePassword) {
  const struct {
    const char* what;
    const char* user;
    const char* password;
  } cases[] = {
      {"the password without its accent", kUser, "Contrasena1"},
      {"the password in another case", kUser, "contraseña1"},
      {"a user the server does not know", "NADIE", kPassword},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv user("PELLUCOR_DB_USER", c.user);
    ScopedEnv password("PELLUCOR_DB_PASSWORD", c.password);
    const ProgramRun run = RunProgram("labeldata", ShellQuote(Served()) + " 0 " + Statement("article.sql"));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Your user name and password are not defined"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(c.password), std::string::npos) << run.out;
  }
}

// The host gets its error within the connect timeout of the settings, not
// after the client library's three minutes.
TEST_F(ThroughAServer, AServerThatDoesNotAnswerFailsWithinTheConnectTimeout) {
  ScopedEnv timeout("PELLUCOR_DB_CONNECT_TIMEOUT", "2");
  const int limitSeconds = 60;
  server->Pause();
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run = RunProgram(
      "pellucorhost", "--close-when-shown " + ShellQuote(Served()) + " 0 " + Statement("article.sql"),
      limitSeconds);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  server->Resume();
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("the label window could not be opened"), std::string::npos) << run.out;
  // Far below the client library's 180 s; the margin is for a loaded machine.
  EXPECT_LT(seconds, 30);

  // Once it answers again, so does the connection.
  const ProgramRun again = RunProgram("labeldata", ShellQuote(Served()) + " 1 " + Statement("generic.sql"));
  EXPECT_EQ(again.status, 0) << again.out;
}

// Connected, then the server stops answering in the middle of the fetch: the
// fetch ends with the timeout error within the bound instead of waiting for
// ever, and the connection goes without another wait.
TEST_F(ThroughAServer, AServerThatStopsAnsweringDuringTheFetchFailsWithinTheReplyTimeout) {
  HostConnection c;
  Connect(c, 2);
  // Far more rows than the client takes in one reply.
  c.Select("select a.rdb$field_name, b.rdb$field_name from rdb$fields a, rdb$fields b");
  for (int i = 0; i < 10; ++i) c.query.Next();
  ASSERT_FALSE(c.query.Eof());
  server->Pause();
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  ::alarm(60);  // a fetch that waits for ever ends the test program instead of holding CI
  try {
    while (!c.query.Eof()) c.query.Next();
  } catch (const EDatabaseError& e) {
    error = e.what();
  }
  ::alarm(0);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(error, "The database server did not answer within 2 seconds");
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_LT(waited, std::chrono::seconds(20));
  const auto closing = std::chrono::steady_clock::now();
  try {
    c.database.Close();
  } catch (const EDatabaseError&) {
    // The connection is lost; closing it says so.
  }
  EXPECT_FALSE(c.database.Connected());
  EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));
  server->Resume();
}

// The host's statement runs on the server, which stops answering before its
// first row: the host gets the error within the reply timeout of the
// settings. The statement takes the server a few seconds (an uncorrelated
// count the server works out once), long enough to be seen running.
TEST_F(ThroughAServer, TheHostGetsItsErrorWhenTheServerStopsAnsweringDuringItsStatement) {
  ScopedEnv timeout("PELLUCOR_DB_REPLY_TIMEOUT", "5");
  std::string slow = HostGenericStatement();
  const std::string order = "order by a.articulo_";
  slow.replace(slow.find(order), order.size(),
               "where (select count(*) from rdb$fields f1, rdb$fields f2, rdb$types t) > 0 " + order);
  std::ofstream(*dir / "slow.sql") << slow;
  // The host runs beside the test, which watches the server for its statement.
  FILE* host = StartProgram(
      "pellucorhost", "--close-when-shown " + ShellQuote(Served()) + " 1 " + Statement("slow.sql"), 120);
  ASSERT_NE(host, nullptr);
  bool seen = false;
  {
    HostConnection watcher;
    Connect(watcher, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
      // The monitoring tables show a user the statements of that user's other connections.
      watcher.Select(
          "select count(*) from mon$statements s where s.mon$state = 1 and "
          "s.mon$attachment_id <> current_connection and s.mon$sql_text containing 'rdb$types'");
      seen = watcher.query.Fields(0)->AsInteger() > 0;
      watcher.query.Close();
      watcher.transaction.Commit();  // the next look sees the tables afresh
    }
    watcher.database.Close();
  }
  ASSERT_TRUE(seen) << "the host's statement was never seen running";
  server->Pause();
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run = FinishProgram(host);
  const auto waited = std::chrono::steady_clock::now() - start;
  server->Resume();
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find(
                "the label window could not be opened: The database server did not answer within 5 seconds"),
            std::string::npos)
      << run.out;
  EXPECT_LT(waited, std::chrono::seconds(30));
}

}  // namespace
