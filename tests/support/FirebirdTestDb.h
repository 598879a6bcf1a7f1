#pragma once
// A Firebird database file made for one test with the embedded engine (no
// server): created in its own temporary folder with DEFAULT CHARACTER SET
// WIN1252 and user SYSDBA, then given the statements the test needs. The
// folder and the file go when the object goes.
//
// Statements are written in UTF-8 and reach the database as ANSI
// (Windows-1252) text, so accented literals arrive as the host would store
// them. Each Execute call runs its statements in one transaction and commits;
// no connection is kept between calls, so the file can be opened by anyone
// (another process included) in between.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/UnicodeString.h"
#include "tests/support/TempDir.h"

class FirebirdTestDb {
 public:
  // Creates the database; then runs `statements` (DDL first is fine: a
  // statement that defines metadata is committed before the next one runs).
  explicit FirebirdTestDb(const std::vector<std::string>& statements = {}, const std::string& fileName = "test.fdb");
  ~FirebirdTestDb();
  FirebirdTestDb(const FirebirdTestDb&) = delete;
  FirebirdTestDb& operator=(const FirebirdTestDb&) = delete;

  // Runs each statement in its own committed transaction (so DDL and DML mix).
  void Execute(const std::vector<std::string>& statements);
  void Execute(const std::string& statement) { Execute(std::vector<std::string>{statement}); }
  // Runs every statement in one transaction, committed at the end (bulk DML).
  void ExecuteBatch(const std::vector<std::string>& statements);

  // The file's path; a bare path, which the data components open embedded.
  const std::filesystem::path& Path() const { return path_; }
  UnicodeString DatabaseName() const;
  const std::filesystem::path& Folder() const { return dir_.Path(); }

 private:
  void Run(const std::vector<std::string>& statements, bool eachCommitted);

  TempDir dir_;
  std::filesystem::path path_;
};
