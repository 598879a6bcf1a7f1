#pragma once
// The class library's single-line edit on a Qt line edit: text, caret and
// selection counted in characters, the modified flag, read-only, maximum
// length, and the OnKeyDown/OnEnter/OnExit events.

#include <QLineEdit>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TControlEvents.h"

class TCustomEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TCustomEdit(QWidget* parent = nullptr);

  virtual UnicodeString Text() const;
  virtual void SetText(const UnicodeString& text);

  // Characters before the selection, or before the caret when nothing is selected.
  int SelStart() const;
  // Puts the caret at `start` (kept within the text) and selects nothing.
  void SetSelStart(int start);
  int SelLength() const;
  // Selects `length` characters from SelStart.
  void SetSelLength(int length);
  void SelectAll() { selectAll(); }

  bool Modified() const { return isModified(); }
  void SetModified(bool modified) { setModified(modified); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  // 0 means no limit, as in the class library.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);

  TControlEvents Events;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int maxLength_ = 0;
};

QString ToQString(const UnicodeString& text);
UnicodeString FromQString(const QString& text);
