#pragma once
// General helpers of the shared units: clean-up and zero padding of
// fixed-width numeric codes, and the EAN bar-code font encoder.

#include "platform/rtl/AnsiString.h"

// Every leading ch goes, and with it the blanks and control characters that follow one.
AnsiString StripLeadingChar(AnsiString text, char ch);
// Trims both ends, then drops every blank left inside.
AnsiString RemoveSpaces(AnsiString text);
// Blanks and leading zeros out, then zeros in front up to width (never cut).
AnsiString ZeroPad(AnsiString text, int width);

// The text that draws an EAN-13, UPC-A (12 digits) or EAN-8 code, guards and
// digits included, in an EAN bar-code font; empty for anything but 8, 12 or
// 13 ASCII digits. The check digit is drawn as given.
AnsiString EncodeEANBarcode(AnsiString digits);
// One glyph: pattern letter (P S A B X D C) and a one-digit text; empty for another letter.
AnsiString EANGlyph(char letter, AnsiString digit);

// --- Numeric-code key editor -------------------------------------------------
#include "platform/ui/Keys.h"

class TCustomEdit;

// Key-down handler that edits a read-only edit as a zero-padded code of `width`
// digits whose digits come in from the right, like a counter. Sets key to 0
// for every key it swallows; Enter, Shift, Esc and End (and Home, Left and
// Right with Shift) pass on.
void NumericCodeKeyDown(TCustomEdit* edit, WORD& key, TShiftState shift, int width);

// --- Key editing shared by the account-code editors ---------------------------
#include <functional>

// Applies a caret or editing key to `code`, a code of at most `maxLength`
// digits shown in `edit`: End, Home, Left and Right move the caret (with Shift
// they do nothing), Backspace and Delete remove, digits (main keys or keypad)
// insert at the caret or replace the selection. `store(cursor)` writes a
// changed code back and puts the caret there. Returns false for the keys that
// pass on (Shift, Esc, End, and Home, Left and Right with Shift); for every
// other key the caller swallows it.
bool EditCodeKey(TCustomEdit& edit, WORD key, TShiftState shift, AnsiString& code, int maxLength,
                 const std::function<void(int cursor)>& store);
