#pragma once
// The host's connection components wired as its label window has them:
// database IBDatabase1 with a read-committed transaction of its own and query
// IBQuery1 on both, for tests that run the host's statements.

#include <string>

#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBTransaction.h"
#include "platform/rtl/UnicodeString.h"

struct HostConnection {
  HostConnection();
  HostConnection(const HostConnection&) = delete;
  HostConnection& operator=(const HostConnection&) = delete;

  // Connects to the database file (no login prompt).
  void Open(const UnicodeString& databaseName);
  // Closes the query and opens it on the statement (UTF-8, sent as ANSI).
  void Select(const std::string& utf8Sql);

  TIBDatabase database{nullptr};
  TIBTransaction transaction{nullptr};
  TIBQuery query{nullptr};
};
