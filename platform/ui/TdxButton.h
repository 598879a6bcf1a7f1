#pragma once
// A flat push button bound to an action: it shows the action's caption, hint
// and picture, is enabled and visible with it, and a click (or Enter while it
// has the focus) executes it. Without an action it is a plain button with OnClick.

#include <QPointer>
#include <QPushButton>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TControlEvents.h"

class TAction;

class TdxButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TdxButton(QWidget* parent = nullptr);
  ~TdxButton() override;

  TAction* Action() const { return action_.data(); }
  void SetAction(TAction* action);
  void SetCaption(const UnicodeString& caption);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // What a click does: the action, else OnClick.
  void Click();

  TNotifyEvent OnClick;

 private:
  void SyncWithAction();

  QPointer<TAction> action_;
  QMetaObject::Connection actionChanged_;
  int tag_ = 0;
};
