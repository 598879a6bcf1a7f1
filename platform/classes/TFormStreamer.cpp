#include "platform/classes/TFormStreamer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <typeinfo>

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TCollection.h"
#include "platform/classes/TControl.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TTextFormParser.h"
#include "platform/classes/TTextFormPrinter.h"
#include "platform/rtl/CodePage.h"

namespace {

UnicodeString U(const std::string& s) {
  return Utf8ToUnicode(s);
}
std::string Utf8(const UnicodeString& s) {
  return UnicodeToUtf8(s);
}

[[noreturn]] void Fail(const std::string& what, int line) {
  throw EReadError(U(what), line);
}

template <typename Hook>
const TClassInfo* FindHook(const std::string& className, Hook TClassInfo::*hook) {
  for (const TClassInfo* c : ClassChain(className))
    if (c->*hook) return c;
  return nullptr;
}

// ---- writing ----------------------------------------------------------------

class Writer {
 public:
  // With a printer, objects are printed as they are visited and no tree is kept.
  Writer(const TComponent& root, TTextFormPrinter* printer) : root_(root), printer_(printer) {}

  TFormObject Component(const TComponent& c, int indent = 0) {
    TFormObject o;
    const std::string name = Utf8(c.Name());
    if (printer_) {
      printer_->BeginObject(TFormObjectKind::Object, name, c.ClassName(), -1, indent);
    } else {
      o.Name = name;
      o.ClassName = c.ClassName();
    }
    std::string path;
    Properties(const_cast<TComponent&>(c), PropertiesOf(c), path, o.Properties, indent + 2);
    std::vector<TComponent*> children;
    TFormStreamer::ChildrenOf(c, root_, children);
    for (TComponent* child : children) {
      TFormObject sub = Component(*child, indent + 2);
      if (!printer_) o.Children.push_back(std::move(sub));
    }
    if (printer_) printer_->EndObject(indent);
    return o;
  }

  // indent < 0: always into out (collection items).
  void Properties(TPersistent& obj, const std::string& className, const std::string& prefix,
                  std::vector<TFormProperty>& out, int indent) {
    std::string path = prefix;
    Properties(obj, AllProperties(className), path, out, indent);
  }

  // path: the prefix of the names ("Font."), grown and cut back in place.
  void Properties(TPersistent& obj, const std::vector<const TPropInfo*>& props, std::string& path,
                  std::vector<TFormProperty>& out, int indent) {
    if (!printer_ || indent < 0) out.reserve(out.size() + props.size());
    const bool printing = printer_ && indent >= 0;
    const TKeptProperties* kept = obj.Kept();
    const bool leftOut = kept && kept->HasLeftOut();
    for (const TPropInfo* p : props) {
      if (p->Stored && !p->Stored(obj)) continue;
      if (p->Kept) {
        // Written only as a file gave it.
        if (!kept) continue;
        if (p->Kind != TPropKind::Object) {
          if (const TFormValue* v = kept->Find(p->Name)) Emit(*p, *v, path, out, indent);
          continue;
        }
      }
      if (p->Kind == TPropKind::Object) {
        TPersistent* sub = p->Kept ? kept->FindObject(p->Name) : p->GetObject(obj);
        if (!sub) continue;
        const std::size_t keep = path.size();
        path += p->Name;
        path += '.';
        Properties(*sub, PropertiesOf(*sub), path, out, indent);
        path.resize(keep);
        continue;
      }
      const TFormValue* was = leftOut ? kept->LeftOut(p) : nullptr;
      if (printing && !was && Direct(obj, *p, path, indent)) continue;
      // Printing reuses one value (its strings keep their capacity); a tree
      // gets a value of its own per property.
      TFormValue& v = printing ? scratch_ : out.emplace_back().Value;
      // What the file left out stays out as long as it keeps the value it was read with.
      if (!Value(obj, *p, v) || (was && v == *was)) {
        if (!printing) out.pop_back();
        continue;
      }
      if (printing)
        printer_->Property(path, p->Name, v, indent);
      else
        out.back().Name = path + p->Name;
    }
    if (kept && FindHook(obj.ClassName(), &TClassInfo::AnyProperty))
      kept->ForEach([&](std::string_view name, const TFormValue& v) {
        if (printer_ && indent >= 0) {
          printer_->Property(path, name, v, indent);
          return;
        }
        TFormProperty& written = out.emplace_back();
        written.Name = path;
        written.Name += name;
        written.Value = v;
      });
  }

  // The value of a property as this writer gives it (false when it would
  // not be written), or, with all, whatever value the object holds, defaults
  // and properties that are not stored included (false when it holds none:
  // a kept property that no file gave).
  bool ValueOf(TPersistent& obj, const TPropInfo& p, TFormValue& v, bool all) {
    if (p.Kept) {
      const TKeptProperties* kept = obj.Kept();
      const TFormValue* given = kept ? kept->Find(p.Name) : nullptr;
      if (!given) return false;
      v = *given;
      return all || !p.Stored || p.Stored(obj);
    }
    if (!all && p.Stored && !p.Stored(obj)) return false;
    return Value(obj, p, v, all);
  }

  void Emit(const TPropInfo& p, const TFormValue& v, const std::string& path, std::vector<TFormProperty>& out,
            int indent) {
    if (printer_ && indent >= 0) {
      printer_->Property(path, p.Name, v, indent);
      return;
    }
    TFormProperty& written = out.emplace_back();
    written.Name = path + p.Name;
    written.Value = v;
  }

  // The writing order of an object's class, remembered by the address of
  // its class name (a static text); without the kept properties for an
  // object that holds none, as most do.
  const std::vector<const TPropInfo*>& PropertiesOf(const TPersistent& obj) {
    const char* cls = obj.ClassName();
    for (const Order& o : orders_)
      if (o.className == cls) return obj.Kept() ? *o.all : *o.withoutKept;
    const auto& all = AllProperties(cls);
    std::vector<const TPropInfo*>& withoutKept = withoutKept_.emplace_back();
    for (const TPropInfo* p : all)
      if (!p->Kept) withoutKept.push_back(p);
    orders_.push_back(Order{cls, &all, &withoutKept});
    return obj.Kept() ? all : withoutKept;
  }

 private:
  // Whole numbers, booleans and names printed straight from the object;
  // true when done (printed, or left out as the default).
  bool Direct(TPersistent& obj, const TPropInfo& p, const std::string& prefix, int indent) {
    switch (p.Kind) {
      case TPropKind::Integer:
      case TPropKind::Enumeration: {
        const std::int64_t x = p.GetOrd(obj);
        if (p.OrdDefault && x == *p.OrdDefault) return true;
        if (const std::string_view name = p.Idents ? p.Idents->NameOf(x) : std::string_view(); !name.empty())
          printer_->IdentProperty(prefix, p.Name, name, indent);
        else
          printer_->IntProperty(prefix, p.Name, x, indent);
        return true;
      }
      case TPropKind::Boolean: {
        const std::int64_t x = p.GetOrd(obj) ? 1 : 0;
        if (p.OrdDefault && x == *p.OrdDefault) return true;
        printer_->IdentProperty(prefix, p.Name, x ? std::string_view("True") : std::string_view("False"),
                                indent);
        return true;
      }
      default:
        return false;
    }
  }

  // all: defaults too (and nothing for "none": an empty name, an empty text).
  bool Value(TPersistent& obj, const TPropInfo& p, TFormValue& v, bool all = false) {
    switch (p.Kind) {
      case TPropKind::Integer: {
        const std::int64_t x = p.GetOrd(obj);
        if (!all && p.OrdDefault && x == *p.OrdDefault) return false;
        const std::string_view name = p.Idents ? p.Idents->NameOf(x) : std::string_view();
        if (!name.empty()) {
          v.Kind = TValueKind::Ident;
          v.Ident = name;
        } else {
          v.Kind = TValueKind::Integer;
          v.Int = x;
        }
        return true;
      }
      case TPropKind::Boolean: {
        const std::int64_t x = p.GetOrd(obj) ? 1 : 0;
        if (!all && p.OrdDefault && x == *p.OrdDefault) return false;
        v.Kind = TValueKind::Ident;
        v.Ident = x ? "True" : "False";
        return true;
      }
      case TPropKind::Enumeration: {
        const std::int64_t x = p.GetOrd(obj);
        if (!all && p.OrdDefault && x == *p.OrdDefault) return false;
        const std::string_view name = p.Idents->NameOf(x);
        if (!name.empty()) {
          v.Kind = TValueKind::Ident;
          v.Ident = name;
        } else {
          v.Kind = TValueKind::Integer;
          v.Int = x;
        }
        return true;
      }
      case TPropKind::Set: {
        const std::int64_t x = p.GetOrd(obj);
        if (!all && p.OrdDefault && x == *p.OrdDefault) return false;
        v.Kind = TValueKind::Set;
        v.Set.clear();
        for (const auto& [name, bit] : p.Idents->Items())
          if (bit >= 0 && bit < 64 && ((static_cast<std::uint64_t>(x) >> bit) & 1u)) v.Set.push_back(name);
        return true;
      }
      case TPropKind::Float: {
        const double x = p.GetFloat(obj);
        if (!all && p.FloatDefault && x == *p.FloatDefault) return false;
        v.Kind = TValueKind::Float;
        v.Float = x;
        return true;
      }
      case TPropKind::String: {
        v.Str = p.GetStr(obj);
        if (!all && v.Str.empty() && !p.Stored) return false;
        v.Kind = TValueKind::String;
        return true;
      }
      case TPropKind::Binary: {
        std::string b = p.GetBytes(obj);
        if (!all && b.empty() && !p.Stored) return false;
        v.Kind = TValueKind::Binary;
        v.Bytes = std::move(b);
        return true;
      }
      case TPropKind::List: {
        std::vector<TFormValue> list = p.GetList(obj);
        if (!all && list.empty() && !p.Stored) return false;
        v.Kind = TValueKind::List;
        v.List = std::move(list);
        return true;
      }
      case TPropKind::Collection: {
        auto* coll = dynamic_cast<TCollection*>(p.GetObject(obj));
        if (!coll) return false;
        v.Kind = TValueKind::Collection;
        v.Items.clear();
        for (int i = 0; i < coll->Count(); ++i) {
          std::vector<TFormProperty> item;
          TCollectionItem* it = coll->Items(i);
          Properties(*it, it->ClassName(), std::string(), item, -1);
          v.Items.push_back(std::move(item));
        }
        return true;
      }
      case TPropKind::Method: {
        v.Ident = p.GetMethodName(obj);
        if (!all && v.Ident.empty()) return false;
        v.Kind = TValueKind::Ident;
        return true;
      }
      case TPropKind::Component: {
        const TComponent* target = p.GetComponent(obj);
        if (!target) {
          // A reference the file made that could not be resolved (another
          // form that was not there) goes back as it was.
          const TKeptProperties* kept = obj.Kept();
          const TFormValue* path = kept ? kept->Find(p.Name) : nullptr;
          if (!path) {
            v = TFormValue::OfIdent(std::string());
            return all;
          }
          v = *path;
          return true;
        }
        v.Ident = ReferencePath(*target);
        v.Kind = TValueKind::Ident;
        return all || !v.Ident.empty();
      }
      case TPropKind::Object:
        return false;
    }
    return false;
  }

  std::string ReferencePath(const TComponent& target) const {
    if (&target == &root_) return "Owner";
    if (target.Name().empty()) return {};
    const TComponent* owner = target.Owner();
    if (owner == &root_ || !owner) return Utf8(target.Name());
    if (owner->Name().empty()) return {};
    return Utf8(owner->Name()) + "." + Utf8(target.Name());
  }

  const TComponent& root_;
  TTextFormPrinter* printer_;
  TFormValue scratch_;
  struct Order {
    const char* className;
    const std::vector<const TPropInfo*>* all;
    const std::vector<const TPropInfo*>* withoutKept;
  };
  std::vector<Order> orders_;
  std::deque<std::vector<const TPropInfo*>> withoutKept_;  // stays in place as it grows
};

// ---- reading ----------------------------------------------------------------

class Reader : public TTextFormHandler {
 public:
  Reader(TComponent& root, TFormStreamer::Unresolved* unresolved) : root_(root), unresolved_(unresolved) {
    root_.SetLoading(true);
    loading_.push_back(&root_);
    watcher_ = std::make_unique<Watcher>(this);
  }
  ~Reader() override {
    for (TComponent* c : loading_) c->SetLoading(false);
  }

  void Read(const TFormObject& tree) {
    Walk(tree);
    Finish();
  }

  // After the last object: references, then Loaded for what still exists,
  // the root last; then what the file left out is noted, as it was read.
  void Finish() {
    ResolveReferences();
    std::vector<TComponent*> done = read_;
    for (TComponent* c : done)
      if (watcher_->Alive(c)) c->Loaded();
    root_.Loaded();
    NoteLeftOut();
  }

  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className, int index,
                   int line) override {
    if (stack_.empty()) {
      if (!name.empty()) Rename(root_, std::string(name), line);
      stack_.push_back(Frame{&root_, std::string(name), nullptr, OpenRange(root_)});
      return;
    }
    CloseRange();
    const Frame& parent = stack_.back();
    if (parent.component != &root_ && !watcher_->Alive(parent.component))
      Fail("Component " + parent.name + " was freed while it was read", line);
    TComponent* c = Child(kind, std::string(name), className, index, line, *parent.component);
    stack_.push_back(Frame{c, std::string(name), nullptr, OpenRange(*c)});
  }

  void Property(std::string_view name, TFormValue& value, int line) override {
    TComponent* holder = stack_.back().component;
    if (holder != &root_ && !watcher_->Alive(holder)) Fail("Component freed while it was read", line);
    Frame& f = stack_.back();
    if (!f.index) f.index = &IndexOf(*holder);
    Assign(*holder, *f.index, name, value, line, holder);
  }

  void EndObject() override {
    CloseRange();
    stack_.pop_back();
  }

 private:
  struct Frame {
    TComponent* component;
    std::string name;             // as written
    const TPropertyIndex* index;  // of the component's class, once asked for
    std::size_t range;            // in ranges_
  };

  void Walk(const TFormObject& o) {
    BeginObject(o.Kind, o.Name, o.ClassName, o.Index, o.Line);
    for (const TFormProperty& p : o.Properties)
      Property(p.Name, const_cast<TFormValue&>(p.Value), p.Line);  // Property only reads the value
    for (const TFormObject& child : o.Children) Walk(child);
    EndObject();
  }

  // Notices components freed while the file is read (a property setter may
  // free a band, say), so that nothing touches them afterwards.
  class Watcher : public TComponent {
   public:
    explicit Watcher(Reader* r) : TComponent(nullptr), reader_(r) {}
    void Watch(TComponent* c) { c->FreeNotification(this); }
    bool Alive(TComponent* c) const { return std::find(freed_.begin(), freed_.end(), c) == freed_.end(); }

   protected:
    void Notification(TComponent* component, TOperation operation) override {
      TComponent::Notification(component, operation);
      if (operation != TOperation::opRemove) return;
      freed_.push_back(component);
      auto& l = reader_->loading_;
      l.erase(std::remove(l.begin(), l.end(), component), l.end());
    }

   private:
    Reader* reader_;
    std::vector<TComponent*> freed_;
  };

  struct Fixup {
    TPersistent* object;
    TComponent* holder;  // the component the object belongs to
    const TPropInfo* prop;
    std::string path;
    int line;
  };

  TComponent* Child(TFormObjectKind kind, const std::string& oname, std::string_view className, int index,
                    int line, TComponent& parent) {
    TComponent* c = nullptr;
    const UnicodeString name = U(oname);
    if (kind != TFormObjectKind::Object) {
      c = root_.FindComponent(name);
      if (!c) Fail("Ancestor for '" + oname + "' not found", line);
      if (std::find(read_.begin(), read_.end(), c) == read_.end()) {
        read_.push_back(c);
        watcher_->Watch(c);
      }
    } else {
      const std::string cls(className);
      const TClassInfo* info = FindClass(cls);
      if (!info) throw EClassNotFound(U("Class " + cls + " not found"), line);
      if (!info->Create) Fail("Class " + cls + " cannot be created", line);
      // SetName refuses a name the root's components already use.
      if (!name.empty() && SameText(root_.Name(), name))
        Fail("A component named " + oname + " already exists", line);
      c = info->Create(&root_);
      if (!name.empty()) {
        try {
          Rename(*c, name, line);
        } catch (...) {
          delete c;  // a component that cannot take its name is not kept
          throw;
        }
      }
      read_.push_back(c);
      watcher_->Watch(c);
      if (&parent != &root_ || c->HasParent() || FindHook(c->ClassName(), &TClassInfo::SetParent))
        SetParent(*c, parent);
    }
    if (index >= 0) {
      auto* pc = dynamic_cast<TControl*>(&parent);
      auto* cc = dynamic_cast<TControl*>(c);
      if (pc && cc && cc->Parent() == pc) pc->SetChildOrder(cc, index);
    }
    c->SetLoading(true);
    loading_.push_back(c);
    return c;
  }

  static void Rename(TComponent& c, const std::string& name, int line) { Rename(c, U(name), line); }
  static void Rename(TComponent& c, const UnicodeString& name, int line) {
    try {
      c.SetName(name);
    } catch (const Exception& e) {
      Fail(Utf8(e.Message), line);
    }
  }

  void SetParent(TComponent& child, TComponent& parent) {
    if (const TClassInfo* h = FindHook(child.ClassName(), &TClassInfo::SetParent))
      h->SetParent(child, parent);
    else
      child.SetParentComponent(&parent);
  }

  void Apply(TPersistent& obj, const std::vector<TFormProperty>& props, TComponent* holder = nullptr) {
    if (!holder) holder = &root_;
    for (const TFormProperty& p : props) {
      if (holder != &root_ && !watcher_->Alive(holder)) Fail("Component freed while it was read", p.Line);
      Assign(obj, p.Name, p.Value, p.Line, holder);
    }
  }

  // The property index of an object's class, remembered by the address of
  // its class name (a static text).
  const TPropertyIndex& IndexOf(const TPersistent& obj) {
    const char* cls = obj.ClassName();
    for (const auto& [name, index] : indexes_)
      if (name == cls) return *index;
    const TPropertyIndex& index = PropertyIndex(cls);
    indexes_.emplace_back(cls, &index);
    return index;
  }

  void Assign(TPersistent& obj, std::string_view path, const TFormValue& v, int line, TComponent* holder) {
    Assign(obj, IndexOf(obj), path, v, line, holder);
  }

  // whole: the property's name as the file gives it ("Frame.Color"), which
  // errors name; path: what is left of it below obj.
  void Assign(TPersistent& obj, const TPropertyIndex& index, std::string_view path, const TFormValue& v,
              int line, TComponent* holder, std::string_view whole = {}) {
    if (whole.empty()) whole = path;
    const std::size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    const TPropInfo* p = Lookup(index, head);
    if (!p) {
      if (FindHook(obj.ClassName(), &TClassInfo::AnyProperty)) {
        obj.Keep().Set(path, v);
        return;
      }
      const TPersistent& named = holder && whole.size() > path.size() ? *holder : obj;
      Fail("Property " + std::string(whole) + " does not exist in " + named.ClassName(), line);
    }
    if (dot != std::string_view::npos) {
      const std::string parent(whole.substr(0, whole.size() - path.size() + dot));
      if (p->Kind != TPropKind::Object)
        Fail("Property " + parent + " has no sub-property " + std::string(path.substr(dot + 1)), line);
      TPersistent* sub = p->GetObject(obj);
      if (!sub) Fail("Property " + parent + " holds no object", line);
      Assign(*sub, IndexOf(*sub), path.substr(dot + 1), v, line, holder, whole);
      if (p->AfterSubProperty) p->AfterSubProperty(obj);
      return;
    }
    try {
      Set(obj, *p, v, line, holder, whole);
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      Fail("Invalid value of property " + std::string(whole) + ": " + Utf8(e.Message), line);
    } catch (const std::exception&) {
      Fail("Invalid value of property " + std::string(whole), line);
    }
    if (!p->Kept) named_.push_back(Named{&obj, p});
  }

  // A file names the same properties of the same classes over and over:
  // the last property found for a name, by a cheap key, saves the search.
  const TPropInfo* Lookup(const TPropertyIndex& index, std::string_view name) {
    if (name.empty()) return FindProperty(index, name);
    const std::size_t n = name.size();
    const std::size_t key =
        (n * 31 + static_cast<unsigned char>(name[0]) * 7 + static_cast<unsigned char>(name[n - 1]) * 3 +
         (reinterpret_cast<std::uintptr_t>(&index) >> 4)) &
        (kMemoSize - 1);
    Memo& m = memo_[key];
    if (m.index == &index && m.name == name) return m.prop;
    const TPropInfo* p = FindProperty(index, name);
    if (p) m = Memo{&index, p->Name, p};  // the declared spelling, which files use
    return p;
  }

  // A whole number, or a name of the property's idents; 32 bits, signed or not.
  static std::optional<std::int64_t> IntegerOf(const TPropInfo& p, const TFormValue& v) {
    std::optional<std::int64_t> x;
    if (v.Kind == TValueKind::Integer)
      x = v.Int;
    else if (v.Kind == TValueKind::Ident && p.Idents)
      x = p.Idents->ValueOf(v.Ident);
    if (x && (*x < INT32_MIN || *x > UINT32_MAX)) x.reset();
    return x;
  }

  // Written as "True" and "False"; any case is accepted.
  static std::optional<bool> BooleanOf(const TFormValue& v) {
    if (v.Kind != TValueKind::Ident) return std::nullopt;
    if (v.Ident == "False" || SameIdent(v.Ident, "False")) return false;
    if (v.Ident == "True" || SameIdent(v.Ident, "True")) return true;
    return std::nullopt;
  }

  // The one kind of value that properties of these kinds take.
  static TValueKind ValueKindOf(TPropKind kind) {
    switch (kind) {
      case TPropKind::Float:
        return TValueKind::Float;
      case TPropKind::Binary:
        return TValueKind::Binary;
      case TPropKind::List:
        return TValueKind::List;
      case TPropKind::Collection:
        return TValueKind::Collection;
      default:
        return TValueKind::String;
    }
  }

  // A handler of the root by name: the root's published one, or, for a root
  // that takes any name, none (noted as not resolved).
  const TMethodEntry* Handler(const std::string& name, int line) {
    if (const TMethodEntry* m = FindMethod(root_.ClassName(), name)) return m;
    if (!FindHook(root_.ClassName(), &TClassInfo::AnyHandler))
      Fail("Handler " + name + " not found in " + root_.ClassName(), line);
    if (unresolved_) Note(unresolved_->Handlers, name);
    return nullptr;
  }

  static void Note(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
      if (SameIdent(n, name)) return;
    names.push_back(name);
  }

  // A property without meaning here: the value must be one the class library
  // reads for its kind; it is then kept as written.
  void Keep(TPersistent& obj, const TPropInfo& p, const TFormValue& v, int line, std::string_view name) {
    if (!p.AnyValue) CheckKept(p, v, line, name);
    obj.Keep().Set(p.Name, v);
  }

  void CheckKept(const TPropInfo& p, const TFormValue& v, int line, std::string_view name) {
    auto bad = [&]() { Fail("Invalid value of property " + std::string(name), line); };
    const bool ident = v.Kind == TValueKind::Ident;
    switch (p.Kind) {
      case TPropKind::Integer:
        if (!IntegerOf(p, v)) bad();
        break;
      case TPropKind::Boolean:
        if (!BooleanOf(v)) bad();
        break;
      case TPropKind::Enumeration:
        if (!ident || (p.Idents && !p.Idents->ValueOf(v.Ident))) bad();
        break;
      case TPropKind::Set:
        if (v.Kind != TValueKind::Set) bad();
        if (p.Idents)
          for (const std::string& e : v.Set)
            if (!p.Idents->ValueOf(e))
              Fail("Invalid set element " + e + " of property " + std::string(name), line);
        break;
      case TPropKind::Float:
        if (v.Kind != TValueKind::Integer && v.Kind != ValueKindOf(p.Kind)) bad();  // 5 for 5.0
        break;
      case TPropKind::String:
      case TPropKind::Binary:
      case TPropKind::List:
      case TPropKind::Collection:
        if (v.Kind != ValueKindOf(p.Kind)) bad();
        break;
      case TPropKind::Method:
        if (!ident) bad();
        Handler(v.Ident, line);
        break;
      case TPropKind::Component:
        if (!ident) bad();
        break;
      case TPropKind::Object:
        bad();
    }
  }

  void Set(TPersistent& obj, const TPropInfo& p, const TFormValue& v, int line, TComponent* holder,
           std::string_view name) {
    if (p.Kept) {
      Keep(obj, p, v, line, name);
      return;
    }
    auto bad = [&]() { Fail("Invalid value of property " + std::string(name), line); };
    switch (p.Kind) {
      case TPropKind::Integer: {
        const std::optional<std::int64_t> x = IntegerOf(p, v);
        if (!x) bad();
        // Values written as unsigned 32-bit (colours $80000008) read back as the same int.
        p.SetOrd(obj, static_cast<std::int32_t>(static_cast<std::uint32_t>(*x)));
        return;
      }
      case TPropKind::Boolean: {
        const std::optional<bool> b = BooleanOf(v);
        if (!b) bad();
        p.SetOrd(obj, *b ? 1 : 0);
        return;
      }
      case TPropKind::Enumeration: {
        if (v.Kind != TValueKind::Ident) bad();
        auto x = p.Idents->ValueOf(v.Ident);
        if (!x) bad();
        p.SetOrd(obj, *x);
        return;
      }
      case TPropKind::Set: {
        if (v.Kind != TValueKind::Set) bad();
        std::uint64_t bits = 0;
        for (const std::string& e : v.Set) {
          auto x = p.Idents->ValueOf(e);
          if (!x || *x < 0 || *x >= 64)
            Fail("Invalid set element " + e + " of property " + std::string(name), line);
          bits |= std::uint64_t{1} << *x;
        }
        p.SetOrd(obj, static_cast<std::int64_t>(bits));
        return;
      }
      case TPropKind::Float:
        if (v.Kind == TValueKind::Float)
          p.SetFloat(obj, v.Float);
        else if (v.Kind == TValueKind::Integer)
          p.SetFloat(obj, static_cast<double>(v.Int));
        else
          bad();
        return;
      case TPropKind::String:
        if (v.Kind != TValueKind::String) bad();
        p.SetStr(obj, v.Str);
        return;
      case TPropKind::Binary:
        if (v.Kind != TValueKind::Binary) bad();
        p.SetBytes(obj, v.Bytes);
        return;
      case TPropKind::List:
        if (v.Kind != TValueKind::List) bad();
        try {
          p.SetList(obj, v.List);
        } catch (const EReadError& e) {
          // An item the list refuses ("Number expected"), at the item's line.
          Fail("Invalid value of property " + std::string(name) + ": " + Utf8(e.Reason),
               e.Line > 0 ? e.Line : line);
        }
        return;
      case TPropKind::Collection: {
        if (v.Kind != TValueKind::Collection) bad();
        auto* coll = dynamic_cast<TCollection*>(p.GetObject(obj));
        if (!coll) bad();
        coll->Clear();
        for (const auto& item : v.Items) {
          TCollectionItem* it = coll->Add();
          Apply(*it, item, holder);
        }
        return;
      }
      case TPropKind::Method: {
        if (v.Kind != TValueKind::Ident) bad();
        const TMethodEntry* m = Handler(v.Ident, line);
        if (!m) {
          p.BindPlaceholder(obj, v.Ident);
          return;
        }
        if (!p.BindMethod(obj, *m, root_))
          Fail("Handler " + v.Ident + " does not fit event " + std::string(name), line);
        return;
      }
      case TPropKind::Component:
        if (v.Kind != TValueKind::Ident) bad();
        if (SameIdent(v.Ident, "nil")) {
          p.SetComponent(obj, nullptr);
          return;
        }
        fixups_.push_back(Fixup{&obj, holder, &p, v.Ident, line});
        return;
      case TPropKind::Object:
        bad();
    }
  }

  TComponent* Resolve(const std::string& path) const {
    const std::size_t dot = path.find('.');
    const std::string head = path.substr(0, dot);
    if (dot == std::string::npos) {
      if (SameIdent(head, "Owner")) return &root_;
      if (TComponent* c = root_.FindComponent(U(head))) return c;
      if (SameText(root_.Name(), U(head))) return &root_;
      return FindGlobalRoot(U(head));
    }
    TComponent* base = SameText(root_.Name(), U(head)) ? &root_ : FindGlobalRoot(U(head));
    if (!base) return nullptr;
    const std::string rest = path.substr(dot + 1);
    if (SameIdent(rest, "Owner")) return base;
    if (rest.find('.') != std::string::npos) return nullptr;
    return base->FindComponent(U(rest));
  }

  void ResolveReferences() {
    for (const Fixup& f : fixups_) {
      if (f.holder != &root_ && !watcher_->Alive(f.holder)) continue;
      TComponent* target = Resolve(f.path);
      if (!target) {
        // Another form that is not there: left unset, and kept to be written back.
        f.object->Keep().Set(f.prop->Name, TFormValue::OfIdent(f.path));
        if (unresolved_) Note(unresolved_->References, f.path);
        continue;
      }
      if (TKeptProperties* kept = f.object->Kept()) kept->Remove(f.prop->Name);
      try {
        f.prop->SetComponent(*f.object, target);
      } catch (const std::exception&) {
        Fail("Component " + f.path + " does not fit property " + f.prop->Name, f.line);
      }
    }
  }

  // Properties the file named, object by object in file order, and the
  // part of that list each component's own lines gave (its nested objects
  // included, its children not).
  struct Named {
    const TPersistent* object;
    const TPropInfo* prop;
  };
  struct Range {
    TComponent* component;
    std::size_t from, to;
    bool open;
  };

  std::size_t OpenRange(TComponent& c) {
    ranges_.push_back(Range{&c, named_.size(), named_.size(), true});
    return ranges_.size() - 1;
  }
  // The range of the component on top of the stack ends where its first child begins.
  void CloseRange() {
    Range& r = ranges_[stack_.back().range];
    if (r.open) r.to = named_.size();
    r.open = false;
  }

  // Whatever this system would write that the file did not name keeps the
  // value it was read with, so that it is written only once it changes.
  void NoteLeftOut() {
    Writer w(root_, nullptr);
    TFormValue v;
    for (const Range& r : ranges_) {
      if (r.component != &root_ && !watcher_->Alive(r.component)) continue;
      std::size_t cursor = r.from;
      NoteLeftOut(w, *r.component, true, r, cursor, v);
    }
  }

  void NoteLeftOut(Writer& w, TPersistent& obj, bool stored, const Range& r, std::size_t& cursor,
                   TFormValue& v) {
    if (TKeptProperties* kept = obj.Kept()) kept->ClearLeftOut();
    for (const TPropInfo* p : w.PropertiesOf(obj)) {
      const bool written = stored && (!p->Stored || p->Stored(obj));
      if (p->Kind == TPropKind::Object) {
        TPersistent* sub = !p->Kept ? p->GetObject(obj) : obj.Kept()->FindObject(p->Name);
        if (sub) NoteLeftOut(w, *sub, written, r, cursor, v);
        continue;
      }
      if (p->Kept) continue;
      if (p->Kind == TPropKind::Collection)
        if (auto* coll = dynamic_cast<TCollection*>(p->GetObject(obj)))
          for (int i = 0; i < coll->Count(); ++i) NoteLeftOut(w, *coll->Items(i), written, r, cursor, v);
      if (!written) continue;
      // Files name properties mostly in the order they are written: the one
      // after the last found comes first, and only a property that would be
      // written is looked for further.
      const auto is = [&](std::size_t i) { return named_[i].object == &obj && named_[i].prop == p; };
      if (cursor < r.to && is(cursor)) {
        ++cursor;
        continue;
      }
      if (!w.ValueOf(obj, *p, v, false)) continue;
      std::size_t i = r.from;
      while (i < r.to && !is(i)) ++i;
      if (i < r.to)
        cursor = i + 1;
      else
        obj.Keep().SetLeftOut(p, std::move(v));
    }
  }

  TComponent& root_;
  TFormStreamer::Unresolved* unresolved_;
  std::vector<Named> named_;
  std::vector<Range> ranges_;
  std::vector<TComponent*> read_;  // made, or found for "inherited", in file order
  std::vector<TComponent*> loading_;
  std::vector<Fixup> fixups_;
  std::unique_ptr<Watcher> watcher_;
  std::vector<Frame> stack_;
  std::vector<std::pair<const char*, const TPropertyIndex*>> indexes_;
  struct Memo {
    const TPropertyIndex* index = nullptr;
    std::string_view name;  // the property's own name, which outlives the read
    const TPropInfo* prop = nullptr;
  };
  static constexpr std::size_t kMemoSize = 256;  // a power of two
  std::array<Memo, kMemoSize> memo_{};
};

// The file read once, compactly, so that a syntax error is found before
// any component is made, without a second parse or a full tree: numbers and
// names are kept in place, strings in one shared buffer, and only lists,
// sets, binary data and collections as values of their own.
class Recording : public TTextFormHandler {
 public:
  // Empties the recording, keeping its room for the next file.
  void Clear() {
    events_.clear();
    chars_.clear();
    str_.clear();
    values_.clear();
    numbers_.clear();
  }
  void Reserve(std::size_t textSize) { events_.reserve(textSize / 32); }
  bool busy = false;  // in use by a read (reads may nest, from Loaded say)

  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className, int index,
                   int line) override {
    Event& e = events_.emplace_back();
    e.type = Event::Begin;
    e.objectKind = kind;
    e.name = name;
    e.className = className;
    e.index = index;
    e.line = line;
  }
  void Property(std::string_view name, TFormValue& value, int line) override {
    Event& e = events_.emplace_back();
    e.type = Event::Prop;
    e.name = name;
    e.line = line;
    e.valueLine = value.Line;
    e.valueKind = value.Kind;
    switch (value.Kind) {
      case TValueKind::Integer:
        e.i = value.Int;
        break;
      case TValueKind::Float:
        e.f = value.Float;
        e.suffix = value.FloatSuffix;
        break;
      case TValueKind::Ident:
        e.from = chars_.size();
        e.size = value.Ident.size();
        chars_ += value.Ident;
        break;
      case TValueKind::String:
        e.from = str_.size();
        e.size = value.Str.size();
        str_ += value.Str;
        break;
      case TValueKind::List:
        if (NumberList(value)) {
          // Lists of numbers (sizes, margins) are the common case: kept flat,
          // without a copy of every item's strings and vectors.
          e.numbers = true;
          e.from = numbers_.size();
          e.size = value.List.size();
          for (const TFormValue& item : value.List)
            numbers_.push_back({item.Kind, item.FloatSuffix, item.Line, item.Int, item.Float});
          break;
        }
        // Copied: the parser's value keeps the room of its list for the next one.
        e.from = values_.size();
        values_.push_back(value);
        break;
      default:
        e.from = values_.size();
        values_.push_back(std::move(value));
        break;
    }
  }
  void EndObject() override { events_.emplace_back().type = Event::End; }

  void Replay(TTextFormHandler& h) {
    TFormValue v;
    TFormValue list;  // number lists are rebuilt here, its room kept from one to the next
    for (const Event& e : events_) {
      switch (e.type) {
        case Event::Begin:
          h.BeginObject(e.objectKind, e.name, e.className, e.index, e.line);
          break;
        case Event::End:
          h.EndObject();
          break;
        case Event::Prop: {
          TFormValue* value = &v;
          v.Kind = e.valueKind;
          v.Line = e.valueLine;
          switch (e.valueKind) {
            case TValueKind::Integer:
              v.Int = e.i;
              break;
            case TValueKind::Float:
              v.Float = e.f;
              v.FloatSuffix = e.suffix;
              break;
            case TValueKind::Ident:
              v.Ident.assign(chars_, e.from, e.size);
              break;
            case TValueKind::String:
              v.Str.assign(str_, e.from, e.size);
              break;
            default:
              if (e.numbers) {
                value = &list;
                Clean(list, TValueKind::List, e.valueLine);
                list.List.resize(e.size);
                for (std::size_t k = 0; k < e.size; ++k) {
                  const Number& n = numbers_[e.from + k];
                  TFormValue& item = list.List[k];
                  Clean(item, n.kind, n.line);
                  item.Int = n.i;
                  item.Float = n.f;
                  item.FloatSuffix = n.suffix;
                }
                break;
              }
              value = &values_[e.from];
              break;
          }
          h.Property(e.name, *value, e.line);
          break;
        }
      }
    }
  }

 private:
  struct Event {
    enum Type : unsigned char { Begin, Prop, End } type = Begin;
    TFormObjectKind objectKind = TFormObjectKind::Object;
    TValueKind valueKind = TValueKind::Integer;
    char suffix = 0;
    bool numbers = false;  // a list kept in numbers_
    int line = 0;
    int valueLine = 0;
    int index = -1;
    std::string_view name;
    std::string_view className;
    union {
      std::int64_t i = 0;
      double f;
      std::size_t from;
    };
    std::size_t size = 0;
  };
  std::vector<Event> events_;
  std::string chars_;
  UnicodeString str_;
  std::deque<TFormValue> values_;  // no moves as it grows
  struct Number {
    TValueKind kind;
    char suffix;
    int line;
    std::int64_t i;
    double f;
  };
  std::vector<Number> numbers_;

  // A list whose items are plain numbers, as the parser makes them.
  static bool NumberList(const TFormValue& v) {
    for (const TFormValue& item : v.List)
      if ((item.Kind != TValueKind::Integer && item.Kind != TValueKind::Float) || !item.Str.empty() ||
          !item.Ident.empty() || !item.Set.empty() || !item.List.empty() || !item.Bytes.empty() ||
          !item.Items.empty())
        return false;
    return v.Int == 0 && v.Float == 0.0 && v.FloatSuffix == 0 && v.Str.empty() && v.Ident.empty() &&
           v.Set.empty() && v.Bytes.empty() && v.Items.empty();
  }
  // Back to a fresh value of this kind: a handler may have changed it.
  static void Clean(TFormValue& v, TValueKind kind, int line) {
    v.Kind = kind;
    v.Int = 0;
    v.Float = 0.0;
    v.FloatSuffix = 0;
    v.Line = line;
    v.Str.clear();
    v.Ident.clear();
    v.Set.clear();
    v.Bytes.clear();
    v.Items.clear();
    if (kind != TValueKind::List) v.List.clear();
  }
};

}  // namespace

TComponent* TFormStreamer::ParentOf(const TComponent& component) {
  if (const TClassInfo* h = FindHook(component.ClassName(), &TClassInfo::GetParent))
    return h->GetParent(component);
  return component.GetParentComponent();
}

void TFormStreamer::ChildrenOf(const TComponent& component, const TComponent& root,
                               std::vector<TComponent*>& out) {
  if (&component == &root) {
    // The root: its controls, then what it owns that sits nowhere else.
    if (auto* control = dynamic_cast<const TControl*>(&component))
      for (int i = 0; i < control->ControlCount(); ++i)
        if (control->Controls(i)->Owner() == &root) out.push_back(control->Controls(i));
    for (int i = 0; i < root.ComponentCount(); ++i) {
      TComponent* c = root.Components(i);
      TComponent* parent = ParentOf(*c);
      if (!parent) out.push_back(c);
    }
    return;
  }
  if (const TClassInfo* h = FindHook(component.ClassName(), &TClassInfo::GetChildren)) {
    h->GetChildren(component, &root, out);
    return;
  }
  component.GetChildren(out, &root);
}

bool TFormStreamer::PropertyValue(const TComponent& root, TPersistent& obj, std::string_view name,
                                  TFormValue& value, const TPropInfo** info) {
  if (info) *info = nullptr;
  const std::size_t dot = name.find('.');
  const TPropInfo* p = FindProperty(obj.ClassName(), name.substr(0, dot));
  const TKeptProperties* kept = obj.Kept();
  if (!p) {
    const TFormValue* given =
        kept && FindHook(obj.ClassName(), &TClassInfo::AnyProperty) ? kept->Find(name) : nullptr;
    if (given) value = *given;
    return given != nullptr;
  }
  if (dot != std::string_view::npos) {
    if (p->Kind != TPropKind::Object) return false;
    TPersistent* sub = !p->Kept ? p->GetObject(obj) : kept ? kept->FindObject(p->Name) : nullptr;
    return sub && PropertyValue(root, *sub, name.substr(dot + 1), value, info);
  }
  if (info) *info = p;
  if (p->Kind == TPropKind::Object) return false;
  Writer w(root, nullptr);
  return w.ValueOf(obj, *p, value, true);
}

TFormObject TFormStreamer::ComponentToTree(const TComponent& root) {
  Writer w(root, nullptr);
  return w.Component(root);
}

void TFormStreamer::TreeToComponent(const TFormObject& tree, TComponent& root, Unresolved* unresolved) {
  Reader r(root, unresolved);
  r.Read(tree);
}

std::string TFormStreamer::WriteComponentToText(const TComponent& root) {
  TTextFormPrinter printer;
  printer.Reserve(4096 + static_cast<std::size_t>(root.ComponentCount()) * 1024);  // a guess, saves regrowing
  Writer w(root, &printer);
  w.Component(root);
  return std::move(printer.Text());
}

void TFormStreamer::ReadComponentFromText(std::string_view text, TComponent& root) {
  // A syntax error creates nothing: the whole text is read before any
  // component is made.
  // One recording per thread is kept for the next file, so that its memory
  // is not asked for, and touched for the first time, on every read.
  thread_local Recording kept;
  Recording local;
  Recording& file = kept.busy ? local : kept;
  struct InUse {
    Recording& r;
    explicit InUse(Recording& x) : r(x) { r.busy = true; }
    ~InUse() {
      r.Clear();
      r.busy = false;
    }
  } inUse(file);
  file.Reserve(text.size());
  ParseTextForm(text, &file);
  Reader r(root, nullptr);
  file.Replay(r);
  r.Finish();
}

TComponent* TFormStreamer::CreateRootFromText(std::string_view text, TComponent* owner) {
  const TFormObject tree = ParseTextForm(text);
  const TClassInfo* info = FindClass(tree.ClassName);
  if (!info) throw EClassNotFound(U("Class " + tree.ClassName + " not found"), tree.Line);
  if (!info->Create) Fail("Class " + tree.ClassName + " cannot be created", tree.Line);
  std::unique_ptr<TComponent> root(info->Create(owner));
  TreeToComponent(tree, *root);
  return root.release();
}
