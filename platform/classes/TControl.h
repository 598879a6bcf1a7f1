#pragma once
// A visual component: a position and size in pixels and a parent control,
// which lists its child controls in order (z-order) and frees them when it
// goes, whoever owns them. Nothing here draws; the report engine and the
// windows read these values.

#include <vector>

#include "platform/classes/TComponent.h"

class TControl : public TComponent {
 public:
  TControl* AsControl() override { return this; }
  explicit TControl(TComponent* owner);
  ~TControl() override;

  const char* ClassName() const override { return "TControl"; }

  TControl* Parent() const { return parent_; }
  // Appends this control to the new parent's list; nullptr takes it out.
  virtual void SetParent(TControl* parent);
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  // Moves a child to another position of this control's list.
  void SetChildOrder(TControl* child, int order);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  const UnicodeString& Hint() const { return hint_; }
  void SetHint(const UnicodeString& value) { hint_ = value; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(TComponent* parent) override;
  // Child controls in order, then, when this is the root, what it owns that
  // has no parent.
  void GetChildren(std::vector<TComponent*>& children, const TComponent* root) const override;

 protected:
  // Runs after the pixel bounds changed (not while the base sets them).
  virtual void BoundsChanged() {}

 private:
  TControl* parent_ = nullptr;
  std::vector<TControl*> controls_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  UnicodeString hint_;
};
