/*
 * Builds filter conditions from filter definitions and applies them either to a data set's filter
 * expression or by rewriting an SQL query. A TDBFiltro copies the query's statement when it is
 * bound. Each Execute shows the dialog and joins the conditions of the definitions with AND. It
 * then stores that condition, rewrites and reopens the query, or filters the data set. The
 * destructor takes the filter off the data set and puts the query's statement back.
 */
#include "common/Dbfiltro.h"

#include <exception>

#include "common/Filtro.h"
#include "common/Ustringsutils.h"
#include "common/uVentanaFiltro.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TQuery.h"
#include "platform/ui/Dialogs.h"

namespace {

// Sets the filter and leaves the data set open. An open data set is filtered
// in place rather than closed and opened again: closing a memory data set
// would throw its records away.
void ApplyFilter(TDataSet* dataSet, const UnicodeString& filter, bool filtered) {
  // Filtering is switched off before the expression changes and switched on only after the new one
  // is set, so the expression being replaced is never applied.
  if (!filtered) dataSet->SetFiltered(false);
  dataSet->SetFilter(filter);
  if (filtered) dataSet->SetFiltered(true);
  if (!dataSet->Active()) dataSet->Open();
}

void Unfilter(TDataSet* dataSet) {
  ApplyFilter(dataSet, UnicodeString(), false);
}

void ShowNotice(const char* text) {
  MessageBox(AnsiString(text).ToUnicode(), u"Aviso", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

AnsiString QuotedFilterValue(const AnsiString& value) {
  // Example: O'Brien becomes 'O''Brien'.
  std::string quoted = "'";
  for (char c : value.Bytes()) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  quoted += '\'';
  return AnsiString::FromBytes(std::move(quoted));
}

AnsiString FilterCondition(const TFiltroDef& def, bool forQuery) {
  const AnsiString& c = def.FColumn;
  if (def.FKind == fkDate) {
    // A bound that is not eight characters converts to empty and is left out.
    const AnsiString from = forQuery ? DigitsToDateMDY(def.FFrom) : DigitsToDateDMY(def.FFrom);
    const AnsiString to = forQuery ? DigitsToDateMDY(def.FTo) : DigitsToDateDMY(def.FTo);
    // A bound that is no date sets no limit: an empty literal would not
    // compare with a date column at all.
    AnsiString condition;
    if (!from.IsEmpty()) condition = c + " >= " + QuotedFilterValue(from);
    if (!to.IsEmpty()) {
      if (!condition.IsEmpty()) condition += " AND ";
      condition += c + " <= " + QuotedFilterValue(to);
    }
    return condition;
  }
  const bool hasFrom = !def.FFrom.IsEmpty();
  const bool hasTo = !def.FTo.IsEmpty();
  if (hasFrom && hasTo)
    return "(" + c + " >= " + QuotedFilterValue(def.FFrom) + " AND " + c +
           " <= " + QuotedFilterValue(def.FTo) + ")";
  // Only an upper bound: empty values pass as well as those up to the bound.
  if (hasTo) return "(" + c + " = '' OR " + c + " <= " + QuotedFilterValue(def.FTo) + ")";
  // No upper bound: no upper limit.
  if (hasFrom) return "(" + c + " >= " + QuotedFilterValue(def.FFrom) + ")";
  return AnsiString();
}

AnsiString FilterDescription(const TFiltroDef& def) {
  return def.FCaption + " : " + def.FFrom + " - " + def.FTo;
}

TDBFiltro::TDBFiltro(TDataSet* dataSet, TFiltroDefs* defs) : FDataSet(dataSet) {
  if (defs) FOrderBy = defs->OrderBy;
  // Any filter left on the data set is removed at once, and a closed data set is opened.
  if (FDataSet) Unfilter(FDataSet);
  FDefs = defs;
}

TDBFiltro::TDBFiltro(TQuery* query, TFiltroDefs* defs, bool whereOnly)
    : TDBFiltro(static_cast<TDataSet*>(nullptr), defs) {
  BindQuery(query, whereOnly);
}

void TDBFiltro::BindQuery(TQuery* query, bool whereOnly) {
  FQuery = query;
  FWhereOnly = whereOnly;
  FSavedSQL.reset();
  if (query) {
    // The statement as it is now is copied, so every run starts from it rather than from the
    // statement of an earlier run.
    FSavedSQL = std::make_unique<TStringList>();
    FSavedSQL->Assign(*query->SQL());
  }
}

TDBFiltro::~TDBFiltro() {
  // A destructor cannot report; what fails here leaves the data as it is.
  try {
    if (FDataSet) Unfilter(FDataSet);
  } catch (const std::exception&) {
  }
  try {
    if (FQuery) {
      // The query is closed and unprepared before its statement is replaced.
      FQuery->Close();
      if (FQuery->Prepared()) FQuery->Unprepare();
      if (FSavedSQL) FQuery->SQL()->Assign(*FSavedSQL);
    }
  } catch (const std::exception&) {
  }
}

int TDBFiltro::Execute() {
  if (FDefs == nullptr) {
    // No definitions means nothing to ask, and the run may go on.
    FResult = 1;
    return FResult;
  }
  std::unique_ptr<TFVentanaFiltro> dialog = std::make_unique<TFVentanaFiltro>(FDefs, nullptr);
  FDialog = dialog.get();
  // Clears FDialog on every return from Execute. Declared after the owning pointer, it runs before
  // the dialog is destroyed, so Dialog() never hands out a freed window.
  struct Release {
    TFVentanaFiltro*& dialog;
    ~Release() { dialog = nullptr; }
  } release{FDialog};

  FDescription = AnsiString();
  AnsiString condition;
  FResult = FDialog->ShowModal();
  if (FResult != 1) return FResult;

  const bool forQuery = FQuery != nullptr;
  for (int i = 0; i < FDefs->DefCount(); ++i) {
    const TFiltroDef* def = FDefs->DefAt(i);
    if (def == nullptr) continue;
    // Each definition adds its description, even one without bounds.
    if (i > 0) FDescription += " ** ";
    FDescription += FilterDescription(*def);
    // A definition without bounds tests nothing, and so adds no " AND ".
    const AnsiString part = FilterCondition(*def, forQuery);
    if (part.IsEmpty()) continue;
    if (!condition.IsEmpty()) condition += " AND ";
    condition += part;
  }
  FEmpty = false;

  if (FQuery) {
    FWhere = condition;
    // With whereOnly the condition is only stored, and FEmpty stays false.
    if (!FWhereOnly) {
      FQuery->Close();
      if (FQuery->Prepared()) FQuery->Unprepare();
      TStrings* sql = FQuery->SQL();
      // Rebuilt from the saved statement, so the WHERE and ORDER BY lines of an earlier run do not
      // pile up.
      sql->Clear();
      if (FSavedSQL) sql->Assign(*FSavedSQL);
      if (!FWhere.IsEmpty()) sql->Add("WHERE " + FWhere);
      if (!FOrderBy.IsEmpty()) sql->Add("ORDER BY " + FOrderBy);
      try {
        if (!FQuery->Prepared()) FQuery->Prepare();
        FQuery->Open();
      } catch (const std::exception&) {
        ShowNotice("Error en Query...\n\n");
        FResult = 2;
      }
      // A query that did not open counts as empty.
      FEmpty = !FQuery->Active() || FQuery->IsEmpty();
    }
  }
  if (FDataSet) {
    ApplyFilter(FDataSet, condition.ToUnicode(), true);
    FEmpty = FDataSet->IsEmpty();
  }
  if (FEmpty) {
    ShowNotice("No hay ningún registro que cumple los criterios de filtro...\n\n");
    FResult = 2;
  }
  return FResult;
}
