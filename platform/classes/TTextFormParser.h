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
