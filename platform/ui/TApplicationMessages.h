#pragma once
// The application's message event: a handler that sees every key press the
// application takes from its queue before the control with the focus does,
// as a key-down message. Setting Handled swallows the key; rewriting the
// message's key hands the control that key instead.

#include <cstdint>
#include <functional>

class QObject;

inline constexpr unsigned WM_KEYDOWN = 0x0100;

struct TMsg {
  QObject* Receiver = nullptr;  // the control the key goes to
  unsigned Message = 0;
  std::uintptr_t WParam = 0;  // the virtual-key code in the low 16 bits
  std::intptr_t LParam = 0;
};

using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;

// The handler in force; empty when none.
const TMessageEvent& ApplicationOnMessage();
// Installs `handler` (empty removes it). Needs a Qt application once a handler is set.
void SetApplicationOnMessage(TMessageEvent handler);
