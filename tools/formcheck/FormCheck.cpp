#include "tools/formcheck/FormCheck.h"

#include <memory>

#include "labels/PellucorInit.h"
#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TTextFormParser.h"
#include "platform/classes/TTextFormPrinter.h"

namespace {

// Stands in for a form class that is not registered here.
class TCheckForm : public TStreamedForm {
 public:
  using TStreamedForm::TStreamedForm;
  const char* ClassName() const override { return "TCheckForm"; }
};

std::unique_ptr<TComponent> ReadRoot(const TFormObject& tree) {
  std::unique_ptr<TComponent> root;
  if (const TClassInfo* info = FindClass(tree.ClassName); info && info->Create)
    root.reset(info->Create(nullptr));
  else
    root = std::make_unique<TCheckForm>(nullptr);
  TFormStreamer::TreeToComponent(tree, *root);
  return root;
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
  if (!FindClassInfo("TCheckForm"))
    TClassBuilder<TCheckForm>("TCheckForm", "TStreamedForm").Creatable().AcceptAnyHandler().Register();
}

FormCheckResult CheckTextForm(std::string_view text, bool strict) {
  FormCheckResult r;
  try {
    const TFormObject file = ParseTextForm(text);
    const std::unique_ptr<TComponent> first = ReadRoot(file);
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
    r.Message = "ok";
  } catch (const std::exception& e) {
    r.Message = e.what();
  }
  return r;
}
