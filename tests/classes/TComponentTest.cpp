#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

#include "platform/classes/TControl.h"

TEST(TComponent, NamesAreIdentifiersUniqueInTheirOwner) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  a->SetName(u"QRDBText1");
  auto* b = new TComponent(&root);
  const char16_t* bad[] = {u"1abc", u"con espacio", u"a-b", u"a.b"};
  for (const char16_t* name : bad)
    EXPECT_THROW(b->SetName(name), EComponentError) << std::u16string(name).size();
  EXPECT_THROW(b->SetName(u"qrdbtext1"), EComponentError);  // taken, whatever the case
  b->SetName(u"Etiqueta_\u00f1");
  EXPECT_EQ(root.FindComponent(u"ETIQUETA_\u00f1"), b);
  a->SetName(u"Renamed");
  EXPECT_EQ(root.FindComponent(u"QRDBText1"), nullptr);
  EXPECT_EQ(root.FindComponent(u"renamed"), a);
  b->SetName(u"QRDBText1");  // the old name is free again
  EXPECT_EQ(root.FindComponent(u"qrdbtext1"), b);
  // A component that changes owner is found under its new owner only.
  TComponent other(nullptr);
  other.InsertComponent(a);
  EXPECT_EQ(root.FindComponent(u"Renamed"), nullptr);
  EXPECT_EQ(other.FindComponent(u"Renamed"), a);
}

TEST(TControl, ParentIsApartFromOwnerAndFreesItsControls) {
  TComponent form(nullptr);
  auto* band = new TControl(&form);
  band->SetName(u"Band");
  auto* a = new TControl(&form);
  auto* b = new TControl(&form);
  a->SetParent(band);
  b->SetParent(band);
  EXPECT_EQ(a->Owner(), &form);
  EXPECT_EQ(band->ControlCount(), 2);
  band->SetChildOrder(b, 0);
  EXPECT_EQ(band->Controls(0), b);
  b->SetParent(b);  // never its own parent
  EXPECT_EQ(b->Parent(), band);
  a->SetParent(nullptr);
  EXPECT_EQ(band->ControlCount(), 1);
  std::vector<TComponent*> children;
  band->GetChildren(children, &form);
  EXPECT_EQ(children, std::vector<TComponent*>{b});
  delete band;  // b goes with its parent, a stays with its owner
  EXPECT_EQ(form.ComponentCount(), 1);
  EXPECT_EQ(form.Components(0), a);
}

// Many components renamed and freed in a random order: every name stays
// findable through the owner's index exactly while its component holds it.
// Removal from the index shifts later entries back, which a fault breaks
// for names that share a probe run.
TEST(TComponent, NameIndexFollowsRandomRenamesAndFrees) {
  TComponent root(nullptr);
  std::vector<TComponent*> live;
  std::mt19937 rng(7);
  auto nameOf = [](unsigned n) {
    const std::string s = std::string(1, 'C').append(std::to_string(n));
    return UnicodeString(s.begin(), s.end());
  };
  for (int step = 0; step < 4000; ++step) {
    const unsigned pick = rng() % 10;
    if (pick < 5 || live.empty()) {
      auto* c = new TComponent(&root);
      try {
        c->SetName(nameOf(rng() % 600));
        live.push_back(c);
      } catch (const EComponentError&) {
        delete c;  // the name is taken
      }
    } else if (pick < 8) {
      TComponent* c = live[rng() % live.size()];
      try {
        c->SetName(nameOf(rng() % 600));
      } catch (const EComponentError&) {
      }
    } else {
      const std::size_t i = rng() % live.size();
      delete live[i];
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (step % 97 == 0 || step == 3999) {
      for (TComponent* c : live) ASSERT_EQ(root.FindComponent(c->Name()), c);
      for (unsigned n = 0; n < 600; ++n) {
        TComponent* found = root.FindComponent(nameOf(n));
        const bool held =
            std::any_of(live.begin(), live.end(), [&](TComponent* c) { return c->Name() == nameOf(n); });
        ASSERT_EQ(found != nullptr, held) << "name C" << n;
      }
    }
  }
}
