#pragma once
// The user name and password of the label library's database connection.
// They are settings, never part of the program: read from the settings file
// "$XDG_CONFIG_HOME/pellucor/database.ini" (~/.config/... when unset), or the
// file that PELLUCOR_DB_CONFIG names, section [connection], keys user_name
// and password; the environment variables PELLUCOR_DB_USER and
// PELLUCOR_DB_PASSWORD override the file. Nothing here logs or shows them.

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
  // Path of the settings file that Load reads.
  static std::string SettingsFile();

  // Puts user_name and password (those that are set) into the database's Params.
  void ApplyTo(TIBDatabase& database) const;

 private:
  std::string userName_;
  std::string password_;
};
