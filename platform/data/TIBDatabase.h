#pragma once
// A connection to a Firebird database through the client library. A database
// name "server:path" goes to that server; a bare path opens the file with the
// embedded engine, so no server is needed.
//
// Params are name=value lines: user_name, password, lc_ctype (the character
// set of the connection, WIN1252 unless given, so that 8-bit text arrives as
// ANSI), sql_role_name, connect_timeout (seconds to wait for a server to
// answer; the client library's default, 180, when not given). The values
// reach the client library in UTF-8, whatever the connection's character set.
// There is no login dialog: LoginPrompt is kept for forms, and the connection
// always uses the Params. The password is never put into a message.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/UnicodeString.h"

class TStrings;
class TStringList;
class TIBTransaction;
class TIBCustomDataSet;
namespace fbclient {
class ReplyWatch;
}

class TIBDatabase : public TComponent {
 public:
  explicit TIBDatabase(TComponent* owner);
  ~TIBDatabase() override;

  const char* ClassName() const override { return "TIBDatabase"; }

  const UnicodeString& DatabaseName() const { return databaseName_; }
  // Raises EDatabaseError while connected.
  void SetDatabaseName(const UnicodeString& name);
  TStrings* Params() const;
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool loginPrompt) { loginPrompt_ = loginPrompt; }
  TIBTransaction* DefaultTransaction() const { return defaultTransaction_; }
  void SetDefaultTransaction(TIBTransaction* transaction);
  const UnicodeString& ServerType() const { return serverType_; }
  void SetServerType(const UnicodeString& serverType) { serverType_ = serverType; }
  int SQLDialect() const { return sqlDialect_; }
  void SetSQLDialect(int dialect) { sqlDialect_ = dialect; }

  bool Connected() const { return handle_ != 0; }
  // Connecting raises EDatabaseError with the server's message when the
  // database cannot be opened. Disconnecting closes the data sets and ends
  // the transactions that use this connection.
  void SetConnected(bool connected);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // Runs one statement that returns no rows, in `transaction` (started when
  // needed; the default transaction when null).
  void ExecuteImmediate(const AnsiString& sql, TIBTransaction* transaction = nullptr);

  // The client library's handle (isc_db_handle); 0 while disconnected.
  std::uint32_t* Handle() { return &handle_; }
  void CheckConnected() const;

 private:
  friend class TIBTransaction;
  friend class TIBCustomDataSet;
  void Attach();
  void Detach();
  // The bound on the waits of the operations on this connection.
  fbclient::ReplyWatch* ReplyWatch() const { return replyWatch_.get(); }

  UnicodeString databaseName_;
  std::unique_ptr<TStringList> params_;
  bool loginPrompt_ = true;
  TIBTransaction* defaultTransaction_ = nullptr;
  UnicodeString serverType_ = u"IBServer";
  int sqlDialect_ = 3;
  std::uint32_t handle_ = 0;
  std::unique_ptr<fbclient::ReplyWatch> replyWatch_;
  std::vector<TIBTransaction*> transactions_;
  std::vector<TIBCustomDataSet*> dataSets_;
};
