#pragma once
// The data-set filter: asks the user for the bounds of its definitions in the
// filter dialog, turns them into one condition, and applies it to a data set
// (its filter expression) or to an SQL query (its WHERE clause). Execute
// returns 1 when the report may go on, 2 when it must stop.
//
// Every value enters the condition as a quoted literal with its quotes
// doubled, so no entry can change the structure of the condition.

#include <memory>

#include "platform/classes/TStringList.h"
#include "platform/rtl/AnsiString.h"

class TDataSet;
class TQuery;
class TFVentanaFiltro;
class TFiltroDef;
struct TFiltroDefs;

// `value` as a literal of a condition: in single quotes, each quote inside doubled.
AnsiString QuotedFilterValue(const AnsiString& value);
// The condition of one definition with its current bounds; `forQuery` picks
// the date form of the query (month/day/year) over that of the data set
// (day/month/year). An empty bound sets no limit on its side (for the lower
// bound of a text range: empty values and those up to the upper bound); a
// definition with no bounds at all gives the empty text, which tests nothing.
AnsiString FilterCondition(const TFiltroDef& def, bool forQuery);
// The readable form of one definition's criteria: "Caption : from - to".
AnsiString FilterDescription(const TFiltroDef& def);

class TDBFiltro {
 public:
  // Filters `dataSet` (may be null); `defs` (not owned) null means nothing to ask.
  TDBFiltro(TDataSet* dataSet, TFiltroDefs* defs);
  // Filters an SQL query: see BindQuery.
  TDBFiltro(TQuery* query, TFiltroDefs* defs, bool whereOnly);
  ~TDBFiltro();
  TDBFiltro(const TDBFiltro&) = delete;
  TDBFiltro& operator=(const TDBFiltro&) = delete;

  // Binds `query` (not owned): its statement now is the one every run adds its
  // WHERE and ORDER BY lines to, and the one the destructor puts back.
  // `whereOnly` true: a run only stores its condition in FWhere.
  void BindQuery(TQuery* query, bool whereOnly);

  int Execute();

  int Result() const { return FResult; }
  const AnsiString& Description() const { return FDescription; }
  const AnsiString& Where() const { return FWhere; }
  bool Empty() const { return FEmpty; }
  TFVentanaFiltro* Dialog() const { return FDialog; }

 private:
  TDataSet* FDataSet = nullptr;
  TFiltroDefs* FDefs = nullptr;
  TFVentanaFiltro* FDialog = nullptr;
  int FResult = 0;
  AnsiString FDescription;
  TQuery* FQuery = nullptr;
  bool FWhereOnly = true;
  std::unique_ptr<TStringList> FSavedSQL;
  AnsiString FWhere;
  AnsiString FOrderBy;
  bool FEmpty = false;
};
