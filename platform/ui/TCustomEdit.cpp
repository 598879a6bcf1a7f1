/*
 * Wraps a QLineEdit with the UTF-16 string conversion, the class library's caret and selection
 * rules, and a maximum length that only limits typing. SetText and SetMaxLength both widen Qt's
 * own limit to the current text, so text the program sets is never cut.
 */
#include "platform/ui/TCustomEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

QString ToQString(const UnicodeString& text) {
  // Both string types hold UTF-16, so the code units pass over as they are, with the length taken
  // from size rather than a terminator.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

UnicodeString FromQString(const QString& text) {
  return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

TCustomEdit::TCustomEdit(QWidget* parent) : QLineEdit(parent), Events(this) {}

UnicodeString TCustomEdit::Text() const {
  return FromQString(text());
}

void TCustomEdit::SetText(const UnicodeString& text) {
  const QString qtext = ToQString(text);
  // The maximum length limits what the user types, never what the program
  // sets (a Qt line edit would cut it).
  if (inputMask().isEmpty())
    setMaxLength(std::max(maxLength_ > 0 ? maxLength_ : 32767, static_cast<int>(qtext.size())));
  setText(qtext);
}

int TCustomEdit::SelStart() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TCustomEdit::SetSelStart(int start) {
  const int length = static_cast<int>(text().size());
  // Out-of-range starts are clamped: -3 gives 0, and 10 on a 4-character text gives 4.
  if (start < 0) start = 0;
  if (start > length) start = length;
  deselect();
  setCursorPosition(start);
}

int TCustomEdit::SelLength() const {
  return hasSelectedText() ? selectionLength() : 0;
}

void TCustomEdit::SetSelLength(int length) {
  const int start = SelStart();
  // A zero or negative length keeps the caret at SelStart and clears any selection.
  if (length <= 0) {
    SetSelStart(start);
    return;
  }
  setSelection(start, length);
}

void TCustomEdit::SetMaxLength(int length) {
  maxLength_ = length > 0 ? length : 0;
  // 0 is passed to Qt as 32767. For example a limit of 5 with 8 characters already present gives
  // Qt 8, so the text stays and nothing more can be typed.
  setMaxLength(std::max(maxLength_ > 0 ? maxLength_ : 32767, static_cast<int>(text().size())));
}

void TCustomEdit::keyPressEvent(QKeyEvent* event) {
  if (Events.KeyPress(event)) return;
  QLineEdit::keyPressEvent(event);
}

void TCustomEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  Events.FocusIn(event);
}

void TCustomEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  Events.FocusOut(event);
}
