// The layout of a report: areas, sections, report objects and their fonts.
#include <algorithm>

#include "platform/automation/ServerObjects.h"
#include "platform/automation/TextMetrics.h"

// Same early return of E_POINTER for a null out-pointer as in the database file.
#define REQUIRE_OUT(p) \
  if (!(p)) return E_POINTER

namespace ReportServer {

namespace {

// Height of every section Sections::Add creates, in the same units as Width and Height.
constexpr std::int32_t kNewSectionHeight = 240;
// CY keeps its value times 10000, so 1000 points is 10,000,000 and put_Size accepts 0.0001 to 1000
// points.
constexpr std::int64_t kMaxFontSize = 1000 * 10000LL;  // points x 10000

// The font of a text or field object, under both of its interfaces.
class TServerFont : public IFontDisp, public IFont {
 public:
  // A view on the Font of one object node; section_ is held only so that each setter can refit the
  // section.
  TServerFont(StatePtr state, TReportSection* section, TReportObject* node)
      : state_(std::move(state)), section_(section), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override {
    REQUIRE_OUT(value);
    *value = node_->Font.Name;
    return S_OK;
  }
  HRESULT put_Name(const UnicodeString& value) override {
    if (value.empty()) return Fail(E_INVALIDARG, u"a font needs a name");
    node_->Font.Name = value;
    return Changed();
  }
  HRESULT get_Size(CY* value) override {
    REQUIRE_OUT(value);
    // Size is a double; times 10000 plus 0.5 then truncated rounds it, so a size of 8.25 gives
    // 82500 even if the product comes out as 82499.9999.
    value->int64 = static_cast<std::int64_t>(node_->Font.Size * 10000 + 0.5);
    return S_OK;
  }
  HRESULT put_Size(CY value) override {
    if (value.int64 <= 0 || value.int64 > kMaxFontSize) return Fail(E_INVALIDARG, u"font size out of range");
    // A caller's 120000 is stored as the double 12.0.
    node_->Font.Size = static_cast<double>(value.int64) / 10000;
    return Changed();
  }
  HRESULT get_Bold(VARIANT_BOOL* value) override {
    REQUIRE_OUT(value);
    *value = Bool(node_->Font.Bold);
    return S_OK;
  }
  HRESULT put_Bold(VARIANT_BOOL value) override {
    node_->Font.Bold = value != 0;
    return Changed();
  }
  HRESULT get_Italic(VARIANT_BOOL* value) override {
    REQUIRE_OUT(value);
    *value = Bool(node_->Font.Italic);
    return S_OK;
  }
  HRESULT put_Italic(VARIANT_BOOL value) override {
    node_->Font.Italic = value != 0;
    return Changed();
  }

 private:
  // Sizes the server chose follow the font.
  HRESULT Changed() {
    // Auto-sizing comes first so that Fit is handed the object with the sizes the new font gives
    // it.
    TextMetrics::ApplyAutoSize(*node_);
    section_->Fit(*node_);
    return S_OK;
  }

  StatePtr state_;
  TReportSection* section_;
  TReportObject* node_;
};

// What every report object does, over the interface Base.
template <class Base>
class TObjectBase : public Base {
 public:
  // Every report object view carries the state, the section it sits in and its node; neither raw
  // pointer is owned by the view.
  TObjectBase(StatePtr state, TReportSection* section, TReportObject* node)
      : state_(std::move(state)), section_(section), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override {
    REQUIRE_OUT(value);
    *value = node_->Name;
    return S_OK;
  }
  HRESULT get_Kind(CRReportObjectKind* value) override {
    REQUIRE_OUT(value);
    *value = node_->Kind;
    return S_OK;
  }
  HRESULT get_Left(std::int32_t* value) override {
    REQUIRE_OUT(value);
    *value = node_->Left;
    return S_OK;
  }
  // Unlike put_Top and put_Height, a horizontal move does not call Fit.
  HRESULT put_Left(std::int32_t value) override {
    node_->Left = value;
    return S_OK;
  }
  HRESULT get_Top(std::int32_t* value) override {
    REQUIRE_OUT(value);
    *value = node_->Top;
    return S_OK;
  }
  // Fit runs after the new top is stored, so it sees the moved object.
  HRESULT put_Top(std::int32_t value) override {
    node_->Top = value;
    section_->Fit(*node_);
    return S_OK;
  }
  HRESULT get_Width(std::int32_t* value) override {
    REQUIRE_OUT(value);
    *value = node_->Width;
    return S_OK;
  }
  // Clearing AutoWidth marks the width as the caller's, not the server's; unlike the height
  // setter, no Fit follows.
  HRESULT put_Width(std::int32_t value) override {
    if (value < 0) return Fail(E_INVALIDARG, u"a width cannot be negative");
    node_->Width = value;
    node_->AutoWidth = false;
    return S_OK;
  }
  HRESULT get_Height(std::int32_t* value) override {
    REQUIRE_OUT(value);
    *value = node_->Height;
    return S_OK;
  }
  HRESULT put_Height(std::int32_t value) override {
    if (value < 0) return Fail(E_INVALIDARG, u"a height cannot be negative");
    // Stored and marked as the caller's before Fit, so Fit works with the new height.
    node_->Height = value;
    node_->AutoHeight = false;
    section_->Fit(*node_);
    return S_OK;
  }
  HRESULT get_Suppress(VARIANT_BOOL* value) override {
    REQUIRE_OUT(value);
    *value = Bool(node_->Suppress);
    return S_OK;
  }
  HRESULT put_Suppress(VARIANT_BOOL value) override {
    node_->Suppress = value != 0;
    return S_OK;
  }
  HRESULT get_CanGrow(VARIANT_BOOL* value) override {
    REQUIRE_OUT(value);
    *value = Bool(node_->CanGrow);
    return S_OK;
  }
  HRESULT put_CanGrow(VARIANT_BOOL value) override {
    node_->CanGrow = value != 0;
    return S_OK;
  }

 protected:
  StatePtr state_;
  TReportSection* section_;
  TReportObject* node_;
};

// Adds font, alignment and text colour for the text and field objects; members are reached through
// this-> because they live in a dependent base class.
template <class Base>
class TFormattedBase : public TObjectBase<Base> {
 public:
  using TObjectBase<Base>::TObjectBase;
  HRESULT get_Font(IFontDispPtr* value) override {
    REQUIRE_OUT(value);
    *value = std::make_shared<TServerFont>(this->state_, this->section_, this->node_);
    return S_OK;
  }
  HRESULT get_HorAlignment(CRAlignment* value) override {
    REQUIRE_OUT(value);
    *value = this->node_->Alignment;
    return S_OK;
  }
  HRESULT put_HorAlignment(CRAlignment value) override {
    // Accepts every value from crDefaultAlign to crJustified inclusive.
    if (value < crDefaultAlign || value > crJustified) return Fail(E_INVALIDARG, u"unknown alignment");
    this->node_->Alignment = value;
    return S_OK;
  }
  HRESULT get_TextColor(OLE_COLOR* value) override {
    REQUIRE_OUT(value);
    *value = this->node_->TextColor;
    return S_OK;
  }
  HRESULT put_TextColor(OLE_COLOR value) override {
    // Only the low 24 bits may be set: 0x00FF0000 is accepted, while a value with a high byte,
    // such as 0x80000005, is refused.
    if (value > 0xFFFFFF) return Fail(E_INVALIDARG, u"a colour is 0x00BBGGRR");
    this->node_->TextColor = value;
    return S_OK;
  }
};

// A picture object exposes only the common members and its field, with no font or alignment.
class TServerBlobObject : public TObjectBase<IBlobFieldObject> {
 public:
  using TObjectBase::TObjectBase;
  HRESULT get_Field(UnicodeString* value) override {
    REQUIRE_OUT(value);
    *value = node_->Field;
    return S_OK;
  }
};

class TServerTextObject : public TFormattedBase<ITextObject> {
 public:
  using TFormattedBase::TFormattedBase;
  HRESULT get_Text(UnicodeString* value) override {
    REQUIRE_OUT(value);
    *value = node_->Text;
    return S_OK;
  }
  HRESULT put_Text(const UnicodeString& value) override {
    node_->Text = value;
    // A new text can change the sizes the server chose, so auto-size then Fit run in the same
    // order as after a font change.
    TextMetrics::ApplyAutoSize(*node_);
    section_->Fit(*node_);
    return S_OK;
  }
};

class TServerFieldObject : public TFormattedBase<IFieldObject> {
 public:
  using TFormattedBase::TFormattedBase;
  HRESULT get_Field(UnicodeString* value) override {
    REQUIRE_OUT(value);
    *value = node_->Field;
    return S_OK;
  }
};

// The report that holds a state, as its own interface object.
IReportPtr ReportOf(const StatePtr& state) { return std::make_shared<TServerReport>(state); }

}  // namespace

// Picks the view class by the node's kind; any kind other than the three listed gives nullptr.
IReportObjectPtr MakeReportObject(const StatePtr& state, TReportSection* section, TReportObject* node) {
  switch (node->Kind) {
    case crTextObject: return std::make_shared<TServerTextObject>(state, section, node);
    case crFieldObject: return std::make_shared<TServerFieldObject>(state, section, node);
    case crBlobFieldObject: return std::make_shared<TServerBlobObject>(state, section, node);
  }
  return nullptr;
}

HRESULT TServerAreas::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(state_->Doc->Areas.size());
  return S_OK;
}
HRESULT TServerAreas::Item(std::int32_t index, IAreaPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = state_->Doc->Areas;
  // 1-based, as in every collection here.
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerArea>(state_, list[index - 1].get());
  return S_OK;
}

HRESULT TServerArea::get_Name(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Name;
  return S_OK;
}
HRESULT TServerArea::get_Kind(CRAreaKind* value) {
  REQUIRE_OUT(value);
  *value = node_->Kind;
  return S_OK;
}
HRESULT TServerArea::get_Sections(ISectionsPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerSections>(state_, node_);
  return S_OK;
}
HRESULT TServerArea::get_Suppress(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(node_->Suppress);
  return S_OK;
}
HRESULT TServerArea::put_Suppress(VARIANT_BOOL value) {
  node_->Suppress = value != 0;
  return S_OK;
}
HRESULT TServerArea::get_ResetPageNumberAfter(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(node_->ResetPageNumberAfter);
  return S_OK;
}
HRESULT TServerArea::put_ResetPageNumberAfter(VARIANT_BOOL value) {
  node_->ResetPageNumberAfter = value != 0;
  return S_OK;
}
HRESULT TServerArea::get_GroupConditionField(ComPtr<IDispatch>* value) {
  REQUIRE_OUT(value);
  // Cleared first: only group header and footer areas have a condition field, and for others the
  // call succeeds with an empty pointer.
  value->reset();
  if (node_->Kind != crGroupHeader && node_->Kind != crGroupFooter) return S_OK;
  // The stored name is resolved against the document; a database field gives a field view, a
  // formula a formula view, and a name that resolves to neither leaves the pointer empty with
  // S_OK.
  const TResolvedField field = state_->Doc->ResolveField(node_->GroupConditionField);
  if (field.Field)
    *value = std::make_shared<TServerField>(state_, field.Table, field.Field);
  else if (field.Formula)
    *value = std::make_shared<TServerFormula>(state_, field.Formula);
  return S_OK;
}
HRESULT TServerArea::get_Parent(IReportPtr* value) {
  REQUIRE_OUT(value);
  *value = ReportOf(state_);
  return S_OK;
}

HRESULT TServerSections::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(area_->Sections.size());
  return S_OK;
}
HRESULT TServerSections::Item(std::int32_t index, ISectionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = area_->Sections;
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerSection>(state_, area_, list[index - 1].get());
  return S_OK;
}
// A negative index is refused; one larger than the count is clamped, so with 2 sections index 0
// inserts first and index 5 appends as the third.
HRESULT TServerSections::Add(std::int32_t index, ISectionPtr* section) {
  REQUIRE_OUT(section);
  section->reset();
  if (index < 0) return Fail(DISP_E_BADINDEX, u"a section position cannot be negative");
  auto node = std::make_unique<TReportSection>();
  node->Name = state_->Doc->FreeSectionName();
  // A new section takes the width of the area's first section, or the document's width when the
  // area has none.
  node->Width = area_->Sections.empty() ? state_->Doc->Width : area_->Sections.front()->Width;
  node->Height = kNewSectionHeight;
  // The raw pointer is taken before the move, as node is empty afterwards; the section itself does
  // not move, since the vector holds unique_ptrs.
  TReportSection* added = node.get();
  const auto position = std::min<std::size_t>(static_cast<std::size_t>(index), area_->Sections.size());
  // Insertion shifts later sections up by one index, but views already holding their node pointers
  // stay valid.
  area_->Sections.insert(area_->Sections.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
  *section = std::make_shared<TServerSection>(state_, area_, added);
  return S_OK;
}

HRESULT TServerSection::get_Name(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Name;
  return S_OK;
}
HRESULT TServerSection::get_Width(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = node_->Width;
  return S_OK;
}
HRESULT TServerSection::get_Height(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = node_->Height;
  return S_OK;
}
HRESULT TServerSection::put_Height(std::int32_t value) {
  // Negative refused; a section's own height change does not call Fit.
  if (value < 0) return Fail(E_INVALIDARG, u"a height cannot be negative");
  node_->Height = value;
  return S_OK;
}
HRESULT TServerSection::get_Suppress(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(node_->Suppress);
  return S_OK;
}
HRESULT TServerSection::put_Suppress(VARIANT_BOOL value) {
  node_->Suppress = value != 0;
  return S_OK;
}
HRESULT TServerSection::get_ConditionFormula(std::int32_t formulaType, UnicodeString* value) {
  REQUIRE_OUT(value);
  // Cleared first, so a type never stored and a refused type both leave an empty text.
  value->clear();
  // Types 0 to 1000 are accepted; nothing checks that a type within that range is a known one.
  if (formulaType < 0 || formulaType > 1000) return Fail(E_INVALIDARG, u"unknown formula type");
  auto it = node_->ConditionFormulas.find(formulaType);
  if (it != node_->ConditionFormulas.end()) *value = it->second;
  return S_OK;
}
HRESULT TServerSection::put_ConditionFormula(std::int32_t formulaType, const UnicodeString& value) {
  if (formulaType < 0 || formulaType > 1000) return Fail(E_INVALIDARG, u"unknown formula type");
  // An empty text removes the entry, which reads back the same as one never set.
  if (value.empty())
    node_->ConditionFormulas.erase(formulaType);
  else
    node_->ConditionFormulas[formulaType] = value;
  return S_OK;
}
HRESULT TServerSection::get_Parent(IAreaPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerArea>(state_, area_);
  return S_OK;
}
HRESULT TServerSection::get_ReportObjects(IReportObjectsPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerReportObjects>(state_, node_);
  return S_OK;
}

HRESULT TServerSection::AddBlobFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                                           IBlobFieldObjectPtr* object) {
  REQUIRE_OUT(object);
  object->reset();
  // Three outcomes: no such name gives CRERR_UNKNOWN_FIELD, a name that resolves without a
  // picture-holding database field gives DISP_E_TYPEMISMATCH, and only a blob database field is
  // placed.
  const TResolvedField resolved = state_->Doc->ResolveField(field);
  if (!resolved) return Fail(CRERR_UNKNOWN_FIELD, u"the report has no field " + field);
  if (!resolved.Field || resolved.Field->Type != crBlobField)
    return Fail(DISP_E_TYPEMISMATCH, field + u" holds no pictures");
  TReportObject& node = state_->Doc->AddBlobField(*node_, field, left, top);
  *object = std::make_shared<TServerBlobObject>(state_, node_, &node);
  return S_OK;
}

HRESULT TServerSection::AddTextObject(const UnicodeString& text, std::int32_t left, std::int32_t top,
                                      const Variant& formatText, ITextObjectPtr* object) {
  REQUIRE_OUT(object);
  object->reset();
  // Format texts (rich text) are not kept; the plain text is the content.
  if (!formatText.IsEmpty() && !formatText.IsString()) return Fail(DISP_E_TYPEMISMATCH, u"a format text is a text");
  TReportObject& node = state_->Doc->AddText(*node_, text, left, top);
  *object = std::make_shared<TServerTextObject>(state_, node_, &node);
  return S_OK;
}

HRESULT TServerSection::AddFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                                       IFieldObjectPtr* object) {
  REQUIRE_OUT(object);
  object->reset();
  // Any field the document resolves, database field or formula, is accepted with no type check.
  if (!state_->Doc->ResolveField(field)) return Fail(CRERR_UNKNOWN_FIELD, u"the report has no field " + field);
  TReportObject& node = state_->Doc->AddField(*node_, field, left, top);
  *object = std::make_shared<TServerFieldObject>(state_, node_, &node);
  return S_OK;
}

HRESULT TServerReportObjects::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(section_->Objects.size());
  return S_OK;
}
HRESULT TServerReportObjects::Item(std::int32_t index, IReportObjectPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = section_->Objects;
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = MakeReportObject(state_, section_, list[index - 1].get());
  return S_OK;
}

}  // namespace ReportServer
