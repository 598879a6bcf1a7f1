#pragma once
// Published properties and handlers of a class, declared outside the class.
//
// Each class has one TClassInfo, registered by its class name with the name of
// its parent class; a class's properties are those of its parents followed by
// its own, in declaration order, which is the order a form file lists them.
// Properties marked Defined (sizes kept in report units, string lists, picture
// data ...) follow all published ones. Redeclaring a property in a subclass
// replaces it (new default, say) in its first place.
//
// Accessors work on the object through a static_cast to the class the table
// is declared for: the reader and writer only ever apply a table to objects
// whose ClassName leads to it.

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/classes/TFormTree.h"
#include "platform/classes/TIdentMap.h"
#include "platform/classes/TKeptObject.h"
#include "platform/classes/TKeptProperties.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/UnicodeString.h"

class TComponent;

enum class TPropKind {
  Integer,      // int, written as a name when Idents has one (colours)
  Boolean,      // True / False
  Enumeration,  // a name of Idents
  Set,          // [names of Idents], as a bit mask (bit = value)
  Float,
  String,      // UTF-16 value; 8-bit properties convert through the accessors
  Object,      // a nested persistent object, written as Name.Sub = ...
  Collection,  // a TCollection, written as < item ... end >
  Binary,      // bytes, written as { hex }
  List,        // a list of values ( ... ): string lists, QuickReport's Values
  Method,      // an event, written as its handler's name
  Component,   // a reference to a component, written as a name path
};

struct TMethodEntry;

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  bool Defined = false;
  // A property this system gives no meaning: its value is checked as its
  // kind is read, kept in the object's TKeptProperties and written back as
  // the file gave it (only when a file gave it). Kept objects are made when
  // a file names one of their properties.
  bool Kept = false;
  bool AnyValue = false;  // kept whatever kind of value the file gives
  const TIdentMap* Idents = nullptr;
  // Ordinal kinds (Integer, Boolean, Enumeration, Set).
  std::function<std::int64_t(const TPersistent&)> GetOrd;
  std::function<void(TPersistent&, std::int64_t)> SetOrd;
  std::optional<std::int64_t> OrdDefault;  // none: always written
  // Float.
  std::function<double(const TPersistent&)> GetFloat;
  std::function<void(TPersistent&, double)> SetFloat;
  std::optional<double> FloatDefault;
  // String: written when not empty.
  std::function<UnicodeString(const TPersistent&)> GetStr;
  std::function<void(TPersistent&, const UnicodeString&)> SetStr;
  // Object, Collection: the nested object (never null).
  std::function<TPersistent*(TPersistent&)> GetObject;
  // Object: runs on the owner after a file set one of the object's
  // properties (a font property clears ParentFont).
  std::function<void(TPersistent&)> AfterSubProperty;
  // Binary: written when not empty.
  std::function<std::string(const TPersistent&)> GetBytes;
  std::function<void(TPersistent&, const std::string&)> SetBytes;
  // List: written when not empty unless Stored says otherwise.
  std::function<std::vector<TFormValue>(const TPersistent&)> GetList;
  std::function<void(TPersistent&, const std::vector<TFormValue>&)> SetList;
  // Method: the handler's name (empty: none); Bind installs a published
  // handler of the root and returns false when its signature does not fit.
  std::function<std::string(const TPersistent&)> GetMethodName;
  std::function<bool(TPersistent&, const TMethodEntry&, TComponent& root)> BindMethod;
  // Installs a handler that does nothing under the given name (roots that
  // accept any handler name: checking tools).
  std::function<void(TPersistent&, const std::string&)> BindPlaceholder;
  // Component reference.
  std::function<TComponent*(const TPersistent&)> GetComponent;
  std::function<void(TPersistent&, TComponent*)> SetComponent;
  // When present and false, the property is not written.
  std::function<bool(const TPersistent&)> Stored;
};

// A published handler of a root class: Bind makes the std::function of type
// Type that calls the handler on that root.
struct TMethodEntry {
  std::string Name;
  std::type_index Type = typeid(void);
  std::function<std::any(TComponent& root)> Bind;
};

struct TClassInfo {
  std::string Name;
  std::string Parent;  // empty for TPersistent
  // Makes an instance (components only); empty for abstract classes.
  std::function<TComponent*(TComponent* owner)> Create;
  std::vector<TPropInfo> Properties;  // this class's own, in declaration order
  std::vector<TMethodEntry> Methods;  // published handlers
  // Optional overrides of the component's virtual parentage, for classes
  // that must not know about streaming (data sets and their fields).
  std::function<void(const TComponent&, const TComponent* root, std::vector<TComponent*>&)> GetChildren;
  std::function<void(TComponent& child, TComponent& parent)> SetParent;
  std::function<TComponent*(const TComponent&)> GetParent;
  // A root of this class takes any handler name, binding a handler that does
  // nothing; used to check files whose own form class is not at hand.
  bool AnyHandler = false;
  // An object of this class takes any property name with any value, kept and
  // written back as the file gave them: nested objects of the report engine
  // whose contents mean nothing here and are not listed.
  bool AnyProperty = false;
};

// ---- registry ---------------------------------------------------------------

// Adds or replaces the description of a class.
void RegisterClassInfo(TClassInfo info);
// The description, by name without regard to case; nullptr when unknown.
const TClassInfo* FindClassInfo(const std::string& name);
// Every property of the class and its parents, in writing order. Throws
// EClassNotFound for an unknown class.
const std::vector<const TPropInfo*>& AllProperties(const std::string& className);
// A published property by name (case-insensitive), searching the parents.
// Throws EClassNotFound for an unknown class.
const TPropInfo* FindProperty(std::string_view className, std::string_view propName);
// The same through an index of one class's properties, made once per
// class, for readers that look up many names of the same few classes. The
// index stays valid for the life of the program.
class TPropertyIndex;
const TPropertyIndex& PropertyIndex(std::string_view className);  // EClassNotFound when unknown
const TPropInfo* FindProperty(const TPropertyIndex& index, std::string_view propName);
// A published handler of the class or a parent.
const TMethodEntry* FindMethod(const std::string& className, const std::string& methodName);
bool InheritsFrom(const std::string& className, const std::string& ancestor);
// The class and its parents, most derived first (empty for an unknown class).
const std::vector<const TClassInfo*>& ClassChain(const std::string& className);

// The class registry proper: the classes a form file may create by name.
// RegisterClass needs the class's description; registering twice is harmless.
void RegisterClass(const std::string& name);
void UnRegisterClass(const std::string& name);
// A registered class, or nullptr.
const TClassInfo* FindClass(const std::string& name);
// The registered class names, in the order they were first registered.
std::vector<std::string> RegisteredClasses();

// The descriptions of this folder's classes (TComponent, TControl, TFont,
// TPicture, TStreamedForm ...); safe to call more than once.
void RegisterClassesStreaming();

// ---- building tables --------------------------------------------------------

template <typename T>
class TClassBuilder {
 public:
  TClassBuilder(std::string name, std::string parent) {
    info_.Name = std::move(name);
    info_.Parent = std::move(parent);
  }

  // Instances can be made by name, owned by the given owner.
  TClassBuilder& Creatable() {
    info_.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return *this;
  }
  TClassBuilder& CreateWith(std::function<TComponent*(TComponent*)> create) {
    info_.Create = std::move(create);
    return *this;
  }

  template <typename G, typename S>
  TClassBuilder& Int(const char* name, G get, S set, std::optional<std::int64_t> def = 0,
                     const TIdentMap* idents = nullptr) {
    return Ord(name, TPropKind::Integer, get, set, def, idents);
  }
  template <typename G, typename S>
  TClassBuilder& Color(const char* name, G get, S set, std::optional<std::int64_t> def = std::nullopt) {
    return Ord(name, TPropKind::Integer, get, set, def, &ColorIdents());
  }
  template <typename G, typename S>
  TClassBuilder& Bool(const char* name, G get, S set, std::optional<bool> def = std::nullopt) {
    std::optional<std::int64_t> d;
    if (def) d = *def ? 1 : 0;
    return Ord(name, TPropKind::Boolean, get, set, d, nullptr);
  }
  template <typename G, typename S>
  TClassBuilder& Enum(const char* name, const TIdentMap& idents, G get, S set,
                      std::optional<std::int64_t> def = std::nullopt) {
    return Ord(name, TPropKind::Enumeration, get, set, def, &idents);
  }
  template <typename G, typename S>
  TClassBuilder& Set(const char* name, const TIdentMap& idents, G get, S set,
                     std::optional<std::int64_t> def = std::nullopt) {
    return Ord(name, TPropKind::Set, get, set, def, &idents);
  }
  template <typename G, typename S>
  TClassBuilder& Float(const char* name, G get, S set, std::optional<double> def = std::nullopt) {
    TPropInfo p = Base(name, TPropKind::Float);
    p.GetFloat = [get](const TPersistent& o) { return static_cast<double>(std::invoke(get, Cast(o))); };
    p.SetFloat = [set](TPersistent& o, double v) { std::invoke(set, CastMut(o), v); };
    p.FloatDefault = def;
    return Add(std::move(p));
  }
  template <typename G, typename S>
  TClassBuilder& Str(const char* name, G get, S set) {
    TPropInfo p = Base(name, TPropKind::String);
    p.GetStr = [get](const TPersistent& o) { return UnicodeString(std::invoke(get, Cast(o))); };
    p.SetStr = [set](TPersistent& o, const UnicodeString& v) { std::invoke(set, CastMut(o), v); };
    return Add(std::move(p));
  }
  // get returns a reference or pointer to the nested object.
  template <typename G>
  TClassBuilder& Object(const char* name, G get) {
    TPropInfo p = Base(name, TPropKind::Object);
    p.GetObject = [get](TPersistent& o) -> TPersistent* { return AsPointer(std::invoke(get, CastMut(o))); };
    return Add(std::move(p));
  }
  template <typename G>
  TClassBuilder& Collection(const char* name, G get) {
    TPropInfo p = Base(name, TPropKind::Collection);
    p.GetObject = [get](TPersistent& o) -> TPersistent* { return AsPointer(std::invoke(get, CastMut(o))); };
    return Add(std::move(p));
  }
  template <typename G, typename S>
  TClassBuilder& Binary(const char* name, G get, S set) {
    TPropInfo p = Base(name, TPropKind::Binary);
    p.GetBytes = [get](const TPersistent& o) { return std::string(std::invoke(get, Cast(o))); };
    p.SetBytes = [set](TPersistent& o, const std::string& v) { std::invoke(set, CastMut(o), v); };
    return Add(std::move(p));
  }
  template <typename G, typename S>
  TClassBuilder& List(const char* name, G get, S set) {
    TPropInfo p = Base(name, TPropKind::List);
    p.GetList = [get](const TPersistent& o) { return std::vector<TFormValue>(std::invoke(get, Cast(o))); };
    p.SetList = [set](TPersistent& o, const std::vector<TFormValue>& v) { std::invoke(set, CastMut(o), v); };
    return Add(std::move(p));
  }
  // An event member of type TEvent<Sig>, of this class or a base.
  template <typename E, typename C>
  TClassBuilder& Event(const char* name, E C::*member) {
    TPropInfo p = Base(name, TPropKind::Method);
    p.GetMethodName = [member](const TPersistent& o) {
      return (static_cast<const C&>(Cast(o)).*member).HandlerName();
    };
    p.BindMethod = [member](TPersistent& o, const TMethodEntry& m, TComponent& root) {
      using F = typename E::Function;
      if (m.Type != std::type_index(typeid(F))) return false;
      (static_cast<C&>(CastMut(o)).*member).Set(std::any_cast<F>(m.Bind(root)), m.Name);
      return true;
    };
    p.BindPlaceholder = [member](TPersistent& o, const std::string& name) {
      (static_cast<C&>(CastMut(o)).*member).Set([](auto&&...) {}, name);
    };
    return Add(std::move(p));
  }
  template <typename Target, typename G, typename S>
  TClassBuilder& Reference(const char* name, G get, S set) {
    TPropInfo p = Base(name, TPropKind::Component);
    p.GetComponent = [get](const TPersistent& o) -> TComponent* { return std::invoke(get, Cast(o)); };
    p.SetComponent = [set](TPersistent& o, TComponent* c) {
      Target* t = dynamic_cast<Target*>(c);
      if (c && !t) throw std::bad_cast();
      std::invoke(set, CastMut(o), t);
    };
    return Add(std::move(p));
  }

  // A published property without meaning here, kept as read (see TPropInfo::Kept).
  // Without idents an enumeration or set takes any names.
  TClassBuilder& Kept(const char* name, TPropKind kind, const TIdentMap* idents = nullptr) {
    TPropInfo p = Base(name, kind);
    p.Kept = true;
    p.Idents = idents;
    return Add(std::move(p));
  }
  // Kept events, in the order given: handler names of the root, checked and kept.
  TClassBuilder& KeptEvents(std::initializer_list<const char*> names) {
    for (const char* name : names) Kept(name, TPropKind::Method);
    return *this;
  }
  // A kept property whose kind of value differs between versions of its class.
  TClassBuilder& KeptAnyValue(const char* name) {
    Kept(name, TPropKind::String);
    info_.Properties.back().AnyValue = true;
    return *this;
  }
  // A nested object of kept properties, made by `make` when a file names one.
  TClassBuilder& KeptObject(const char* name, std::function<std::unique_ptr<TPersistent>()> make) {
    TPropInfo p = Base(name, TPropKind::Object);
    p.Kept = true;
    p.GetObject = [key = std::string(name), make = std::move(make)](TPersistent& o) {
      return &o.Keep().Object(key, make);
    };
    return Add(std::move(p));
  }
  // A nested object of the named class (TKeptObject), all of whose properties are kept.
  TClassBuilder& KeptObject(const char* name, const char* className) {
    return KeptObject(name, [className] { return std::make_unique<TKeptObject>(className); });
  }

  // Modifiers of the property added last.
  TClassBuilder& AfterSubProperty(std::function<void(T&)> after) {
    info_.Properties.back().AfterSubProperty = [after](TPersistent& o) { after(CastMut(o)); };
    return *this;
  }
  TClassBuilder& Defined() {
    info_.Properties.back().Defined = true;
    return *this;
  }
  TClassBuilder& StoredIf(std::function<bool(const T&)> stored) {
    info_.Properties.back().Stored = [stored](const TPersistent& o) { return stored(Cast(o)); };
    return *this;
  }
  TClassBuilder& NotStored() {
    info_.Properties.back().Stored = [](const TPersistent&) { return false; };
    return *this;
  }

  // A published handler of this (root) class; make(root) gives the bound function.
  template <typename Sig>
  TClassBuilder& Handler(const char* name, std::function<std::function<Sig>(T&)> make) {
    TMethodEntry m;
    m.Name = name;
    m.Type = std::type_index(typeid(std::function<Sig>));
    m.Bind = [make](TComponent& root) -> std::any { return make(static_cast<T&>(root)); };
    info_.Methods.push_back(std::move(m));
    return *this;
  }

  TClassBuilder& Children(std::function<void(const T&, const TComponent*, std::vector<TComponent*>&)> f) {
    info_.GetChildren = [f](const TComponent& c, const TComponent* root, std::vector<TComponent*>& out) {
      f(static_cast<const T&>(c), root, out);
    };
    return *this;
  }
  TClassBuilder& ParentSetter(std::function<void(T&, TComponent&)> f) {
    info_.SetParent = [f](TComponent& c, TComponent& parent) { f(static_cast<T&>(c), parent); };
    return *this;
  }
  TClassBuilder& ParentGetter(std::function<TComponent*(const T&)> f) {
    info_.GetParent = [f](const TComponent& c) { return f(static_cast<const T&>(c)); };
    return *this;
  }

  TClassBuilder& AcceptAnyHandler() {
    info_.AnyHandler = true;
    return *this;
  }
  TClassBuilder& AcceptAnyProperty() {
    info_.AnyProperty = true;
    return *this;
  }

  void Register() { RegisterClassInfo(std::move(info_)); }

 private:
  static const T& Cast(const TPersistent& o) { return static_cast<const T&>(o); }
  static T& CastMut(TPersistent& o) { return static_cast<T&>(o); }
  template <typename X>
  static TPersistent* AsPointer(X& x) {
    return &x;
  }
  template <typename X>
  static TPersistent* AsPointer(X* x) {
    return x;
  }

  static TPropInfo Base(const char* name, TPropKind kind) {
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    return p;
  }
  template <typename G, typename S>
  TClassBuilder& Ord(const char* name, TPropKind kind, G get, S set, std::optional<std::int64_t> def,
                     const TIdentMap* idents) {
    TPropInfo p = Base(name, kind);
    p.Idents = idents;
    p.GetOrd = [get](const TPersistent& o) { return static_cast<std::int64_t>(std::invoke(get, Cast(o))); };
    p.SetOrd = [set](TPersistent& o, std::int64_t v) { SetOrdValue(set, CastMut(o), v); };
    p.OrdDefault = def;
    return Add(std::move(p));
  }
  template <typename S>
  static void SetOrdValue(S set, T& o, std::int64_t v) {
    if constexpr (std::is_invocable_v<S, T&, bool> && !std::is_invocable_v<S, T&, int>) {
      std::invoke(set, o, v != 0);
    } else {
      using Arg = typename SetterArg<S>::type;
      std::invoke(set, o, static_cast<Arg>(v));
    }
  }
  // The argument type of a member setter or of a lambda (T&, Arg).
  template <typename S, typename = void>
  struct SetterArg {
    using type = std::int64_t;
  };
  template <typename C, typename A>
  struct SetterArg<void (C::*)(A), void> {
    using type = std::decay_t<A>;
  };
  template <typename S>
  struct SetterArg<S, std::void_t<decltype(&S::operator())>> {
    template <typename L>
    struct Of;
    template <typename L, typename R, typename O, typename A>
    struct Of<R (L::*)(O, A) const> {
      using type = std::decay_t<A>;
    };
    using type = typename Of<decltype(&S::operator())>::type;
  };

  TClassBuilder& Add(TPropInfo p) {
    info_.Properties.push_back(std::move(p));
    return *this;
  }

  TClassInfo info_;
};

// Names of pen styles, shared by the classes whose lines use them.
const TIdentMap& PenStyleIdents();
// Names of the class library's alignments and bidirectional modes, shared by
// controls and fields.
const TIdentMap& AlignmentIdents();
const TIdentMap& BiDiModeIdents();
// Names of form styles and window states, which reports also use for their preview.
const TIdentMap& FormStyleIdents();
const TIdentMap& WindowStateIdents();
