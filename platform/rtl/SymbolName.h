#pragma once
// SYMBOL_NAME("name"): an asm label for a symbol whose name C++ cannot spell
// ('$', '%'). GCC hands the label to the assembler as written, which needs
// such a name in quotes; clang writes the label itself, quoting as needed, and
// would keep written quotes as part of the name.

#if defined(__clang__)
#define SYMBOL_NAME(name) name
#else
#define SYMBOL_NAME(name) "\"" name "\""
#endif
