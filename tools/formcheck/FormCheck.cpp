#include "tools/formcheck/FormCheck.h"

#include <memory>

#include "labels/PellucorInit.h"
#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TTextFormParser.h"
#include "platform/classes/TTextFormPrinter.h"
#include "platform/report/TQuickRep.h"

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

// The stand-in that publishes every property the root names; a form when
// neither does, so that the error names the first unknown property of a form.
std::unique_ptr<TComponent> StandIn(const TFormObject& tree) {
  const auto knowsAll = [&](const char* className) {
    for (const TFormProperty& p : tree.Properties)
      if (!FindProperty(className, std::string_view(p.Name).substr(0, p.Name.find('.')))) return false;
    return true;
  };
  if (!knowsAll("TCheckForm") && knowsAll("TCheckReport")) return std::make_unique<TCheckReport>(nullptr);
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

}  // namespace

void PrepareFormCheck() {
  RegisterLabelFormatClasses();
  if (!FindClassInfo("TCheckForm")) {
    TClassBuilder<TCheckForm>("TCheckForm", "TStreamedForm").Creatable().AcceptAnyHandler().Register();
    TClassBuilder<TCheckReport>("TCheckReport", "TQuickRep").Creatable().AcceptAnyHandler().Register();
  }
}

FormCheckResult CheckTextForm(std::string_view text, bool strict) {
  FormCheckResult r;
  try {
    const TFormObject file = ParseTextForm(text);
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
    r.Ok = true;
    r.WriteBackFailed = false;
    r.Message = OkLine(unresolved);
  } catch (const std::exception& e) {
    r.Message = e.what();
  }
  return r;
}
