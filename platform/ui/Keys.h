#pragma once
// Keys as the class library hands them to key-down handlers: the platform's
// virtual-key codes, a shift state, and a handler that swallows a key by
// setting it to 0.

#include <cstdint>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QObject;

using WORD = std::uint16_t;

enum : WORD {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,
  VK_PAUSE = 19,
  VK_CAPITAL = 20,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  // '0'..'9' are 48..57 and 'A'..'Z' are 65..90, as their characters.
  VK_NUMPAD0 = 96,
  VK_NUMPAD9 = 105,
  VK_MULTIPLY = 106,
  VK_ADD = 107,
  VK_SEPARATOR = 108,
  VK_SUBTRACT = 109,
  VK_DECIMAL = 110,
  VK_DIVIDE = 111,
  VK_F1 = 112,
  VK_F12 = 123,
  VK_OEM_1 = 186,       // ;:
  VK_OEM_PLUS = 187,    // =+
  VK_OEM_COMMA = 188,   // ,<
  VK_OEM_MINUS = 189,   // -_
  VK_OEM_PERIOD = 190,  // .>
  VK_OEM_2 = 191,       // /?
};

enum class TShiftFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
inline constexpr TShiftFlag ssShift = TShiftFlag::ssShift;
inline constexpr TShiftFlag ssAlt = TShiftFlag::ssAlt;
inline constexpr TShiftFlag ssCtrl = TShiftFlag::ssCtrl;
inline constexpr TShiftFlag ssLeft = TShiftFlag::ssLeft;
inline constexpr TShiftFlag ssRight = TShiftFlag::ssRight;
inline constexpr TShiftFlag ssMiddle = TShiftFlag::ssMiddle;
inline constexpr TShiftFlag ssDouble = TShiftFlag::ssDouble;

// A set of TShiftFlag: TShiftState() is empty, TShiftState{ssShift, ssCtrl} holds two.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftFlag> flags) {
    for (TShiftFlag flag : flags) bits_ |= static_cast<unsigned>(flag);
  }
  constexpr bool Contains(TShiftFlag flag) const { return (bits_ & static_cast<unsigned>(flag)) != 0; }
  constexpr TShiftState& operator<<(TShiftFlag flag) {
    bits_ |= static_cast<unsigned>(flag);
    return *this;
  }
  constexpr TShiftState& operator>>(TShiftFlag flag) {
    bits_ &= ~static_cast<unsigned>(flag);
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TShiftState a, TShiftState b) { return a.bits_ == b.bits_; }

 private:
  unsigned bits_ = 0;
};

// A key-down handler: (sender, key, shift). Setting key to 0 swallows the key.
using TKeyEvent = std::function<void(QObject* sender, WORD& key, TShiftState shift)>;

// The virtual-key code of a Qt key event; 0 for keys that have none.
WORD VirtualKeyOf(const QKeyEvent& event);
// The shift state of a Qt key event.
TShiftState ShiftStateOf(const QKeyEvent& event);
// The Qt key for a virtual-key code (for tests and short cuts); 0 when unknown.
// `keypad` tells whether the key is on the numeric pad.
int QtKeyOf(WORD virtualKey, bool* keypad = nullptr);
