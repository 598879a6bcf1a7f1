#pragma once
// Text and date helpers of the shared units, and Capitalize, which the label
// library exports to the host.

#include "platform/rtl/AnsiString.h"

// Eight typed digits ddmmyyyy as "mm/dd/yyyy"; empty unless the text has 8 characters.
AnsiString DigitsToDateMDY(AnsiString text);
// Eight typed digits ddmmyyyy as "dd/mm/yyyy"; empty unless the text has 8 characters.
AnsiString DigitsToDateDMY(AnsiString text);
// True when the text converts to a date-time under the current regional formats.
bool IsValidDateTime(AnsiString text);

// The whole text in lower case with its first character (not its first
// letter) in upper case, by the locale's case mapping. libPellucor.so exports
// it to the host as "@Capitalize$qqr27System@%AnsiStringT$us$i0$%".
AnsiString Capitalize(AnsiString text);
