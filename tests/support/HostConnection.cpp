/*
 * Wires the components in the constructor so that the database and transaction each default to the
 * other and the query uses both; Open connects, and Select reruns the query with new text.
 */
#include "tests/support/HostConnection.h"

#include "platform/classes/TStrings.h"
#include "platform/rtl/AnsiString.h"

HostConnection::HostConnection() {
  database.SetName(u"IBDatabase1");
  database.SetLoginPrompt(false);
  transaction.SetDefaultDatabase(&database);
  // The transaction reads committed data and fails at once on a lock conflict instead of waiting.
  for (const char16_t* p : {u"read_committed", u"rec_version", u"nowait"}) transaction.Params()->Add(p);
  database.SetDefaultTransaction(&transaction);
  query.SetName(u"IBQuery1");
  query.SetDatabase(&database);
  query.SetTransaction(&transaction);
}

void HostConnection::Open(const UnicodeString& databaseName) {
  database.SetDatabaseName(databaseName);
  database.Open();
}

void HostConnection::Select(const std::string& utf8Sql) {
  // The query is closed before its SQL text is replaced.
  query.Close();
  query.SQL()->Clear();
  query.SQL()->Add(AnsiString(utf8Sql.c_str()));
  query.Open();
}
