#pragma once
// Components own the components created with them as owner, free them when
// they go, and tell everyone who asked (FreeNotification) that they are going,
// so that no reference to a freed component survives.
//
// Ownership (who frees) and parentage (where a component sits: the band a
// control is on, the data set a field belongs to) are separate, as in the
// class library; the parent side is the virtual GetParentComponent /
// SetParentComponent / GetChildren trio that streaming walks.

#include <vector>

#include "platform/classes/TNameIndex.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"  // SameText: component and property names compare case-blind
#include "platform/rtl/UnicodeString.h"

// A name that is no identifier, or that another component of the same owner
// already has.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

enum class TOperation { opInsert, opRemove };

// Hashing and comparing names without regard to (ASCII) case.
class TControl;

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  const char* ClassName() const override { return "TComponent"; }

  const UnicodeString& Name() const { return name_; }
  // Names are identifiers (letters, digits, "_", not starting with a digit;
  // letters beyond ASCII allowed) and unique, without regard to case, among
  // the components of one owner; EComponentError otherwise.
  virtual void SetName(const UnicodeString& name);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  // Position in the owner's list, -1 without owner.
  int ComponentIndex() const;
  // By name, without regard to case; nullptr when absent or the name is empty.
  TComponent* FindComponent(const UnicodeString& name) const;

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // Asks to be told (Notification with opRemove) when `component` is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Parentage, for streaming. A component with a parent is written inside
  // its parent's object, all others directly inside the root.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* /*parent*/) {}
  // This component as a control, or nullptr (cheaper than a dynamic_cast
  // through a deep hierarchy, which streaming does for every component).
  virtual TControl* AsControl() { return nullptr; }
  // The components written inside this one's object, in order. The root lists
  // what it owns that has no parent.
  virtual void GetChildren(std::vector<TComponent*>& children, const TComponent* root) const;

  // Set while a text form is read into this component; Loaded runs when the
  // whole file has been read and references are resolved.
  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }
  virtual void Loaded() {}

  // Designer position of a component that is not a control (the "Left" and
  // "Top" of a query or data source in a form file).
  int DesignLeft() const { return designLeft_; }
  int DesignTop() const { return designTop_; }
  void SetDesignLeft(int left) { designLeft_ = left; }
  void SetDesignTop(int top) { designTop_ = top; }

 protected:
  // Called on this component when `component` is inserted into or removed
  // from its owner list, or freed while this one asked for notification.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  UnicodeString name_;
  int tag_ = 0;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  // Owned components by name without regard to case, so that lookups and
  // the uniqueness check stay fast in forms with thousands of components.
  // Keys view the names held by the components themselves (no copies).
  TNameIndex byName_;
  int sharedNames_ = 0;  // owned components inserted under a name already taken
  std::vector<TComponent*> freeNotifies_;
  bool loading_ = false;
  int designLeft_ = 0;
  int designTop_ = 0;
};

bool IsValidIdent(const UnicodeString& name);
