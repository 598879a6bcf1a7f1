#include <gtest/gtest.h>

#include "platform/classes/TComponent.h"

namespace {

class Holder : public TComponent {
 public:
  using TComponent::TComponent;
  void Hold(TComponent* c) {
    held = c;
    if (c) c->FreeNotification(this);
  }
  TComponent* held = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == held) held = nullptr;
  }
};

}  // namespace

TEST(TComponent, OwnerFreesWhatItOwnsAndFindsByNameWithoutCase) {
  auto* root = new TComponent(nullptr);
  auto* a = new TComponent(root);
  a->SetName(u"QRLabel1");
  auto* b = new TComponent(root);
  b->SetName(u"Detalle");
  EXPECT_EQ(root->ComponentCount(), 2);
  EXPECT_EQ(root->FindComponent(u"qrlabel1"), a);
  EXPECT_EQ(root->FindComponent(u""), nullptr);
  delete b;
  EXPECT_EQ(root->ComponentCount(), 1);
  delete root;  // frees a; the sanitizer catches a leak or a double free
}

TEST(TComponent, FreedComponentClearsReferencesToIt) {
  TComponent root(nullptr);
  auto* other = new TComponent(&root);
  Holder holder(nullptr);
  holder.Hold(other);
  delete other;
  EXPECT_EQ(holder.held, nullptr);
}
