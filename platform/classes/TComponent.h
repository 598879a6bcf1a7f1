#pragma once
// Components own the components created with them as owner, free them when
// they go, and tell everyone who asked (FreeNotification) that they are going,
// so that no reference to a freed component survives.

#include <vector>

#include "platform/classes/TPersistent.h"
#include "platform/rtl/UnicodeString.h"

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  const char* ClassName() const override { return "TComponent"; }

  const UnicodeString& Name() const { return name_; }
  virtual void SetName(const UnicodeString& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  // By name, without regard to case; nullptr when absent or the name is empty.
  TComponent* FindComponent(const UnicodeString& name) const;

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // Asks to be told (Notification with opRemove) when `component` is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

 protected:
  // Called on this component when `component` is inserted into or removed
  // from its owner list, or freed while this one asked for notification.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  UnicodeString name_;
  int tag_ = 0;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
};
