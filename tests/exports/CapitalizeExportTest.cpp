/*
 * Loads the built library at run time, finds Capitalize under its exact exported name and checks
 * how it converts case. It also checks that the name is listed by nm among the library's defined
 * dynamic symbols.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/rtl/AnsiString.h"

namespace {

// Looked up and matched byte for byte, so it must be exactly the exported name.
constexpr const char* kExportName = "@Capitalize$qqr27System@%AnsiStringT$us$i0$%";

std::string LibraryPath() {
  const char* dir = std::getenv("PROJECT_BINARY_DIR");
  return std::string(dir ? dir : ".") + "/libPellucor.so";
}

// The host binds Capitalize with dlsym under its exact name and calls it.
TEST(CapitalizeExport, HostFindsItByNameAndCallsIt) {
  // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here and not
  // later inside a call.
  void* lib = ::dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  using CapitalizeFn = AnsiString (*)(AnsiString);
  auto* capitalize = reinterpret_cast<CapitalizeFn>(::dlsym(lib, kExportName));
  ASSERT_NE(capitalize, nullptr) << ::dlerror();
  // Only the first letter is made upper case and the rest lower case, accented letters included.
  // An empty text stays empty.
  EXPECT_EQ(capitalize("hOLA MUNDO"), AnsiString("Hola mundo"));
  EXPECT_EQ(capitalize("ñandú"), AnsiString("Ñandú"));
  EXPECT_EQ(capitalize(""), AnsiString(""));
  // The stand-in the library is linked under must be gone.
  EXPECT_EQ(::dlsym(lib, "_Capitalize$qqr27System_%AnsiStringTabmdckxz"), nullptr);
  ::dlclose(lib);
}

TEST(CapitalizeExport, ListedAmongTheDefinedDynamicSymbols) {
  const std::string command = "nm -D --defined-only '" + LibraryPath() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) listing.append(buf, n);
  ASSERT_EQ(::pclose(pipe), 0) << listing;
  // " T " marks a symbol defined in the text section. The trailing newline keeps a longer name
  // with the same start from matching.
  EXPECT_NE(listing.find(std::string(" T ") + kExportName + "\n"), std::string::npos) << listing;
}

}  // namespace
