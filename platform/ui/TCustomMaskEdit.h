#pragma once
// The class library's mask edit. The edit mask is written the class library's
// way: "mask;keep literals (0 or 1);blank character", for instance
// "!99/99/0000;1;_" or "999999;0; ". Mask characters: L l (letter, required /
// optional), A a (letter or digit), C c (any character), 0 9 (digit), # (digit
// or sign, optional), > < <> (upper / lower / no case change), \ (the next
// character is literal), _ (a literal blank), : / (time and date separators);
// "!" is accepted and has no effect. Every other character is a literal.

#include <vector>

#include "platform/ui/TCustomEdit.h"

// An edit mask taken apart; exposed for tests.
struct TEditMaskInfo {
  QString QtMask;             // the mask as a Qt input mask (empty for no mask)
  std::vector<bool> Literal;  // per position of the displayed text: a literal character
  bool KeepLiterals = true;   // the second field: 0 leaves literals out of Text
  QChar Blank = QLatin1Char('_');
};
TEditMaskInfo ParseEditMask(const UnicodeString& editMask);

class TCustomMaskEdit : public TCustomEdit {
  Q_OBJECT
 public:
  explicit TCustomMaskEdit(QWidget* parent = nullptr);

  const UnicodeString& EditMask() const { return editMask_; }
  void SetEditMask(const UnicodeString& editMask);

  // With a mask: the characters entered, without the literals when the mask
  // does not keep them; positions not filled in are left out.
  UnicodeString Text() const override;
  void SetText(const UnicodeString& text) override;
  // The text as displayed: literals and blank characters included.
  UnicodeString EditText() const;

 private:
  UnicodeString editMask_;
  TEditMaskInfo mask_;
};
