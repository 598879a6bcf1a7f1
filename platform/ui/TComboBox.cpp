/*
 * Maps the class library's combo-box calls onto a QComboBox, converting the strings, and routes
 * key and focus events through Events.
 */
#include "platform/ui/TComboBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/ui/TCustomEdit.h"

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent), Events(this) {
  setEditable(false);
}

void TComboBox::AddItem(const UnicodeString& text) {
  addItem(ToQString(text));
}

UnicodeString TComboBox::Item(int index) const {
  return FromQString(itemText(index));
}

UnicodeString TComboBox::Text() const {
  return currentIndex() < 0 ? UnicodeString() : FromQString(currentText());
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  // A key that OnKeyDown swallowed never reaches the Qt combo box, so it cannot change the
  // selection.
  if (Events.KeyPress(event)) return;
  QComboBox::keyPressEvent(event);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
  // Qt's own focus handling runs first, and only then OnEnter (or OnExit below).
  QComboBox::focusInEvent(event);
  Events.FocusIn(event);
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  Events.FocusOut(event);
}
