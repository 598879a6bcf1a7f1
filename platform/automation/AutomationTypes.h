#pragma once
// The vocabulary of the report automation layer: status codes, reference-
// counted interface pointers, the automation variant and the enumerations of
// the report server's type library.
//
// Every call returns a 32-bit status (negative means failure) and gives its
// value through an out parameter. Indices start at 1, lengths are twips,
// Booleans are 0 or 1 (any non-zero value written counts as true), strings are
// UTF-16.

#include <cstdint>
#include <memory>
#include <variant>

#include "platform/rtl/UnicodeString.h"

using HRESULT = std::int32_t;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The status codes the server gives. Their system messages are in
// AutomationStatus.h; codes of the server's own facility have none.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
// Win32 errors seen through HRESULT_FROM_WIN32.
constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT HRESULT_PATH_NOT_FOUND = static_cast<HRESULT>(0x80070003u);
constexpr HRESULT HRESULT_SHARING_VIOLATION = static_cast<HRESULT>(0x80070020u);
constexpr HRESULT HRESULT_DISK_FULL = static_cast<HRESULT>(0x80070070u);
constexpr HRESULT HRESULT_FILE_CORRUPT = static_cast<HRESULT>(0x80070570u);
constexpr HRESULT HRESULT_UNSUPPORTED_TYPE = static_cast<HRESULT>(0x8007065Eu);
// The report server's own facility (no system message): a field, table or
// formula name the report does not know.
constexpr HRESULT CRERR_UNKNOWN_FIELD = static_cast<HRESULT>(0x80047001u);

// Reference-counted interface pointer. A child object keeps its report alive,
// as a COM child holds a reference on its parent.
template <class T>
using ComPtr = std::shared_ptr<T>;

// Root of every interface, so that one object can be asked for another of
// its interfaces (QueryInterface below).
class IUnknown {
 public:
  virtual ~IUnknown() = default;

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
};

// Dispatch interfaces (every object of the report server is one).
class IDispatch : public virtual IUnknown {};

// Asks `from` for interface T: S_OK with *out set, or E_NOINTERFACE with
// *out null (also when `from` is null).
template <class T, class U>
HRESULT QueryInterface(const ComPtr<U>& from, ComPtr<T>* out) {
  if (!out) return E_POINTER;
  *out = std::dynamic_pointer_cast<T>(from);
  return *out ? S_OK : E_NOINTERFACE;
}

// The automation variant for optional and loosely typed arguments: empty
// (argument omitted), a 32-bit integer, a string or an object reference.
class OleVariant {
 public:
  OleVariant() = default;
  OleVariant(std::int32_t value) : value_(value) {}  // NOLINT: as VARIANT converts
  OleVariant(const char16_t* text) : value_(UnicodeString(text)) {}  // NOLINT
  OleVariant(UnicodeString text) : value_(std::move(text)) {}  // NOLINT
  template <class T>
  OleVariant(const ComPtr<T>& object)  // NOLINT
      : value_(std::static_pointer_cast<IUnknown>(object)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsInt() const { return std::holds_alternative<std::int32_t>(value_); }
  bool IsString() const { return std::holds_alternative<UnicodeString>(value_); }
  bool IsObject() const { return std::holds_alternative<ComPtr<IUnknown>>(value_); }

  // Values; the wrong kind gives 0, an empty text or null.
  std::int32_t AsInt() const { return IsInt() ? std::get<std::int32_t>(value_) : 0; }
  UnicodeString AsString() const { return IsString() ? std::get<UnicodeString>(value_) : UnicodeString(); }
  ComPtr<IUnknown> AsObject() const { return IsObject() ? std::get<ComPtr<IUnknown>>(value_) : nullptr; }

 private:
  std::variant<std::monostate, std::int32_t, UnicodeString, ComPtr<IUnknown>> value_;
};

// Under its usual name. The class itself is named OleVariant so that its
// symbols never meet those of the data layer's Variant in one program.
using Variant = OleVariant;

using VARIANT_BOOL = std::int16_t;
using OLE_COLOR = std::uint32_t;  // 0x00BBGGRR: 255 is pure red

// The OLE currency type: a fixed-point value times 10000.
struct CY {
  std::int64_t int64 = 0;
};

// Values of the report server's type library.
enum CRAreaKind : std::int32_t {
  crReportHeader = 1,
  crPageHeader = 2,
  crGroupHeader = 3,
  crDetail = 4,
  crGroupFooter = 5,
  crPageFooter = 7,
  crReportFooter = 8,
};

enum CRLinkJoinType : std::int32_t {
  crJTEqual = 4,
  crJTLeftOuter = 5,
  crJTRightOuter = 6,
  crJTOuter = 7,
  crJTGreaterThan = 8,
  crJTLessThan = 9,
  crJTGreaterOrEqual = 10,
  crJTLessOrEqual = 11,
  crJTNotEqual = 12,
  crJTAdvance = 13,
};

enum CRLinkLookUpType : std::int32_t {
  crLTLookupParallel = 1,
  crLTLookupProduct = 2,
  crLTLookupSeries = 3,
};

enum CRAlignment : std::int32_t {
  crDefaultAlign = 0,
  crLeftAlign = 1,
  crHorCenterAlign = 2,
  crRightAlign = 3,
  crJustified = 4,
};

enum CRFieldMappingType : std::int32_t {
  crAutoFieldMapping = 0,
  crPromptFieldMapping = 1,
  crEventFieldMapping = 2,
};

enum CRReportObjectKind : std::int32_t {
  crFieldObject = 1,
  crTextObject = 2,
  crBlobFieldObject = 9,
};

// Condition formulas of a section or an area; only the suppress condition is
// used, other type numbers are kept as they are given.
enum CRSectionAreaFormulaType : std::int32_t {
  crSectionAreaSuppressConditionFormulaType = 0,
};

enum CRFieldValueType : std::int32_t {
  crInt16sField = 1,
  crInt32sField = 3,
  crNumberField = 7,
  crCurrencyField = 8,
  crBooleanField = 9,
  crDateField = 10,
  crTimeField = 11,
  crStringField = 12,
  crPersistentMemoField = 14,
  crBlobField = 15,
  crDateTimeField = 16,
  crUnknownField = 17,
};

// Ways of opening a report in IApplication::OpenReport.
enum CROpenReportMethod : std::int32_t {
  crOpenReportByDefault = 0,
  crOpenReportByTempCopy = 1,
};
