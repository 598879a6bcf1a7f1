#pragma once
// Parses the text of a form file into a TFormObject tree. Accepts what the
// class library's reader accepts: object / inherited / inline, optional name
// and child index, every value kind, #n characters, "+" continuations, CR LF,
// LF or CR line ends, a UTF-8 byte-order mark. Raises EParserError naming
// the line of the fault; never reads outside the text.
//
// Raw bytes above 127 inside quotes are UTF-8 when the file starts with a
// byte-order mark or is valid UTF-8 throughout, otherwise ANSI (Windows-1252),
// as older files hold them.

#include <string_view>

#include "platform/classes/TFormTree.h"

TFormObject ParseTextForm(std::string_view text);

// The same file as a stream of objects and properties, for readers that
// apply them as they come and keep no tree. Properties come before the
// object's children; the value passed to Property may be moved from. Names
// view the text itself and stay valid as long as it does.
class TTextFormHandler {
 public:
  virtual ~TTextFormHandler() = default;
  virtual void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view className, int index,
                           int line) = 0;
  // name is the dotted path as written ("Font.Name").
  virtual void Property(std::string_view name, TFormValue& value, int line) = 0;
  virtual void EndObject() = 0;
};

// Parses text, passing what it reads to handler; without a handler it only
// checks the text. Raises EParserError as ParseTextForm does (a handler has
// then seen what came before the fault).
void ParseTextForm(std::string_view text, TTextFormHandler* handler);
