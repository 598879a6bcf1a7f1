#pragma once
// The class library's action: one command with caption, hint, short cut,
// enabled and visible state, image, and the OnExecute and OnUpdate handlers,
// shared by every menu item and tool button that shows it. An exception that
// leaves OnExecute is shown in the error box; the window stays open.

#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Keys.h"

class TActionList;

// A key with its shift state in one number, as the class library stores short cuts.
using TShortCut = WORD;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(WORD key, TShiftState shift = {});
QKeySequence ShortCutToKeySequence(TShortCut shortCut);

class TAction : public QObject {
  Q_OBJECT
 public:
  // The list, when given, takes the action and frees it.
  explicit TAction(TActionList* list = nullptr);
  ~TAction() override;

  UnicodeString Name() const;
  void SetName(const UnicodeString& name);
  const UnicodeString& Caption() const { return caption_; }
  void SetCaption(const UnicodeString& caption);
  const UnicodeString& Hint() const { return hint_; }
  void SetHint(const UnicodeString& hint);
  TShortCut GetShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  TActionList* ActionList() const { return list_; }

  std::function<void(TAction* sender)> OnExecute;
  std::function<void(TAction* sender)> OnUpdate;

  // OnUpdate, then OnExecute when the action is enabled (and visible).
  // Returns whether OnExecute ran; its exception is shown in the error box.
  bool Execute();
  // Calls OnUpdate (errors shown in the error box).
  void Update();

  // The Qt action that shows this one in menus and tool bars, kept in step.
  QAction* QtAction();

 signals:
  void Changed();

 private:
  friend class TActionList;
  void Sync();

  UnicodeString caption_;
  UnicodeString hint_;
  TShortCut shortCut_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  int imageIndex_ = -1;
  int tag_ = 0;
  TActionList* list_ = nullptr;
  QAction* qtAction_ = nullptr;
  bool executing_ = false;
};

// An action of a list as a form file declares one: name, caption, hint and
// the handler it runs.
TAction* NewAction(TActionList* list, const UnicodeString& name, const UnicodeString& caption,
                   const UnicodeString& hint, std::function<void(TAction* sender)> onExecute);
