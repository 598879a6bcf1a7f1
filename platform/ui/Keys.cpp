/*
 * Translates between Qt key events and the platform's virtual-key codes in both directions, using
 * arithmetic for digits, letters and F1..F12 and two tables for the other keys. VirtualKeyOf and
 * ShiftStateOf feed key-down handlers; QtKeyOf goes back for short cuts and rewritten keys,
 * telling through keypad whether the Qt key needs the keypad modifier. Both directions consult the
 * keypad table before the main one, because the same Qt key (plus, minus, period, slash) has a
 * different code on the pad.
 */
#include "platform/ui/Keys.h"

#include <QKeyEvent>

namespace {

// Several Qt keys may share one code, as the two characters of one physical key do.
struct KeyPair {
  int qt;
  WORD vk;
};

// Keys whose code does not follow from their character.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Semicolon, VK_OEM_1},   {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Question, VK_OEM_2},
};

// Keys of the numeric pad whose code differs from the main keyboard's.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

}  // namespace

WORD VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (keypad) {
    // The pad's 7 gives VK_NUMPAD0 + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<WORD>(VK_NUMPAD0 + (key - Qt::Key_0));
    for (const KeyPair& pair : kKeypadKeys)
      if (pair.qt == key) return pair.vk;
  }
  // Offsets within Qt's digit and letter ranges give the ASCII codes: Key_C is two past Key_A, so
  // 'C' (67).
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<WORD>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>('A' + (key - Qt::Key_A));
  // Keys past F12 find no entry below and give 0.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
  for (const KeyPair& pair : kNamedKeys)
    if (pair.qt == key) return pair.vk;
  return 0;
}

// Only Shift, Alt and Ctrl are read; the mouse flags and ssDouble are never set here.
TShiftState ShiftStateOf(const QKeyEvent& event) {
  TShiftState state;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers.testFlag(Qt::ShiftModifier)) state << ssShift;
  if (modifiers.testFlag(Qt::AltModifier)) state << ssAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) state << ssCtrl;
  return state;
}

int QtKeyOf(WORD virtualKey, bool* keypad) {
  // Cleared first, so every return leaves the flag defined.
  if (keypad) *keypad = false;
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
    if (keypad) *keypad = true;
    return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
  }
  // VK_DECIMAL has two entries, so it maps back to Key_Period, the first.
  for (const KeyPair& pair : kKeypadKeys) {
    if (pair.vk == virtualKey) {
      if (keypad) *keypad = true;
      return pair.qt;
    }
  }
  if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + (virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return Qt::Key_F1 + (virtualKey - VK_F1);
  // The first matching entry wins: VK_OEM_1 gives Key_Semicolon and VK_TAB gives Key_Tab, never
  // Key_Colon or Key_Backtab.
  for (const KeyPair& pair : kNamedKeys)
    if (pair.vk == virtualKey) return pair.qt;
  return 0;
}
