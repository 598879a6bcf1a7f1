// The connection's user name and password come from the settings file and the environment.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/classes/TStrings.h"
#include "platform/data/TDatabaseCredentials.h"
#include "platform/data/TIBDatabase.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "tests/support/TempDir.h"

namespace {

// Each case gets a fresh temporary config home with every connection variable removed, so no case
// sees the file or variables of another case or of the machine running the test.
TEST(DatabaseCredentials, SettingsFileAndEnvironmentOverrides) {
  // Unset optionals mean "absent", which differs from an empty string: the "empty variable empties
  // the value" case sets the user variable to "" and expects an empty user, even though the file
  // says A.
  struct Case {
    const char* what;
    std::optional<std::string> file;  // contents of database.ini, none: no file
    std::optional<std::string> user;  // PELLUCOR_DB_USER
    std::optional<std::string> password;
    std::string expectedUser;
    std::string expectedPassword;
    // The timeout fields have defaults, so most rows leave them out and expect
    // kDefaultConnectTimeout.
    std::optional<std::string> timeout = std::nullopt;  // PELLUCOR_DB_CONNECT_TIMEOUT
    int expectedTimeout = TDatabaseCredentials::kDefaultConnectTimeout;
  };
  // Worked case "environment wins": the file gives A, B and 12, the variables give C, D and 3, and
  // Load returns C, D and 3.
  const Case cases[] = {
      {"no file, no variables", std::nullopt, std::nullopt, std::nullopt, "", ""},
      {"file", "[connection]\nuser_name = ETIQUETAS\npassword=clave;con=igual\nconnect_timeout = 12\n",
       std::nullopt, std::nullopt, "ETIQUETAS", "clave;con=igual", std::nullopt, 12},
      {"other sections and comments",
       "; comentario\n[otra]\nuser_name=NO\n[Connection]\r\n# nota\r\nuser_name=SÍ\r\n", std::nullopt,
       std::nullopt, "SÍ", ""},
      {"environment wins", "[connection]\nuser_name=A\npassword=B\nconnect_timeout=12\n", "C", "D", "C", "D",
       "3", 3},
      {"empty variable empties the value", "[connection]\nuser_name=A\npassword=B\n", "", std::nullopt, "",
       "B"},
      {"variables without a file", std::nullopt, "U", "P", "U", "P"},
      {"a file with a byte-order mark",
       "\xEF\xBB\xBF[connection]\r\nuser_name=ETIQUETAS\r\npassword=Contraseña1\r\n", std::nullopt,
       std::nullopt, "ETIQUETAS", "Contraseña1"},
      // A timeout that is no whole number of seconds from 1 to 3600 is the default, never "wait for ever".
      {"timeout zero", "[connection]\nconnect_timeout=0\n", std::nullopt, std::nullopt, "", ""},
      {"timeout not a number", "[connection]\nconnect_timeout=5s\n", std::nullopt, std::nullopt, "", ""},
      {"timeout too long", std::nullopt, std::nullopt, std::nullopt, "", "", "86400"},
      {"timeout negative", std::nullopt, std::nullopt, std::nullopt, "", "", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Pointing the config-home variable at the temporary directory puts the default settings file
    // at pellucor/database.ini under it, which the SettingsFile check compares against.
    ScopedEnv config("XDG_CONFIG_HOME", dir.Path().string());
    // With the explicit file variable gone, only the default path under the config home is read.
    unsetenv("PELLUCOR_DB_CONFIG");
    unsetenv("PELLUCOR_DB_USER");
    unsetenv("PELLUCOR_DB_PASSWORD");
    unsetenv("PELLUCOR_DB_CONNECT_TIMEOUT");
    if (c.file) {
      std::filesystem::create_directories(dir / "pellucor");
      std::ofstream(dir / "pellucor" / "database.ini") << *c.file;
    }
    // The overriding variables are held in optionals so that a variable is set only for cases that
    // give one, and only until the end of the iteration.
    std::optional<ScopedEnv> user, password;
    if (c.user) user.emplace("PELLUCOR_DB_USER", *c.user);
    if (c.password) password.emplace("PELLUCOR_DB_PASSWORD", *c.password);
    std::optional<ScopedEnv> timeout;
    if (c.timeout) timeout.emplace("PELLUCOR_DB_CONNECT_TIMEOUT", *c.timeout);
    EXPECT_EQ(TDatabaseCredentials::SettingsFile(), (dir / "pellucor" / "database.ini").string());
    // The expectations cover both sources: the file's values, and the variables that replace them.
    const TDatabaseCredentials credentials = TDatabaseCredentials::Load();
    EXPECT_EQ(credentials.UserName(), c.expectedUser);
    EXPECT_EQ(credentials.Password(), c.expectedPassword);
    EXPECT_EQ(credentials.ConnectTimeout(), c.expectedTimeout);
  }
}

// Here the file is named by the environment rather than found in the config home, and the loaded
// values go into a database's connection parameters.
TEST(DatabaseCredentials, AFileNamedByTheEnvironmentAndTheParamsOfTheConnection) {
  TempDir dir;
  ScopedEnv file("PELLUCOR_DB_CONFIG", (dir / "conexion.ini").string());
  unsetenv("PELLUCOR_DB_USER");
  unsetenv("PELLUCOR_DB_PASSWORD");
  unsetenv("PELLUCOR_DB_CONNECT_TIMEOUT");
  std::ofstream(dir / "conexion.ini") << "[connection]\nuser_name=ETIQUETAS\npassword=s3cr3t-Ñ€Я\n";
  TIBDatabase db(nullptr);
  // This parameter is already present, and ApplyTo must leave it in place next to the entries it
  // adds.
  db.Params()->Add(u"lc_ctype=WIN1252");
  TDatabaseCredentials::Load().ApplyTo(db);
  EXPECT_EQ(db.Params()->Values(u"user_name"), u"ETIQUETAS");
  // Also what has no ANSI form: the client library gets the text in UTF-8.
  EXPECT_EQ(db.Params()->Values(u"password"), u"s3cr3t-Ñ€Я");
  EXPECT_EQ(db.Params()->Values(u"lc_ctype"), u"WIN1252");
  // Neither the file nor a variable sets a timeout, so the one applied is expected as "5".
  EXPECT_EQ(db.Params()->Values(u"connect_timeout"), u"5");

  // A connection that fails does not show the password.
  db.SetDatabaseName(Utf8ToUnicode((dir / "missing.fdb").string()));
  // The database file does not exist, so Open must fail, and the error text must not contain the
  // leading part of the password.
  try {
    db.Open();
    FAIL() << "connected";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message.find(u"s3cr3t"), UnicodeString::npos) << e.what();
  }
}

}  // namespace
