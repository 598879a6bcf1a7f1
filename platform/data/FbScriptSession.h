#pragma once
// A plain connection for making database files with the embedded engine (no
// server) and filling them with statements: what the sample-database tool and
// the test databases need, without components. The user is SYSDBA and text is
// WIN1252; statements are written in UTF-8 and reach the database as ANSI
// (Windows-1252) text, so accented literals arrive as the host would store
// them. Failures raise EDatabaseError naming what was being done.

#include <ibase.h>

#include <string>

class FbScriptSession {
 public:
  // Makes the file (page size 8192, DEFAULT CHARACTER SET WIN1252); it must
  // not exist yet.
  static void CreateDatabase(const std::string& path);

  // Attaches to the file. Without forced writes the engine does not wait for
  // each page to reach the disk: many times faster for a file made in one go.
  explicit FbScriptSession(const std::string& path, bool forcedWrites = true);
  // Rolls back a transaction still open, then detaches.
  ~FbScriptSession();
  FbScriptSession(const FbScriptSession&) = delete;
  FbScriptSession& operator=(const FbScriptSession&) = delete;

  void StartTransaction();
  // Runs one statement in the open transaction; on failure the transaction is
  // rolled back before the error is raised.
  void Execute(const std::string& utf8Sql);
  void Commit();
  // One statement in a transaction of its own, committed.
  void Run(const std::string& utf8Sql);

 private:
  isc_db_handle db_ = 0;
  isc_tr_handle tr_ = 0;
};
