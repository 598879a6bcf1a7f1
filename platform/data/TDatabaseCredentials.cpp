#include "platform/data/TDatabaseCredentials.h"

#include <cstdlib>

#include "platform/classes/TIniFile.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TIBDatabase.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ShellFolders.h"
#include "platform/rtl/StrUtils.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool HasEnv(const char* name) { return std::getenv(name) != nullptr; }

int Seconds(const std::string& text, int fallback) {
  int value = 0;
  return TryStrToInt(Utf8ToUnicode(text), value) && value >= 1 && value <= 3600 ? value : fallback;
}

}  // namespace

std::string TDatabaseCredentials::SettingsFile() {
  if (HasEnv("PELLUCOR_DB_CONFIG")) return Env("PELLUCOR_DB_CONFIG");
  const std::string config = ShellFolders::ConfigHome();
  return config.empty() ? std::string() : config + "/pellucor/database.ini";
}

TDatabaseCredentials TDatabaseCredentials::Load() {
  TDatabaseCredentials c;
  std::string timeout;
  std::string replyTimeout;
  const std::string path = SettingsFile();
  if (!path.empty()) {
    // UTF-8, as a settings file of the user's; what it holds reaches the
    // server as written.
    const TIniFile file(Utf8ToUnicode(path), TTextEncoding::Utf8);
    const auto value = [&file](const char16_t* key) {
      return UnicodeToUtf8(file.ReadString(u"connection", key, String()));
    };
    c.userName_ = value(u"user_name");
    c.password_ = value(u"password");
    timeout = value(u"connect_timeout");
    replyTimeout = value(u"reply_timeout");
  }
  if (HasEnv("PELLUCOR_DB_USER")) c.userName_ = Env("PELLUCOR_DB_USER");
  if (HasEnv("PELLUCOR_DB_PASSWORD")) c.password_ = Env("PELLUCOR_DB_PASSWORD");
  if (HasEnv("PELLUCOR_DB_CONNECT_TIMEOUT")) timeout = Env("PELLUCOR_DB_CONNECT_TIMEOUT");
  if (HasEnv("PELLUCOR_DB_REPLY_TIMEOUT")) replyTimeout = Env("PELLUCOR_DB_REPLY_TIMEOUT");
  if (!timeout.empty()) c.connectTimeout_ = Seconds(timeout, kDefaultConnectTimeout);
  if (!replyTimeout.empty()) c.replyTimeout_ = Seconds(replyTimeout, kDefaultReplyTimeout);
  return c;
}

void TDatabaseCredentials::ApplyTo(TIBDatabase& database) const {
  // The settings are UTF-8, and so are the parameters as the client library gets them.
  if (!userName_.empty()) database.Params()->SetValues(u"user_name", Utf8ToUnicode(userName_));
  if (!password_.empty()) database.Params()->SetValues(u"password", Utf8ToUnicode(password_));
  // Without it a server that does not answer holds the caller for minutes.
  database.Params()->SetValues(u"connect_timeout", IntToStr(connectTimeout_));
  // Nor, once connected, a server that stops answering.
  database.Params()->SetValues(u"reply_timeout", IntToStr(replyTimeout_));
}
