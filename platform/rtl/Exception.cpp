/*
 * Turns the UTF-8 text of the standard exception interface into the UTF-16 Message, with a null
 * pointer giving empty text, and converts Message back for what(). what_ keeps that text alive
 * after the call returns, and a failed conversion gives a fixed text instead.
 */
#include "platform/rtl/Exception.h"

#include "platform/rtl/CodePage.h"

Exception::Exception(const char* utf8Message) : Message(Utf8ToUnicode(utf8Message ? utf8Message : "")) {}

const char* Exception::what() const noexcept {
  try {
    what_ = UnicodeToUtf8(Message);
  } catch (...) {
    return "Exception";
  }
  return what_.c_str();
}
