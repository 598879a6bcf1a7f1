#pragma once
// The class library's combo box on a Qt combo box: items, item index, and the
// OnKeyDown/OnEnter/OnExit events. Qt's non-editable combo box is the
// class library's drop-down list (choices only).

#include <QComboBox>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TControlEvents.h"

class TComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TComboBox(QWidget* parent = nullptr);

  void AddItem(const UnicodeString& text);
  int ItemCount() const { return count(); }
  UnicodeString Item(int index) const;
  // -1 when nothing is selected.
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index) { setCurrentIndex(index); }
  // The selected item's text; empty when nothing is selected.
  UnicodeString Text() const;

  TControlEvents Events;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
