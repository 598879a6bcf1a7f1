/*
 * Provides text helpers for numeric codes, an EAN-8 and EAN-13 encoder that turns digits into
 * glyph characters, and two key handlers for code edits. ZeroPad is the rule every numeric code
 * edited here passes through: spaces and leading zeros come off, then zeros go in front up to the
 * width. NumericCodeKeyDown works on the padded text shown in the edit. EditCodeKey changes the
 * caller's code string and leaves showing it to the caller's store callback.
 */
#include "common/Uutilidades.h"

#include <algorithm>

namespace {

// Every byte up to 0x20 counts, control characters as well as the space.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

void TrimStart(std::string& s) {
  size_t n = 0;
  while (n < s.size() && IsTrimmed(s[n])) ++n;
  s.erase(0, n);
}

void TrimEnd(std::string& s) {
  while (!s.empty() && IsTrimmed(s.back())) s.pop_back();
}

// Positions 2 to 7 are the EAN-13 parity of the six left-hand digits by the first digit.
constexpr const char* kEan13Patterns[10] = {
    "PSAAAAAXDDDDDC", "PSABABBXDDDDDC", "PSABBABXDDDDDC", "PSABBBAXDDDDDC", "PSBAABBXDDDDDC",
    "PSBBAABXDDDDDC", "PSBBBAAXDDDDDC", "PSBABABXDDDDDC", "PSBABBAXDDDDDC", "PSBBABAXDDDDDC",
};
constexpr const char* kEan8Pattern = "SAAAXDDDC";

// First code of each letter's block of ten glyphs; -1 for no block.
int GlyphBase(char letter) {
  switch (letter) {
    case 'P': return 0x21;
    case 'S': return 0x60;
    case 'A': return 0x30;
    case 'B': return 0x40;
    case 'D': return 0x50;
    case 'C': return 0x70;
    default: return -1;
  }
}

char GlyphChar(char letter, int d) {
  if (letter == 'X') return '\x7C';
  return static_cast<char>(GlyphBase(letter) + d);
}

}  // namespace

AnsiString StripLeadingChar(AnsiString text, char ch) {
  std::string& s = text.Bytes();
  while (!s.empty() && s[0] == ch) {
    // The leading character becomes a space, and the trim removes it with any blanks behind it, so
    // 00 12 gives 12.
    s[0] = ' ';
    TrimStart(s);
  }
  return text;
}

AnsiString RemoveSpaces(AnsiString text) {
  std::string& s = text.Bytes();
  TrimStart(s);
  TrimEnd(s);
  // Inside the text only spaces are removed; a tab between digits stays.
  std::erase(s, ' ');
  return text;
}

AnsiString ZeroPad(AnsiString text, int width) {
  // Example for width 5: " 0 45 " becomes 045, then 45, then 00045. A text of only zeros becomes
  // 00000, and one longer than the width is kept whole.
  AnsiString result = StripLeadingChar(RemoveSpaces(std::move(text)), '0');
  if (result.Length() < width) result.Bytes().insert(0, static_cast<size_t>(width - result.Length()), '0');
  return result;
}

AnsiString EANGlyph(char letter, AnsiString digit) {
  if (letter != 'X' && GlyphBase(letter) < 0) return {};
  // Only EncodeEANBarcode calls this, always with one digit; anything else reads as 0.
  int d = 0;
  if (digit.Length() == 1 && digit[1] >= '0' && digit[1] <= '9') d = digit[1] - '0';
  return AnsiString(GlyphChar(letter, d));
}

AnsiString EncodeEANBarcode(AnsiString digits) {
  std::string work = digits.Bytes();
  for (char c : work)
    if (c < '0' || c > '9') return {};
  // Twelve digits are read as EAN-13 with a leading 0.
  if (work.size() == 12) work.insert(0, 1, '0');
  const char* pattern = nullptr;
  if (work.size() == 13) {
    // The first digit picks the parity pattern. The placeholder at index 7 makes 14 characters,
    // one for each pattern letter, and the X letter there ignores its digit.
    pattern = kEan13Patterns[work[0] - '0'];
    work.insert(7, 1, '0');  // placeholder that meets the centre guard
  } else if (work.size() == 8) {
    pattern = kEan8Pattern;
    // The EAN-8 placeholder at index 4 makes 9 characters, one for each letter of the pattern.
    work.insert(4, 1, '0');
  } else {
    return {};
  }
  std::string out(work.size(), '\0');
  // Each character becomes the first glyph of its letter's block plus its digit.
  for (size_t i = 0; i < work.size(); ++i) out[i] = GlyphChar(pattern[i], work[i] - '0');
  return AnsiString::FromBytes(std::move(out));
}

// --- Numeric-code key editor -------------------------------------------------

#include "platform/ui/TCustomEdit.h"

namespace {

void StoreCode(TCustomEdit* edit, const AnsiString& text, int cursor) {
  edit->SetText(text.ToUnicode());
  edit->SetModified(true);
  edit->SetSelStart(cursor);
}

}  // namespace

void NumericCodeKeyDown(TCustomEdit* edit, WORD& key, TShiftState shift, int width) {
  if (edit == nullptr) return;
  AnsiString text = AnsiString::FromUnicode(edit->Text());
  // p is the 0-based caret, while AnsiString positions start at 1. So Delete(p, 1) removes the
  // character before the caret, and Delete(p + 1, n) removes those from it on.
  const int p = edit->SelStart();
  const int selection = edit->SelLength();
  const bool shifted = shift.Contains(ssShift);
  WORD digit = 0xFFFF;
  switch (key) {
    case VK_RETURN:
    case VK_SHIFT:
    case VK_ESCAPE:
      return;
    case VK_END:
      if (!shifted) edit->SetSelStart(text.Length());
      return;
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
      if (shifted) return;
      if (key == VK_HOME) edit->SetSelStart(0);
      if (key == VK_LEFT) edit->SetSelStart(p > 0 ? p - 1 : 0);
      if (key == VK_RIGHT) edit->SetSelStart(p < text.Length() ? p + 1 : p);
      key = 0;
      return;
    case VK_BACK:
      if (!text.IsEmpty() && p > 0) {
        if (selection > 0) {
          text.Delete(p + 1, selection);
        } else {
          text.Delete(p, 1);
        }
        StoreCode(edit, ZeroPad(text, width), p);
      }
      key = 0;
      return;
    case VK_DELETE:
      if (!text.IsEmpty() && p < width) {
        // The character after the caret, if there is one: at the end of a
        // short code nothing is removed and the caret stays.
        const int removed = selection > 0 ? selection : std::min(1, text.Length() - p);
        text.Delete(p + 1, removed);
        // After the re-pad the digits behind the caret shift one place right, so the caret moves
        // by the count removed and stays in front of the same digit. For example, 0123 with the
        // caret at 1 becomes 023, then 0023, with the caret at 2.
        StoreCode(edit, ZeroPad(text, width), p + removed);
      }
      key = 0;
      return;
    default:
      if (key >= '0' && key <= '9') digit = static_cast<WORD>(key - '0');
      if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) digit = static_cast<WORD>(key - VK_NUMPAD0);
      break;
  }
  // Every other key is swallowed, digit or not.
  key = 0;
  if (digit > 9) return;
  const char typed = static_cast<char>('0' + digit);
  // A digit is taken only into an empty code, over a selection, or while the code still starts
  // with a zero the re-pad can drop. For example, with width 4, 0012 and the caret at 4, typing 3
  // gives 00123, then 0123, with the caret at 4.
  if (!(text.IsEmpty() || selection > 0 || (p > 0 && text[1] == '0'))) return;
  int cursor = p;
  if (selection > 0) {
    cursor = p + selection;
    text.Delete(p + 1, selection);
  }
  text.Insert(AnsiString(typed), p + 1);
  StoreCode(edit, ZeroPad(text, width), cursor);
}

// Returns true when the key was handled and must be cleared, and false to leave it to the edit.
// Any key not listed, Enter included, returns true, so callers handle Enter before calling.
bool EditCodeKey(TCustomEdit& edit, WORD key, TShiftState shift, AnsiString& code, int maxLength,
                 const std::function<void(int cursor)>& store) {
  const int p = edit.SelStart();
  const int selection = edit.SelLength();
  const bool shifted = shift.Contains(ssShift);
  // Caret moves are bounded by the shown text, and edits by maxLength.
  const int shown = static_cast<int>(edit.Text().size());
  switch (key) {
    case VK_SHIFT:
    case VK_ESCAPE:
      return false;
    case VK_END:
      if (!shifted) edit.SetSelStart(shown);
      return false;
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
      if (shifted) return false;
      if (key == VK_HOME) edit.SetSelStart(0);
      if (key == VK_LEFT) edit.SetSelStart(p > 0 ? p - 1 : 0);
      if (key == VK_RIGHT) edit.SetSelStart(p < shown ? p + 1 : shown);
      return true;
    case VK_BACK:
      if (!code.IsEmpty() && (p > 0 || selection > 0)) {
        if (selection > 0) {
          code.Delete(p + 1, selection);
          store(p);
        } else {
          code.Delete(p, 1);
          // Without a selection the character before the caret goes, and the caret steps back one.
          store(p - 1);
        }
      }
      return true;
    case VK_DELETE:
      if (!code.IsEmpty() && (p < maxLength || selection > 0)) {
        code.Delete(p + 1, selection > 0 ? selection : 1);
        store(p);
      }
      return true;
    default: {
      int digit = -1;
      if (key >= '0' && key <= '9') digit = key - '0';
      if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) digit = key - VK_NUMPAD0;
      // A digit is inserted only while the code is shorter than maxLength or over a selection. It
      // goes in at the caret, which then moves past it.
      if (digit >= 0 && (code.Length() < maxLength || selection > 0)) {
        if (selection > 0) code.Delete(p + 1, selection);
        code.Insert(AnsiString(static_cast<char>('0' + digit)), p + 1);
        store(p + 1);
      }
      return true;
    }
  }
}
