#include "platform/data/TDatabaseCredentials.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/classes/TStrings.h"
#include "platform/data/TIBDatabase.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StrUtils.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool HasEnv(const char* name) { return std::getenv(name) != nullptr; }

std::string TrimBlanks(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

int Seconds(const std::string& text, int fallback) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  const bool whole = !text.empty() && end != nullptr && *end == '\0' && errno == 0;
  return whole && value >= 1 && value <= 3600 ? static_cast<int>(value) : fallback;
}

}  // namespace

std::string TDatabaseCredentials::SettingsFile() {
  if (HasEnv("PELLUCOR_DB_CONFIG")) return Env("PELLUCOR_DB_CONFIG");
  std::string base = Env("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = Env("HOME");
    if (home.empty()) return std::string();
    base = home + "/.config";
  }
  return base + "/pellucor/database.ini";
}

TDatabaseCredentials TDatabaseCredentials::Load() {
  TDatabaseCredentials c;
  std::string timeout;
  std::string replyTimeout;
  const std::string path = SettingsFile();
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::string section;
    while (in && std::getline(in, line)) {
      line = TrimBlanks(line);
      if (line.empty() || line[0] == ';' || line[0] == '#') continue;
      if (line.front() == '[' && line.back() == ']') {
        section = Lower(TrimBlanks(line.substr(1, line.size() - 2)));
        continue;
      }
      if (section != "connection") continue;
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = Lower(TrimBlanks(line.substr(0, eq)));
      const std::string value = TrimBlanks(line.substr(eq + 1));
      if (key == "user_name")
        c.userName_ = value;
      else if (key == "password")
        c.password_ = value;
      else if (key == "connect_timeout")
        timeout = value;
      else if (key == "reply_timeout")
        replyTimeout = value;
    }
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
