// Components to and from text form files: properties of every kind, defaults
// left out, children in their parents, references and handlers resolved, and
// every error kind with its line, keeping what was read before it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TCollection.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TStringList.h"
#include "platform/classes/TTextFormParser.h"

namespace {

// The order matches the "kinds" identifier map, so kCircle is 2.
enum TKind { kNone, kBox, kCircle };

// Collection item with a published Name and Size. Size has default 0, so an item with size 0 does
// not write it.
class TItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  // Must match the name given to TClassBuilder and used in the text.
  const char* ClassName() const override { return "TItem"; }
  UnicodeString name;
  int size = 0;
};

// Control that publishes one property of each kind the streamer handles: boolean, string, float,
// enumeration, set, binary, object, string list, collection, typed and untyped reference, and
// event.
class TWidget : public TControl {
 public:
  // The factory makes one TItem for each item read into Items.
  explicit TWidget(TComponent* owner)
      : TControl(owner), items_([](TCollection* c) { return std::make_unique<TItem>(c); }) {}
  const char* ClassName() const override { return "TWidget"; }

  UnicodeString caption;
  double ratio = 1.0;
  int kind = kNone;
  // One bit per set element, by position in the "styles" map.
  std::int64_t styles = 0;
  std::string blob;
  TFont font;
  TStringList lines;
  TCollection items_;
  // buddy and other do not own what they point to; Notification clears them when that component is
  // freed.
  TWidget* buddy = nullptr;
  TComponent* other = nullptr;
  TFormNotifyEvent OnClick;

  // FreeNotification makes w notify this widget when w is freed, which is what lets Notification
  // null buddy.
  void SetBuddy(TWidget* w) {
    buddy = w;
    if (w) w->FreeNotification(this);
  }
  void SetOther(TComponent* c) {
    other = c;
    if (c) c->FreeNotification(this);
  }

 protected:
  // The base class runs first; then each pointer naming the removed component is cleared.
  void Notification(TComponent* c, TOperation op) override {
    TControl::Notification(c, op);
    if (op == TOperation::opRemove && c == buddy) buddy = nullptr;
    if (op == TOperation::opRemove && c == other) other = nullptr;
  }
};

// A form with two handlers of different signatures.
class TTestForm : public TStreamedForm {
 public:
  using TStreamedForm::TStreamedForm;
  const char* ClassName() const override { return "TTestForm"; }
  // Records the sender, so a test can see the streamed OnClick reached this form.
  void WidgetClick(TComponent* sender) { clicked = sender; }
  // Has a different signature from OnClick, so naming it there must fail.
  void SizeHandler(TComponent*, int&) {}
  TComponent* clicked = nullptr;
};

// Creatable component with no properties of its own.
class TInert : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TInert"; }
};

// A root that takes any handler name, as a tool that checks other programs' files.
class TAnyForm : public TStreamedForm {
 public:
  using TStreamedForm::TStreamedForm;
  const char* ClassName() const override { return "TAnyForm"; }
};

// SetUp calls this before every test; the static flag builds the descriptions only once per
// process.
void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  // Enumeration values follow position: kNone 0, kBox 1, kCircle 2. Set elements get bits the same
  // way: stA bit 0, stB bit 1, stC bit 2.
  static const TIdentMap kinds = TIdentMap::Enumeration({"kNone", "kBox", "kCircle"});
  static const TIdentMap styles = TIdentMap::Enumeration({"stA", "stB", "stC"});
  // The trailing 0 on Size is its default value, which the writer leaves out.
  TClassBuilder<TItem>("TItem", "TCollectionItem")
      .Str(
          "Name", [](const TItem& i) { return i.name; }, [](TItem& i, const UnicodeString& v) { i.name = v; })
      .Int(
          "Size", [](const TItem& i) { return i.size; }, [](TItem& i, int v) { i.size = v; }, 0)
      .Register();
  // Creatable lets the reader instantiate the class. The trailing arguments are defaults: Enabled
  // true, Ratio 1.0 (the field's initializer), Kind kNone, Styles 0. Reference<TWidget> accepts
  // only TWidget instances, while Reference<TComponent> accepts any component.
  TClassBuilder<TWidget>("TWidget", "TControl")
      .Creatable()
      .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Str(
          "Caption", [](const TWidget& w) { return w.caption; },
          [](TWidget& w, const UnicodeString& v) { w.caption = v; })
      .Float(
          "Ratio", [](const TWidget& w) { return w.ratio; }, [](TWidget& w, double v) { w.ratio = v; }, 1.0)
      .Enum(
          "Kind", kinds, [](const TWidget& w) { return w.kind; }, [](TWidget& w, int v) { w.kind = v; },
          kNone)
      .Set(
          "Styles", styles, [](const TWidget& w) { return w.styles; },
          [](TWidget& w, std::int64_t v) { w.styles = v; }, 0)
      .Binary(
          "Blob", [](const TWidget& w) { return w.blob; },
          [](TWidget& w, const std::string& v) { w.blob = v; })
      .Object("Font", [](TWidget& w) -> TFont& { return w.font; })
      .Object("Lines", [](TWidget& w) -> TStrings& { return w.lines; })
      .Collection("Items", [](TWidget& w) -> TCollection& { return w.items_; })
      .Reference<TWidget>(
          "Buddy", [](const TWidget& w) { return w.buddy; }, [](TWidget& w, TWidget* b) { w.SetBuddy(b); })
      .Reference<TComponent>(
          "Other", [](const TWidget& w) { return w.other; }, [](TWidget& w, TComponent* c) { w.SetOther(c); })
      .Event("OnClick", &TWidget::OnClick)
      .Register();
  // Each handler is published by name with its signature. The factory returns a callable bound to
  // the form instance the file is read into.
  TClassBuilder<TTestForm>("TTestForm", "TStreamedForm")
      .Creatable()
      .Handler<void(TComponent*)>("WidgetClick",
                                  [](TTestForm& f) { return [&f](TComponent* s) { f.WidgetClick(s); }; })
      .Handler<void(TComponent*, int&)>(
          "SizeHandler", [](TTestForm& f) { return [&f](TComponent* s, int& v) { f.SizeHandler(s, v); }; })
      .Register();
  TClassBuilder<TInert>("TInert", "TComponent").Creatable().Register();
  // With AcceptAnyHandler, handler names this form does not publish are kept and reported instead
  // of raising an error.
  TClassBuilder<TAnyForm>("TAnyForm", "TStreamedForm").Creatable().AcceptAnyHandler().Register();
  // Described and creatable but never passed to RegisterClass, so reading it fails and FindClass
  // returns null.
  TClassBuilder<TInert>("TNotRegistered", "TComponent").Creatable().Register();
  // Only the classes passed here can be found by name when a file names them.
  RegisterClass("TWidget");
  RegisterClass("TTestForm");
  RegisterClass("TInert");
}

class FormStreamer : public ::testing::Test {
 protected:
  void SetUp() override { Register(); }
};

// Must equal byte for byte what WriteComponentToText writes back for this form: CR LF endings, two
// spaces per level, the writer's float format and property order, and no property still at its
// default. Buddy = Inner names a component that comes later in the file, and Other = Owner stands
// for the root itself.
const char* const kForm =
    "object Main: TTestForm\r\n"
    "  Left = 10\r\n"
    "  Top = 20\r\n"
    "  Caption = 'Principal'\r\n"
    "  ClientHeight = 516\r\n"
    "  ClientWidth = 788\r\n"
    "  Color = clBtnFace\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  OldCreateOrder = False\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object Outer: TWidget\r\n"
    "    Left = 1\r\n"
    "    Top = 2\r\n"
    "    Width = 3\r\n"
    "    Height = 4\r\n"
    "    Ratio = 2.500000000000000000\r\n"
    "    Kind = kCircle\r\n"
    "    Styles = [stA, stC]\r\n"
    "    Font.Charset = DEFAULT_CHARSET\r\n"
    "    Font.Color = 9211020\r\n"
    "    Font.Height = -11\r\n"
    "    Font.Name = 'MS Sans Serif'\r\n"
    "    Font.Style = [fsBold]\r\n"
    "    Items = <\r\n"
    "      item\r\n"
    "        Name = 'uno'\r\n"
    "        Size = 12\r\n"
    "      end\r\n"
    "      item\r\n"
    "      end>\r\n"
    "    Buddy = Inner\r\n"
    "    Other = Owner\r\n"
    "    OnClick = WidgetClick\r\n"
    "    object Inner: TWidget\r\n"
    "      Left = 0\r\n"
    "      Top = 0\r\n"
    "      Width = 0\r\n"
    "      Height = 0\r\n"
    "      Caption = 'dentro'\r\n"
    "      Blob = {\r\n"
    "        00FF}\r\n"
    "      Font.Charset = DEFAULT_CHARSET\r\n"
    "      Font.Color = clWindowText\r\n"
    "      Font.Height = -11\r\n"
    "      Font.Name = 'MS Sans Serif'\r\n"
    "      Font.Style = []\r\n"
    "      Items = <>\r\n"
    "      Other = Holder\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Holder: TInert\r\n"
    "    Tag = 7\r\n"
    "    Left = 24\r\n"
    "    Top = 16\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(FormStreamer, ReadsIntoTheRootAndWritesBackTheSame) {
  TTestForm form(nullptr);
  // Reads into an existing root: the root takes the file's name and properties, and every object
  // in the file becomes a component.
  TFormStreamer::ReadComponentFromText(kForm, form);
  EXPECT_EQ(form.Name(), u"Main");
  EXPECT_EQ(form.ClientWidth(), 788);
  // Three components: the root owns Inner even though Inner sits inside Outer.
  ASSERT_EQ(form.ComponentCount(), 3);
  // Lookup ignores case: "outer" finds Outer.
  auto* outer = dynamic_cast<TWidget*>(form.FindComponent(u"outer"));
  auto* inner = dynamic_cast<TWidget*>(form.FindComponent(u"Inner"));
  ASSERT_TRUE(outer && inner);
  // Owned by the root, placed in their parents.
  EXPECT_EQ(outer->Owner(), &form);
  EXPECT_EQ(inner->Owner(), &form);
  EXPECT_EQ(outer->Parent(), &form);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(outer->kind, kCircle);
  // [stA, stC] sets bits 0 and 2: 0b101, which is 5.
  EXPECT_EQ(outer->styles, 0b101);
  EXPECT_DOUBLE_EQ(outer->ratio, 2.5);
  EXPECT_EQ(outer->font.Color(), 9211020);
  EXPECT_TRUE(outer->font.HasStyle(fsBold));
  ASSERT_EQ(outer->items_.Count(), 2);
  EXPECT_EQ(static_cast<TItem*>(outer->items_.Items(0))->name, u"uno");
  EXPECT_EQ(outer->buddy, inner);  // a reference to a component read later
  EXPECT_EQ(outer->other, &form);
  EXPECT_EQ(inner->other, form.FindComponent(u"Holder"));
  // Blob hex 00FF becomes the two bytes 0x00 and 0xFF.
  EXPECT_EQ(inner->blob, std::string("\x00\xFF", 2));
  // Holder is not a control, so its Left and Top are kept as design position.
  EXPECT_EQ(form.FindComponent(u"Holder")->DesignLeft(), 24);
  ASSERT_TRUE(outer->OnClick);
  // The handler is bound to form, so calling it sets form.clicked.
  outer->OnClick(outer);
  EXPECT_EQ(form.clicked, outer);
  EXPECT_EQ(outer->OnClick.HandlerName(), "WidgetClick");

  EXPECT_EQ(TFormStreamer::WriteComponentToText(form), kForm);
}

TEST_F(FormStreamer, FreedComponentsLeaveNoReferenceBehind) {
  TTestForm form(nullptr);
  TFormStreamer::ReadComponentFromText(kForm, form);
  auto* outer = dynamic_cast<TWidget*>(form.FindComponent(u"Outer"));
  auto* inner = dynamic_cast<TWidget*>(form.FindComponent(u"Inner"));
  // Holder was registered through SetOther, so freeing it nulls inner->other.
  delete form.FindComponent(u"Holder");
  EXPECT_EQ(inner->other, nullptr);
  // Freeing Inner also clears outer->buddy and takes Inner off Outer's controls.
  delete inner;
  EXPECT_EQ(outer->buddy, nullptr);
  EXPECT_EQ(outer->ControlCount(), 0);
  // Freeing a parent frees the controls on it, whoever owns them.
  auto* child = new TWidget(&form);
  child->SetParent(outer);
  delete outer;
  // The form owns child but Outer is its parent; freeing Outer frees child too. With Holder and
  // Inner already gone, the form is left with no components.
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST_F(FormStreamer, ReferencesToAnotherLiveRootByItsName) {
  TTestForm other(nullptr);
  other.SetName(u"FEtiquetasLIB");
  auto* memdata = new TInert(&other);
  memdata->SetName(u"Memdata");
  // LF-only endings are accepted; the writer uses CR LF.
  const char* text =
      "object F: TTestForm\n"
      "  object W: TWidget\n"
      "    Left = 0\n    Top = 0\n    Width = 0\n    Height = 0\n"
      "    Other = FEtiquetasLIB.Memdata\n"
      "  end\n"
      "  object V: TWidget\n"
      "    Left = 0\n    Top = 0\n    Width = 0\n    Height = 0\n"
      "    Other = dmMissing.Table1\n"
      "  end\n"
      "end\n";
  TTestForm form(nullptr);
  // A qualified reference to a missing root raises no error.
  TFormStreamer::ReadComponentFromText(text, form);
  auto* w = dynamic_cast<TWidget*>(form.FindComponent(u"W"));
  auto* v = dynamic_cast<TWidget*>(form.FindComponent(u"V"));
  EXPECT_EQ(w->other, memdata);
  EXPECT_EQ(v->other, nullptr);  // no such form: left unset
  // The resolved reference is written back qualified by the other root's name.
  EXPECT_NE(TFormStreamer::WriteComponentToText(form).find("    Other = FEtiquetasLIB.Memdata\r\n"),
            std::string::npos);
}

struct ErrorCase {
  const char* what;
  const char* body;  // inside the root object, from line 2
  int line;
  int componentsLeft;
  const char* names;  // what the message names: the property (as the file gives it) or the class
};

class FormStreamerErrors : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override { Register(); }
};

TEST_P(FormStreamerErrors, NameTheLineAndKeepWhatWasRead) {
  const ErrorCase& c = GetParam();
  const std::string text =
      std::string("object F: TTestForm\n  object Kept: TInert\n  end\n") + c.body + "end\n";
  TTestForm form(nullptr);
  try {
    // FAIL returns from the test body, so a missing error skips the catch but still runs the
    // checks after it.
    TFormStreamer::ReadComponentFromText(text, form);
    FAIL() << c.what << ": no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Line, c.line) << c.what << ": " << e.what();
    // The message itself starts with "Line N:" and must agree with e.Line.
    EXPECT_NE(std::string(e.what()).find("Line " + std::to_string(c.line) + ":"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << c.what << ": " << e.what();
  }
  EXPECT_EQ(form.ComponentCount(), c.componentsLeft) << c.what;
  EXPECT_NE(form.FindComponent(u"Kept"), nullptr) << c.what;
  // An error must not leave the root in loading state.
  EXPECT_FALSE(form.Loading());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormStreamerErrors,
    ::testing::Values(
        ErrorCase{"unknown class", "  object X: TNoSuchClass\n  end\n", 4, 1, "Class TNoSuchClass"},
        ErrorCase{"described but not registered", "  object X: TNotRegistered\n  end\n", 4, 1,
                  "Class TNotRegistered"},
        ErrorCase{"unknown property", "  object X: TWidget\n    Colour = clRed\n  end\n", 5, 2,
                  "Property Colour does not exist in TWidget"},
        ErrorCase{"unknown sub-property", "  object X: TWidget\n    Font.Size2 = 3\n  end\n", 5, 2,
                  "Property Font.Size2 does not exist in TWidget"},
        ErrorCase{"sub-property of a plain value", "  object X: TWidget\n    Kind.A = 3\n  end\n", 5, 2,
                  "Property Kind has no sub-property A"},
        ErrorCase{"unknown handler", "  object X: TWidget\n    OnClick = NoSuchHandler\n  end\n", 5, 2,
                  "Handler NoSuchHandler"},
        ErrorCase{"handler of another signature", "  object X: TWidget\n    OnClick = SizeHandler\n  end\n",
                  5, 2, "does not fit event OnClick"},
        ErrorCase{"unknown enumeration name", "  object X: TWidget\n    Kind = kSquare\n  end\n", 5, 2,
                  "property Kind"},
        ErrorCase{"unknown set element", "  object X: TWidget\n    Styles = [stA, stZ]\n  end\n", 5, 2,
                  "Invalid set element stZ of property Styles"},
        ErrorCase{"string for a number", "  object X: TWidget\n    Left = '1'\n  end\n", 5, 2,
                  "property Left"},
        ErrorCase{"number for a boolean", "  object X: TWidget\n    Enabled = 1\n  end\n", 5, 2,
                  "property Enabled"},
        ErrorCase{"integer out of range", "  object X: TWidget\n    Left = 8589934592\n  end\n", 5, 2,
                  "property Left"},
        ErrorCase{"sub-property of the wrong kind", "  object X: TWidget\n    Font.Style = 3\n  end\n", 5, 2,
                  "Invalid value of property Font.Style"},
        ErrorCase{"list item of the wrong kind",
                  "  object X: TWidget\n    Lines.Strings = (\n      'uno'\n      2)\n  end\n", 7, 2,
                  "Invalid value of property Lines.Strings: String expected in the list"},
        ErrorCase{"reference of the wrong class", "  object X: TWidget\n    Buddy = Kept\n  end\n", 5, 2,
                  "Component Kept does not fit property Buddy"},
        ErrorCase{"duplicate name", "  object Kept: TInert\n  end\n", 4, 1, "Kept"},
        ErrorCase{"inherited without ancestor", "  inherited Nobody: TWidget\n  end\n", 4, 1, "Nobody"},
        ErrorCase{"kept property of the wrong kind", "  object X: TWidget\n    HelpContext = 'doce'\n  end\n",
                  5, 2, "property HelpContext"},
        ErrorCase{"kept property with an unknown name",
                  "  object X: TWidget\n    Cursor = crPointer\n  end\n", 5, 2, "property Cursor"},
        ErrorCase{"kept defined property of the wrong kind",
                  "  object X: TWidget\n    ExplicitLeft = 1.5\n  end\n", 5, 2, "property ExplicitLeft"},
        ErrorCase{"bad item property",
                  "  object X: TWidget\n    Items = <\n      item\n        Nombre = 'a'\n      end>\n  end\n",
                  7, 2, "Property Nombre"}));

TEST_F(FormStreamer, UnknownPropertyOfTheRoot) {
  TTestForm form(nullptr);
  try {
    TFormStreamer::ReadComponentFromText("object F: TTestForm\n  Tag = 3\n  Colour = clRed\nend\n", form);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Line, 3);
  }
  // Properties set before the error stay set.
  EXPECT_EQ(form.Tag(), 3);  // set before the error
}

// What a form publishes without meaning here: its scroll bars, icons,
// window state, events, every control's cursor and help, the explicit bounds.
const char* const kKeptForm =
    "object Main: TTestForm\r\n"
    "  Left = 10\r\n"
    "  Top = 20\r\n"
    "  HelpContext = 12\r\n"
    "  HorzScrollBar.Position = 12\r\n"
    "  HorzScrollBar.Range = 900\r\n"
    "  VertScrollBar.Visible = False\r\n"
    "  ActiveControl = Outer\r\n"
    "  AutoScroll = false\r\n"
    "  BorderIcons = [biSystemMenu, biMaximize]\r\n"
    "  Caption = 'Principal'\r\n"
    "  ClientHeight = 516\r\n"
    "  ClientWidth = 788\r\n"
    "  Color = clBtnFace\r\n"
    "  TransparentColorValue = clFuchsia\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'Tahoma'\r\n"
    "  Font.Style = []\r\n"
    "  Font.Quality = fqClearTypeNatural\r\n"
    "  HelpFile = 'ayuda.chm'\r\n"
    "  Icon.Data = {\r\n"
    "    0000010001}\r\n"
    "  OldCreateOrder = False\r\n"
    "  Position = poScreenCenter\r\n"
    "  WindowState = wsMaximized\r\n"
    "  OnClose = WidgetClick\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  ExplicitWidth = 800\r\n"
    "  object Outer: TWidget\r\n"
    "    Left = 1\r\n"
    "    Top = 2\r\n"
    "    Width = 3\r\n"
    "    Height = 4\r\n"
    "    Cursor = crHandPoint\r\n"
    "    Hint = 'Ayuda'\r\n"
    "    HelpType = htKeyword\r\n"
    "    HelpKeyword = 'outer'\r\n"
    "    Font.Charset = DEFAULT_CHARSET\r\n"
    "    Font.Color = clWindowText\r\n"
    "    Font.Height = -11\r\n"
    "    Font.Name = 'MS Sans Serif'\r\n"
    "    Font.Style = []\r\n"
    "    Items = <>\r\n"
    "    ExplicitLeft = 5\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(FormStreamer, PropertiesWithoutMeaningAreWrittenBackAsTheFileGaveThem) {
  TTestForm form(nullptr);
  // Properties that mean something here are applied, and the ones that do not are stored verbatim.
  TFormStreamer::ReadComponentFromText(kKeptForm, form);
  // What has a meaning still has it.
  EXPECT_EQ(form.Caption(), u"Principal");
  EXPECT_EQ(form.Position(), poScreenCenter);
  EXPECT_EQ(form.Font().Name(), u"Tahoma");
  auto* outer = dynamic_cast<TWidget*>(form.FindComponent(u"Outer"));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->Hint(), u"Ayuda");
  // The rest goes back as written, spelling included.
  EXPECT_EQ(TFormStreamer::WriteComponentToText(form), kKeptForm);

  // A form whose file gave none of them writes none.
  TTestForm plain(nullptr);
  TFormStreamer::ReadComponentFromText(kForm, plain);
  // A file without such properties writes none back.
  EXPECT_EQ(TFormStreamer::WriteComponentToText(plain), kForm);
}

TEST_F(FormStreamer, PropertiesWithoutMeaningAreCheckedAsTheyAreRead) {
  struct Case {
    const char* what;
    const char* line;
  };
  // Kept properties are still checked against their declared kind, elements and handlers. A kept
  // object accepts only known sub-properties, never a plain value.
  const Case cases[] = {
      {"a number for a boolean", "  AutoScroll = 1\n"},
      {"an unknown set element", "  BorderIcons = [biClose]\n"},
      {"an unknown enumeration name", "  WindowState = wsHidden\n"},
      {"a handler the form does not publish", "  OnClose = FormClose\n"},
      {"an unknown property of a kept object", "  HorzScrollBar.Width = 3\n"},
      {"a value for a kept object", "  Constraints = 5\n"},
  };
  for (const Case& c : cases) {
    TTestForm form(nullptr);
    try {
      TFormStreamer::ReadComponentFromText(std::string("object F: TTestForm\n") + c.line + "end\n", form);
      // ADD_FAILURE lets the loop go on to the next case.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Line, 2) << c.what << ": " << e.what();
    }
  }
}

TEST_F(FormStreamer, WhatCannotBeResolvedIsKeptAndReported) {
  const char* text =
      "object F: TAnyForm\n"
      "  OnClose = FormClose\n"
      "  OnCreate = FormCreate\n"
      "  object W: TWidget\n"
      "    Other = dmOtro.Tabla\n"
      "    OnClick = WidgetClick\n"
      "  end\n"
      "  object V: TWidget\n"
      "    Buddy = W\n"
      "    Other = dmOtro.Tabla\n"
      "  end\n"
      "end\n";
  TAnyForm form(nullptr);
  TFormStreamer::Unresolved unresolved;
  // The text is parsed into a tree first. TreeToComponent then applies it, collecting unresolved
  // names in unresolved instead of throwing.
  TFormStreamer::TreeToComponent(ParseTextForm(text), form, &unresolved);
  // Handlers are listed in file order. WidgetClick is unresolved here because TAnyForm publishes
  // no handlers of its own.
  EXPECT_EQ(unresolved.Handlers, (std::vector<std::string>{"FormClose", "FormCreate", "WidgetClick"}));
  // dmOtro.Tabla appears twice in the file but is listed once.
  EXPECT_EQ(unresolved.References, std::vector<std::string>{"dmOtro.Tabla"});
  auto* w = dynamic_cast<TWidget*>(form.FindComponent(u"W"));
  auto* v = dynamic_cast<TWidget*>(form.FindComponent(u"V"));
  ASSERT_TRUE(w && v);
  // A reference to a component in the same file resolves as usual.
  EXPECT_EQ(v->buddy, w);
  EXPECT_EQ(w->other, nullptr);
  // Written back as they were, and read again to the same text.
  const std::string written = TFormStreamer::WriteComponentToText(form);
  for (const char* line : {"  OnClose = FormClose\r\n", "  OnCreate = FormCreate\r\n",
                           "    Other = dmOtro.Tabla\r\n", "    OnClick = WidgetClick\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in " << written;
  TAnyForm reread(nullptr);
  // No error: TAnyForm accepts any handler, and an unresolved qualified reference is left unset.
  TFormStreamer::ReadComponentFromText(written, reread);
  EXPECT_EQ(TFormStreamer::WriteComponentToText(reread), written);

  // Once that form is there, the reference is resolved and written the same way.
  TInert other(nullptr);
  other.SetName(u"dmOtro");
  // Makes dmOtro findable by name while the next tree is applied. It is unregistered right after,
  // before the stack object goes out of scope.
  RegisterGlobalRoot(&other);
  auto* table = new TInert(&other);
  table->SetName(u"Tabla");
  TAnyForm again(nullptr);
  TFormStreamer::Unresolved none;
  TFormStreamer::TreeToComponent(ParseTextForm(text), again, &none);
  UnregisterGlobalRoot(&other);
  EXPECT_TRUE(none.References.empty());
  EXPECT_EQ(dynamic_cast<TWidget*>(again.FindComponent(u"W"))->other, table);
  // The resolved reference writes the same qualified text as the kept one.
  EXPECT_EQ(TFormStreamer::WriteComponentToText(again), written);
}

// What this system always writes but a file left out (a form's client size
// where the file gave its outer size, the rest of a font of which it gave the
// name) is not added when the file is written back; once changed, it is.
TEST_F(FormStreamer, WhatAFileLeftOutIsWrittenOnlyOnceItChanges) {
  const std::string text =
      "object Main: TTestForm\r\n"
      "  Width = 800\r\n"
      "  Height = 600\r\n"
      "  Caption = 'Principal'\r\n"
      "  object Outer: TWidget\r\n"
      "    Left = 1\r\n"
      "    Top = 2\r\n"
      "    Width = 3\r\n"
      "    Height = 4\r\n"
      "    Font.Name = 'Arial'\r\n"
      "  end\r\n"
      "end\r\n";
  TTestForm form(nullptr);
  // A value held before the read is not written out, because the file did not give it.
  form.SetClientWidth(300);  // held before the file was read
  TFormStreamer::ReadComponentFromText(text, form);
  // The file gave Width and Height but no ClientWidth/ClientHeight, and only Font.Name of the
  // font, so nothing is added on write.
  EXPECT_EQ(TFormStreamer::WriteComponentToText(form), text);

  auto* outer = dynamic_cast<TWidget*>(form.FindComponent(u"Outer"));
  ASSERT_NE(outer, nullptr);
  form.SetClientHeight(480);
  // Changing a value the file left out makes the writer add it.
  outer->font.SetHeight(-16);
  const std::string changed = TFormStreamer::WriteComponentToText(form);
  EXPECT_NE(changed.find("  ClientHeight = 480\r\n"), std::string::npos) << changed;
  EXPECT_NE(changed.find("    Font.Height = -16\r\n"), std::string::npos) << changed;
  // Values the file left out and nobody changed stay out, even after other changes.
  for (const char* unchanged : {"ClientWidth", "OldCreateOrder", "Font.Charset", "PixelsPerInch"})
    EXPECT_EQ(changed.find(unchanged), std::string::npos) << unchanged << " in " << changed;

  // A component made after the read writes all of its own.
  auto* added = new TWidget(&form);
  added->SetName(u"Added");
  added->SetParent(&form);
  // A component made after the read has no file to follow, so it writes its properties in full,
  // starting with Left = 0.
  EXPECT_NE(TFormStreamer::WriteComponentToText(form).find("  object Added: TWidget\r\n    Left = 0\r\n"),
            std::string::npos);
}

TEST_F(FormStreamer, RootOfTheFilesClassFromTheRegistry) {
  // The root's class comes from the class name in the file, looked up in the registry, and is
  // created with no owner. The unique_ptr frees it.
  std::unique_ptr<TComponent> root(TFormStreamer::CreateRootFromText(kForm, nullptr));
  EXPECT_STREQ(root->ClassName(), "TTestForm");
  EXPECT_EQ(root->ComponentCount(), 3);
  EXPECT_THROW(TFormStreamer::CreateRootFromText("object A: TNoSuchClass\nend\n", nullptr), EClassNotFound);
}

TEST_F(FormStreamer, SyntaxErrorsCreateNothing) {
  TTestForm form(nullptr);
  // The unterminated string raises EParserError before any component is made, unlike the
  // EReadError cases, which keep what they read.
  EXPECT_THROW(TFormStreamer::ReadComponentFromText(
                   "object F: TTestForm\n  object A: TInert\n  end\n  X = 'open\nend\n", form),
               EParserError);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(ClassRegistry, PropertiesInheritInOrderAndRedeclaredOnesKeepTheirPlace) {
  Register();
  std::vector<std::string> names;
  // AllProperties lists inherited properties before the class's own.
  for (const TPropInfo* p : AllProperties("TStreamedForm")) names.push_back(p->Name);
  // Tag (TComponent) first, controls' Left/Top replace the designer ones in
  // place, defined properties last: the form's own before those of every
  // control.
  ASSERT_GE(names.size(), 8u);
  // Tag comes from TComponent. The controls' Left and Top take the place of the design ones
  // without moving.
  EXPECT_EQ(names[0], "Tag");
  EXPECT_EQ(names[1], "Left");
  EXPECT_EQ(names[2], "Top");
  EXPECT_EQ(names[3], "Width");
  // The last six are defined properties: the form's own come first, then those shared by every
  // control.
  const std::vector<std::string> last(names.end() - 6, names.end());
  EXPECT_EQ(last, (std::vector<std::string>{"PixelsPerInch", "TextHeight", "ExplicitLeft", "ExplicitTop",
                                            "ExplicitWidth", "ExplicitHeight"}));
  // Lookup ignores case. A form's Left is a real property, while a plain component's Left is a
  // defined one.
  EXPECT_FALSE(FindProperty("TStreamedForm", "left")->Defined);
  EXPECT_TRUE(FindProperty("TInert", "Left")->Defined);
  EXPECT_TRUE(InheritsFrom("TTestForm", "TControl"));
  // Class lookup also ignores case.
  EXPECT_NE(FindClass("twidget"), nullptr);
  EXPECT_EQ(FindClass("TNotRegistered"), nullptr);
  RegisterClass("TWidget");  // twice changes nothing
  int count = 0;
  // A second registration of TWidget must not add a second entry.
  for (const std::string& n : RegisteredClasses()) count += n == "TWidget";
  EXPECT_EQ(count, 1);
  // Registering a name that was never described throws.
  EXPECT_THROW(RegisterClass("TUndescribed"), EClassNotFound);
}

}  // namespace
