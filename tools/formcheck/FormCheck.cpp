#include "tools/formcheck/FormCheck.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "labels/PellucorInit.h"
#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TTextFormParser.h"
#include "platform/classes/TTextFormPrinter.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/CodePage.h"

namespace {

// Stand in for a root class that is not registered here: a form, or a
// report that is the root itself.
class TCheckForm : public TStreamedForm {
 public:
  using TStreamedForm::TStreamedForm;
  const char* ClassName() const override { return "TCheckForm"; }
};
class TCheckReport : public TQuickRep {
 public:
  using TQuickRep::TQuickRep;
  const char* ClassName() const override { return "TCheckReport"; }
};

// The stand-in that publishes more of the properties the root names, a form
// when both publish as many, so that an error names a property that the
// root's own kind lacks.
std::unique_ptr<TComponent> StandIn(const TFormObject& tree) {
  const auto known = [&](const char* className) {
    std::size_t n = 0;
    for (const TFormProperty& p : tree.Properties)
      if (FindProperty(className, std::string_view(p.Name).substr(0, p.Name.find('.')))) ++n;
    return n;
  };
  if (known("TCheckReport") > known("TCheckForm")) return std::make_unique<TCheckReport>(nullptr);
  return std::make_unique<TCheckForm>(nullptr);
}

std::unique_ptr<TComponent> ReadRoot(const TFormObject& tree,
                                     TFormStreamer::Unresolved* unresolved = nullptr) {
  std::unique_ptr<TComponent> root;
  if (const TClassInfo* info = FindClass(tree.ClassName); info && info->Create)
    root.reset(info->Create(nullptr));
  else
    root = StandIn(tree);
  TFormStreamer::TreeToComponent(tree, *root, unresolved);
  return root;
}

// "ok", or "ok, 3 handlers and 1 reference not resolved".
std::string OkLine(const TFormStreamer::Unresolved& u) {
  const auto count = [](std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::string parts;
  if (!u.Handlers.empty()) parts = count(u.Handlers.size(), "handler");
  if (!u.References.empty()) {
    if (!parts.empty()) parts += " and ";
    parts += count(u.References.size(), "reference");
  }
  return parts.empty() ? "ok" : "ok, " + parts + " not resolved";
}

TFormObject TreeOf(const TComponent& root, const TFormObject& file) {
  TFormObject t = TFormStreamer::ComponentToTree(root);
  t.ClassName = file.ClassName;  // the stand-in writes under the file's class
  t.Kind = file.Kind;
  return t;
}

// ---- comparing values -------------------------------------------------------

// "(7 items)"
std::string Count(char open, std::size_t n, const char* what) {
  std::string s(1, open);
  s += std::to_string(n);
  s += what;
  return s;
}

// A value as a message shows it: short, on one line.
std::string Text(const TFormValue& v) {
  char num[32];
  switch (v.Kind) {
    case TValueKind::Integer:
      return std::string(num, std::to_chars(num, num + sizeof num, v.Int).ptr);
    case TValueKind::Float:
      return std::string(num, std::to_chars(num, num + sizeof num, v.Float).ptr);
    case TValueKind::String: {
      std::string s = UnicodeToUtf8(v.Str);
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "'" + s + "'";
    }
    case TValueKind::Ident:
      return v.Ident.empty() ? std::string("nothing") : v.Ident;
    case TValueKind::Set: {
      std::string s = "[";
      for (const std::string& e : v.Set) {
        if (s.size() > 1) s += ", ";
        s += e;
      }
      s += ']';
      return s;
    }
    case TValueKind::List:
      return Count('(', v.List.size(), " items)");
    case TValueKind::Binary:
      return Count('{', v.Bytes.size(), " bytes}");
    case TValueKind::Collection:
      return Count('<', v.Items.size(), " items>");
  }
  return {};
}

// The same value, as the class library reads it: names without regard to
// case, a whole number and the name the property gives it (a colour), set
// elements in any order, a float and an integer of the same value.
bool Same(const TPropInfo* info, const TFormValue& a, const TFormValue& b) {
  if (a.Kind == TValueKind::Ident && b.Kind == TValueKind::Ident) return SameIdent(a.Ident, b.Ident);
  if (info && info->Idents && (a.Kind == TValueKind::Ident) != (b.Kind == TValueKind::Ident)) {
    const TFormValue& name = a.Kind == TValueKind::Ident ? a : b;
    const TFormValue& number = a.Kind == TValueKind::Ident ? b : a;
    const auto x = info->Idents->ValueOf(name.Ident);
    return x && number.Kind == TValueKind::Integer && *x == number.Int;
  }
  if (a.Kind == TValueKind::Set && b.Kind == TValueKind::Set) {
    const auto in = [](const std::vector<std::string>& set, const std::string& e) {
      return std::any_of(set.begin(), set.end(), [&](const std::string& x) { return SameIdent(x, e); });
    };
    return std::all_of(a.Set.begin(), a.Set.end(), [&](const std::string& e) { return in(b.Set, e); }) &&
           std::all_of(b.Set.begin(), b.Set.end(), [&](const std::string& e) { return in(a.Set, e); });
  }
  if (a.Kind == TValueKind::List && b.Kind == TValueKind::List) {
    if (a.List.size() != b.List.size()) return false;
    for (std::size_t i = 0; i < a.List.size(); ++i)
      if (!Same(nullptr, a.List[i], b.List[i])) return false;
    return true;
  }
  if (a.Kind == TValueKind::Collection && b.Kind == TValueKind::Collection) {
    if (a.Items.size() != b.Items.size()) return false;
    for (std::size_t i = 0; i < a.Items.size(); ++i) {
      const auto& x = a.Items[i];
      const auto& y = b.Items[i];
      if (x.size() != y.size()) return false;
      for (const TFormProperty& p : x) {
        const auto q = std::find_if(y.begin(), y.end(),
                                    [&](const TFormProperty& q) { return SameIdent(q.Name, p.Name); });
        if (q == y.end() || !Same(nullptr, p.Value, q->Value)) return false;
      }
    }
    return true;
  }
  return a == b;
}

// "= 45 written as 38", naming the first item that differs in a list.
std::string Change(const std::string& name, const TFormValue& read, const TFormValue& written) {
  if (read.Kind == TValueKind::List && written.Kind == TValueKind::List &&
      read.List.size() == written.List.size())
    for (std::size_t i = 0; i < read.List.size(); ++i)
      if (!Same(nullptr, read.List[i], written.List[i]))
        return name + " item " + std::to_string(i + 1) + " = " + Text(read.List[i]) + " written as " +
               Text(written.List[i]);
  return name + " = " + Text(read) + " written as " + Text(written);
}

std::string Where(int line, const TFormObject& o) {
  return "Line " + std::to_string(line) + ": " + (o.Name.empty() ? o.ClassName : o.Name) + ".";
}

class ValueComparison {
 public:
  explicit ValueComparison(const TComponent& root) : root_(root) {}

  // The first value of `file` (and of its children) that `written`, read
  // back into `component`, does not give back; empty when there is none.
  std::string Compare(const TFormObject& file, TComponent& component, const TFormObject& written) {
    for (std::size_t i = 0; i < file.Properties.size(); ++i) {
      const TFormProperty& p = file.Properties[i];
      // A property given twice takes the last value.
      if (std::any_of(file.Properties.begin() + static_cast<std::ptrdiff_t>(i) + 1, file.Properties.end(),
                      [&](const TFormProperty& q) { return SameIdent(q.Name, p.Name); }))
        continue;
      TFormValue held;
      const TPropInfo* info = nullptr;
      if (!TFormStreamer::PropertyValue(root_, component, p.Name, held, &info))
        return Where(p.Line, file) + p.Name + " = " + Text(p.Value) + " not written";
      if (!Same(info, p.Value, held)) return Where(p.Line, file) + Change(p.Name, p.Value, held);
    }
    for (const TFormProperty& p : written.Properties)
      if (std::none_of(file.Properties.begin(), file.Properties.end(),
                       [&](const TFormProperty& q) { return SameIdent(q.Name, p.Name); }))
        return Where(file.Line, file) + p.Name + " = " + Text(p.Value) + " added";

    std::vector<TComponent*> children;
    TFormStreamer::ChildrenOf(component, root_, children);
    std::vector<bool> matched(children.size(), false);
    for (const TFormObject& child : file.Children) {
      const std::size_t i = Match(child, file, children);
      if (i == children.size() || i >= written.Children.size())
        return Where(child.Line, file) + (child.Name.empty() ? child.ClassName : child.Name) + " not written";
      matched[i] = true;
      std::string d = Compare(child, *children[i], written.Children[i]);
      if (!d.empty()) return d;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
      if (!matched[i])
        return Where(file.Line, file) + UnicodeToUtf8(children[i]->Name()) + ": " + children[i]->ClassName() +
               " added";
    return {};
  }

 private:
  // The component a child object of the file was read into: by its name, or,
  // nameless, as the same one of the nameless children of its class.
  static std::size_t Match(const TFormObject& child, const TFormObject& parent,
                           const std::vector<TComponent*>& children) {
    if (!child.Name.empty()) {
      const UnicodeString name = Utf8ToUnicode(child.Name);
      for (std::size_t i = 0; i < children.size(); ++i)
        if (SameText(children[i]->Name(), name)) return i;
      return children.size();
    }
    std::size_t nth = 0;
    for (const TFormObject& o : parent.Children) {
      if (&o == &child) break;
      if (o.Name.empty() && SameIdent(o.ClassName, child.ClassName)) ++nth;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i]->Name().empty() && SameIdent(children[i]->ClassName(), child.ClassName) && nth-- == 0)
        return i;
    return children.size();
  }

  const TComponent& root_;
};

// The error of a file, naming the file's own class where a stand-in read it.
std::string ErrorOf(const std::exception& e, const std::string& rootClass) {
  std::string message = e.what();
  for (const char* standIn : {"TCheckForm", "TCheckReport"})
    if (const std::size_t at = message.find(standIn); at != std::string::npos && !rootClass.empty())
      message.replace(at, std::strlen(standIn), rootClass);
  return message;
}

}  // namespace

void PrepareFormCheck() {
  RegisterLabelFormatClasses();
  if (!FindClassInfo("TCheckForm")) {
    TClassBuilder<TCheckForm>("TCheckForm", "TStreamedForm").Creatable().AcceptAnyHandler().Register();
    TClassBuilder<TCheckReport>("TCheckReport", "TQuickRep").Creatable().AcceptAnyHandler().Register();
  }
}

SavedTextForm SaveTextForm(std::string_view text) {
  SavedTextForm r;
  std::string rootClass;
  try {
    const TFormObject file = ParseTextForm(text);
    rootClass = file.ClassName;
    const std::unique_ptr<TComponent> root = ReadRoot(file);
    r.Text = PrintTextForm(TreeOf(*root, file));
    r.Ok = true;
  } catch (const std::exception& e) {
    r.Message = ErrorOf(e, rootClass);
  }
  return r;
}

FormCheckResult CheckTextForm(std::string_view text, bool strict) {
  FormCheckResult r;
  std::string rootClass;
  try {
    const TFormObject file = ParseTextForm(text);
    rootClass = file.ClassName;
    TFormStreamer::Unresolved unresolved;
    const std::unique_ptr<TComponent> first = ReadRoot(file, &unresolved);
    const TFormObject tree1 = TreeOf(*first, file);
    if (strict && !(tree1 == file)) {
      r.Message = "not kept as read: " + DescribeDifference(file, tree1);
      return r;
    }
    const std::string written = PrintTextForm(tree1);
    r.WriteBackFailed = true;
    const TFormObject reread = ParseTextForm(written);
    const std::unique_ptr<TComponent> second = ReadRoot(reread);
    const TFormObject tree2 = TreeOf(*second, reread);
    // Our own text must read back to the very tree it was printed from (floats
    // keep the 16 digits the text holds).
    if (!(reread == tree2)) {
      r.Message = "differs after writing back: " + DescribeDifference(reread, tree2);
      return r;
    }
    if (PrintTextForm(tree2) != written) {
      r.Message = "written text differs after a second round";
      return r;
    }
    r.WriteBackFailed = false;
    // Every value of the file, as the written text gives it back.
    if (std::string d = ValueComparison(*second).Compare(file, *second, reread); !d.empty()) {
      r.ValueChanged = true;
      r.Message = d;
      return r;
    }
    r.Ok = true;
    r.Message = OkLine(unresolved);
  } catch (const std::exception& e) {
    r.Message = ErrorOf(e, rootClass);
  }
  return r;
}
