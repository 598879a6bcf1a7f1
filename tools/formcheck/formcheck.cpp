// formcheck [--strict] FILE...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/formcheck/FormCheck.h"

int main(int argc, char** argv) {
  bool strict = false;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--strict") == 0) {
    strict = true;
    first = 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: formcheck [--strict] FILE...\n");
    return 2;
  }
  PrepareFormCheck();
  int failed = 0;
  for (int i = first; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::printf("%s: cannot open file\n", argv[i]);
      ++failed;
      continue;
    }
    std::stringstream s;
    s << in.rdbuf();
    const FormCheckResult r = CheckTextForm(s.str(), strict);
    std::printf("%s: %s\n", argv[i], r.Message.c_str());
    if (!r.Ok) ++failed;
  }
  return failed ? 1 : 0;
}
