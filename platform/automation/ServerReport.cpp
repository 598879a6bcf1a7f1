// The application, the report, its parameter and formula fields.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/automation/AutomationStatus.h"
#include "platform/automation/ReportServer.h"
#include "platform/automation/ServerObjects.h"
#include "platform/automation/TReportDocumentFile.h"
#include "platform/rtl/CodePage.h"

// Returns E_POINTER from the enclosing method when the out pointer is null, before anything is
// written through it.
#define REQUIRE_OUT(p) \
  if (!(p)) return E_POINTER

namespace ReportServer {

// Deletes the private copy made by the temporary-copy open method. The error_code overload of
// remove keeps a failed delete from throwing out of the destructor. It also runs when OpenReport
// fails after the copy was made.
TReportState::~TReportState() {
  if (!TempCopy.empty()) {
    std::error_code ec;
    std::filesystem::remove(TempCopy, ec);
  }
}

// Stores the description for the caller to fetch and hands the status back unchanged, so each
// error path is a single return Fail(...).
HRESULT Fail(HRESULT status, const UnicodeString& description) {
  SetLastErrorDescription(description);
  return status;
}

// Builds a 1-based range message: index 5 with 3 items gives "index 5 is outside 1..3", and an
// empty list gives "1..0".
HRESULT BadIndex(std::int32_t index, std::size_t count) {
  const std::string text = "index " + std::to_string(index) + " is outside 1.." + std::to_string(count);
  return Fail(DISP_E_BADINDEX, Utf8ToUnicode(text));
}

namespace {

// A private copy of the file in the temporary folder; the original stays
// untouched and unlocked while the report is open.
std::filesystem::path TemporaryCopy(const std::filesystem::path& original) {
  // mkstemp replaces the trailing XXXXXX in place and creates the file, so the name is unique and
  // the file already exists when the copy starts.
  std::string name = (std::filesystem::temp_directory_path() / "report-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int e = errno;
    throw EReportDocumentError(ReportDocumentFile::StatusFromErrno(e),
                               u"cannot make a temporary copy: " + Utf8ToUnicode(std::strerror(e)));
  }
  ::close(fd);
  std::error_code ec;
  // The descriptor is closed and the copy goes by name. overwrite_existing is needed because
  // mkstemp already created the empty target, and copy_file would otherwise fail on it.
  std::filesystem::copy_file(original, name, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    // Removes the empty placeholder so a failed copy leaves nothing in the temporary folder; every
    // copy failure is reported as E_ACCESSDENIED.
    std::filesystem::remove(name, ec);
    throw EReportDocumentError(E_ACCESSDENIED, Utf8ToUnicode("cannot copy " + original.string() + ": " + ec.message()));
  }
  return name;
}

}  // namespace

HRESULT TServerApplication::OpenReport(const UnicodeString& filePath, const Variant& openMethod, IReportPtr* report) {
  REQUIRE_OUT(report);
  // Cleared first so the out pointer is empty on every failure return below.
  report->reset();
  // Only an empty or integer variant passes; the message states what the argument must be.
  if (!openMethod.IsEmpty() && !openMethod.IsInt())
    return Fail(DISP_E_TYPEMISMATCH, u"the open method is a number");
  const std::int32_t method = openMethod.AsInt();
  if (method != crOpenReportByDefault && method != crOpenReportByTempCopy)
    return Fail(E_INVALIDARG, u"unknown open method");
  // An empty path fails before any file-system call, with the same status as a missing file.
  if (filePath.empty()) return Fail(HRESULT_FILE_NOT_FOUND, u"no report file named");
  const std::filesystem::path path(UnicodeToUtf8(filePath));
  try {
    // The state exists before the copy is made so that it owns the copy: on any early return its
    // destructor removes the temporary file.
    auto state = std::make_shared<TReportState>();
    if (method == crOpenReportByTempCopy) {
      std::error_code ec;
      // Checked before copying so a missing file yields HRESULT_FILE_NOT_FOUND rather than the
      // E_ACCESSDENIED of a failed copy; an error while checking counts as missing.
      if (!std::filesystem::exists(path, ec))
        return Fail(HRESULT_FILE_NOT_FOUND, u"no report file " + filePath);
      state->TempCopy = TemporaryCopy(path);
      try {
        state->Doc = ReportDocumentFile::Load(state->TempCopy);
      } catch (const EReportDocumentError& e) {
        // Name the file the caller gave, not the copy.
        UnicodeString message = e.Message;
        const UnicodeString copy = Utf8ToUnicode(state->TempCopy.string());
        // Swaps a leading copy path for the caller's path, so "/tmp/report-ab12cd: bad header"
        // becomes "<filePath>: bad header"; other messages pass unchanged.
        if (message.compare(0, copy.size(), copy) == 0) message.replace(0, copy.size(), filePath);
        return Fail(e.Status, message);
      }
    } else {
      state->Doc = ReportDocumentFile::Load(path);
    }
    *report = std::make_shared<TServerReport>(std::move(state));
    return S_OK;
  } catch (const EReportDocumentError& e) {
    return Fail(e.Status, e.Message);
  } catch (const std::bad_alloc&) {
    return Fail(E_OUTOFMEMORY, u"out of memory");
  }
}

HRESULT TServerReport::get_DisplayProgressDialog(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(state_->Doc->DisplayProgressDialog);
  return S_OK;
}
// Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE; the other put_ flags work the
// same way.
HRESULT TServerReport::put_DisplayProgressDialog(VARIANT_BOOL value) {
  state_->Doc->DisplayProgressDialog = value != 0;
  return S_OK;
}
HRESULT TServerReport::get_VerifyOnEveryPrint(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(state_->Doc->VerifyOnEveryPrint);
  return S_OK;
}
HRESULT TServerReport::put_VerifyOnEveryPrint(VARIANT_BOOL value) {
  state_->Doc->VerifyOnEveryPrint = value != 0;
  return S_OK;
}
HRESULT TServerReport::get_EnableParameterPrompting(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(state_->Doc->EnableParameterPrompting);
  return S_OK;
}
HRESULT TServerReport::put_EnableParameterPrompting(VARIANT_BOOL value) {
  state_->Doc->EnableParameterPrompting = value != 0;
  return S_OK;
}
HRESULT TServerReport::get_FieldMappingType(CRFieldMappingType* value) {
  REQUIRE_OUT(value);
  *value = state_->Doc->FieldMappingType;
  return S_OK;
}
HRESULT TServerReport::put_FieldMappingType(CRFieldMappingType value) {
  // Accepts any value in the closed range from crAutoFieldMapping to crEventFieldMapping and
  // leaves the document unchanged otherwise.
  if (value < crAutoFieldMapping || value > crEventFieldMapping) return Fail(E_INVALIDARG, u"unknown field mapping");
  state_->Doc->FieldMappingType = value;
  return S_OK;
}
// Each call makes a new collection over the same shared state; its Count and Item read the
// document at call time, so later additions show.
HRESULT TServerReport::get_ParameterFields(IParameterFieldDefinitionsPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerParameterFields>(state_);
  return S_OK;
}
HRESULT TServerReport::get_Database(IDatabasePtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerDatabase>(state_);
  return S_OK;
}
HRESULT TServerReport::get_Areas(IAreasPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerAreas>(state_);
  return S_OK;
}
HRESULT TServerReport::get_FormulaFields(IFormulaFieldDefinitionsPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerFormulas>(state_);
  return S_OK;
}
HRESULT TServerReport::Save(const UnicodeString& filePath) {
  UnicodeString error;
  // Writes the in-memory document, edits included, to the given path. A failing status goes out
  // with the text Save filled in, and other success codes pass through.
  const HRESULT hr = ReportDocumentFile::Save(*state_->Doc, std::filesystem::path(UnicodeToUtf8(filePath)), &error);
  return FAILED(hr) ? Fail(hr, error) : hr;
}

HRESULT TServerParameterFields::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(state_->Doc->Parameters.size());
  return S_OK;
}
HRESULT TServerParameterFields::Item(std::int32_t index, IParameterFieldDefinitionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = state_->Doc->Parameters;
  // Items are 1-based: with 3 parameters, index 3 maps to list[2], and 0 or 4 fail. The wrapper
  // keeps a raw pointer to a node the list owns by unique_ptr.
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerParameterField>(state_, list[index - 1].get());
  return S_OK;
}

// Returns the reference form, so a parameter named Region gives "{?Region}";
// get_ParameterFieldName returns the bare name.
HRESULT TServerParameterField::get_Name(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = u"{?" + node_->Name + u"}";
  return S_OK;
}
HRESULT TServerParameterField::get_ParameterFieldName(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Name;
  return S_OK;
}
HRESULT TServerParameterField::get_Prompt(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Prompt;
  return S_OK;
}

HRESULT TServerFormulas::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(state_->Doc->Formulas.size());
  return S_OK;
}
HRESULT TServerFormulas::Item(std::int32_t index, IFormulaFieldDefinitionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = state_->Doc->Formulas;
  // Same 1-based check as for parameters; the raw node pointer survives Add growing the list,
  // since the list holds unique_ptrs.
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerFormula>(state_, list[index - 1].get());
  return S_OK;
}
HRESULT TServerFormulas::Add(const UnicodeString& name, const UnicodeString& text, IFormulaFieldDefinitionPtr* field) {
  REQUIRE_OUT(field);
  field->reset();
  // Checks run before any change: "Total 2" fails IsPlainName, and an exact, case-sensitive match
  // with an existing formula is refused.
  if (!IsPlainName(name)) return Fail(E_INVALIDARG, u"a formula name holds letters, digits and _ only: " + name);
  if (state_->Doc->FindFormula(name)) return Fail(E_INVALIDARG, u"the report already has a formula " + name);
  *field = std::make_shared<TServerFormula>(state_, &state_->Doc->AddFormula(name, text));
  return S_OK;
}

// Returns the reference form from FormulaFieldText, e.g. "{@Total}" for a formula named Total.
HRESULT TServerFormula::get_Name(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = FormulaFieldText(*node_);
  return S_OK;
}
// Reports crStringField for every formula, whatever its text.
HRESULT TServerFormula::get_ValueType(CRFieldValueType* value) {
  REQUIRE_OUT(value);
  *value = crStringField;
  return S_OK;
}
HRESULT TServerFormula::get_FormulaFieldName(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Name;
  return S_OK;
}
HRESULT TServerFormula::get_Text(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Text;
  return S_OK;
}
// Stores the text as given, with no check of its content.
HRESULT TServerFormula::put_Text(const UnicodeString& value) {
  node_->Text = value;
  return S_OK;
}

}  // namespace ReportServer

// Each call makes a new application object.
HRESULT CreateReportDocumentServer(IApplicationPtr* application) {
  REQUIRE_OUT(application);
  *application = std::make_shared<ReportServer::TServerApplication>();
  return S_OK;
}
