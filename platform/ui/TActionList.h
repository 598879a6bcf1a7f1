#pragma once
// A list of actions: owns them, updates them all (the class library does it
// when the application is idle; here the window calls UpdateActions after
// each change it makes), hands out their images, and runs the action whose
// short cut a key press gives.

#include <QIcon>
#include <QObject>
#include <vector>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Keys.h"

class TAction;

class TActionList : public QObject {
  Q_OBJECT
 public:
  explicit TActionList(QObject* parent = nullptr);
  ~TActionList() override;

  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TAction* Actions(int index) const { return actions_.at(static_cast<size_t>(index)); }
  // By name, without regard to case; nullptr when absent.
  TAction* FindAction(const UnicodeString& name) const;

  // Pictures by image index.
  void SetImages(std::vector<QIcon> images);
  QIcon Image(int index) const;

  // OnUpdate of every action, in order.
  void UpdateActions();
  // Runs the enabled, visible action whose short cut is key with shift;
  // true when there was one (the key is then used up).
  bool IsShortCut(WORD key, TShiftState shift);

 private:
  friend class TAction;
  void Insert(TAction* action);
  void Remove(TAction* action);

  std::vector<TAction*> actions_;
  std::vector<QIcon> images_;
};
