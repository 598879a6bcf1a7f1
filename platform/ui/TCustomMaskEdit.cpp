/*
 * Translates a class-library edit mask into a Qt input mask, recording for each displayed position
 * whether it is a literal, and uses that map to rebuild Text from Qt's displayed text. SetEditMask
 * parses the new mask, installs it, and reapplies the text that was entered under the old one.
 */
#include "platform/ui/TCustomMaskEdit.h"

namespace {

// Characters that mean something in a Qt input mask.
bool QtSpecial(QChar c) {
  // A character in this set that is meant as a literal must be escaped with a backslash in the Qt
  // mask.
  return QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(c);
}

void AddLiteral(TEditMaskInfo& info, QChar c) {
  if (QtSpecial(c)) info.QtMask += QLatin1Char('\\');
  info.QtMask += c;
  // Literal gets one entry per displayed position; case switches and '!' add none, so it stays
  // aligned with displayText.
  info.Literal.push_back(true);
}

void AddField(TEditMaskInfo& info, char qt) {
  info.QtMask += QLatin1Char(qt);
  info.Literal.push_back(false);
}

}  // namespace

TEditMaskInfo ParseEditMask(const UnicodeString& editMask) {
  TEditMaskInfo info;
  const QString text = ToQString(editMask);
  if (text.isEmpty()) return info;
  // Split into mask, keep-literals and blank fields; "\;" stays in the mask.
  QString mask;
  QStringList rest;
  qsizetype i = 0;
  for (; i < text.size(); ++i) {
    // An escaped pair is copied whole, so "\;" does not end the mask; a lone backslash at the very
    // end is copied and later produces nothing.
    if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
      mask += text[i];
      mask += text[++i];
    } else if (text[i] == QLatin1Char(';')) {
      break;
    } else {
      mask += text[i];
    }
  }
  if (i < text.size()) rest = text.mid(i + 1).split(QLatin1Char(';'));
  // Only the first character of each field counts: in "!99;0;_" literals are dropped. An empty or
  // absent field keeps the defaults, which are keep literals and blank '_'.
  if (!rest.isEmpty() && !rest[0].isEmpty()) info.KeepLiterals = rest[0][0] != QLatin1Char('0');
  if (rest.size() > 1 && !rest[1].isEmpty()) info.Blank = rest[1][0];

  for (qsizetype k = 0; k < mask.size(); ++k) {
    const QChar c = mask[k];
    switch (c.unicode()) {
      case '\\':
        if (k + 1 < mask.size()) AddLiteral(info, mask[++k]);
        break;
      case '!':
        break;
      case '>':
        info.QtMask += QLatin1Char('>');
        break;
      case '<':
        // "<>" becomes Qt's '!', which turns case conversion off.
        if (k + 1 < mask.size() && mask[k + 1] == QLatin1Char('>')) {
          info.QtMask += QLatin1Char('!');
          ++k;
        } else {
          info.QtMask += QLatin1Char('<');
        }
        break;
      case 'L':
        AddField(info, 'A');
        break;
      case 'l':
        AddField(info, 'a');
        break;
      case 'A':
        AddField(info, 'N');
        break;
      case 'a':
        AddField(info, 'n');
        break;
      case 'C':
        AddField(info, 'X');
        break;
      case 'c':
        AddField(info, 'x');
        break;
      // The class library's 0 (required digit) is Qt's 9, and its 9 (optional digit) is Qt's 0.
      case '0':
        AddField(info, '9');
        break;
      case '9':
        AddField(info, '0');
        break;
      case '#':
        AddField(info, '#');
        break;
      case '_':
        // '_' shows as a literal space.
        AddLiteral(info, QLatin1Char(' '));
        break;
      default:
        AddLiteral(info, c);
        break;
    }
  }
  // A mask with no positions, such as one made only of case switches, means no mask at all.
  if (info.Literal.empty()) {
    info.QtMask.clear();
    return info;
  }
  // Qt's blank character follows a ';': "!99/99;1;_" becomes "00/00;_", since '/' needs no escape.
  info.QtMask += QLatin1Char(';');
  info.QtMask += info.Blank;
  return info;
}

TCustomMaskEdit::TCustomMaskEdit(QWidget* parent) : TCustomEdit(parent) {}

void TCustomMaskEdit::SetEditMask(const UnicodeString& editMask) {
  // Text is read under the old mask before the mask is replaced, so the characters already entered
  // carry over.
  const UnicodeString old = Text();
  editMask_ = editMask;
  mask_ = ParseEditMask(editMask);
  setInputMask(mask_.QtMask);
  SetText(old);
}

UnicodeString TCustomMaskEdit::Text() const {
  if (mask_.QtMask.isEmpty()) return TCustomEdit::Text();
  // With "00/00;_" showing "12/3_": keeping literals gives "12/3", dropping them gives "123";
  // positions showing the blank are always left out.
  const QString shown = displayText();
  QString result;
  for (qsizetype i = 0; i < shown.size() && i < static_cast<qsizetype>(mask_.Literal.size()); ++i) {
    if (mask_.Literal[static_cast<size_t>(i)]) {
      if (mask_.KeepLiterals) result += shown[i];
    } else if (shown[i] != mask_.Blank) {
      result += shown[i];
    }
  }
  return FromQString(result);
}

void TCustomMaskEdit::SetText(const UnicodeString& text) {
  TCustomEdit::SetText(text);
}

UnicodeString TCustomMaskEdit::EditText() const {
  return FromQString(displayText());
}
