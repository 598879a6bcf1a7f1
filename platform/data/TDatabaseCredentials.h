#pragma once
// The user name and password of the label library's database connection,
// and how long it waits for a server. They are settings, never part of the
// program: read from the settings file "pellucor/database.ini" in the user's
// configuration folder (ShellFolders::ConfigHome), or the file that
// PELLUCOR_DB_CONFIG names, an ini file in UTF-8 (TIniFile's rules), section
// [connection], keys user_name, password, connect_timeout and reply_timeout;
// the environment variables PELLUCOR_DB_USER, PELLUCOR_DB_PASSWORD,
// PELLUCOR_DB_CONNECT_TIMEOUT and PELLUCOR_DB_REPLY_TIMEOUT override the
// file. Nothing here logs or shows
// the user name or the password.

#include <string>

#include "platform/rtl/UnicodeString.h"

class TIBDatabase;

class TDatabaseCredentials {
 public:
  // Reads the settings now; a missing file or key leaves that value empty.
  static TDatabaseCredentials Load();

  const std::string& UserName() const { return userName_; }
  // For handing to the client library only.
  const std::string& Password() const { return password_; }
  // Seconds that a connection waits for a server to answer, 1 to 3600; a
  // setting that is no such number gives the default.
  int ConnectTimeout() const { return connectTimeout_; }
  static constexpr int kDefaultConnectTimeout = 5;
  // Seconds that one operation of the connection (running the statement,
  // fetching rows) waits for a server that has stopped answering, 1 to 3600.
  int ReplyTimeout() const { return replyTimeout_; }
  static constexpr int kDefaultReplyTimeout = 60;
  // Path of the settings file that Load reads.
  static std::string SettingsFile();

  // Puts user_name and password (those that are set), connect_timeout and
  // reply_timeout into the database's Params.
  void ApplyTo(TIBDatabase& database) const;

 private:
  std::string userName_;  // UTF-8, as the settings file
  std::string password_;
  int connectTimeout_ = kDefaultConnectTimeout;
  int replyTimeout_ = kDefaultReplyTimeout;
};
