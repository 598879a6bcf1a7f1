// formcheck [--strict] FILE...
// formcheck --print FILE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/formcheck/FormCheck.h"

namespace {

// Reads the whole file in binary mode, so the bytes reach the parser exactly as stored, with no
// line-ending translation; it returns false only when the file cannot be opened.
bool ReadText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Exit code 2 is kept for a wrong command line, apart from 1, which means a file could not be read
// or did not pass.
int Usage() {
  std::fprintf(stderr, "usage: formcheck [--strict] FILE...\n       formcheck --print FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--print") == 0) {
    // What the system would save for the file, on standard output.
    if (argc != 3) return Usage();
    PrepareFormCheck();
    std::string text;
    if (!ReadText(argv[2], text)) {
      std::fprintf(stderr, "%s: cannot open file\n", argv[2]);
      return 1;
    }
    const SavedTextForm saved = SaveTextForm(text);
    if (!saved.Ok) {
      std::fprintf(stderr, "%s: %s\n", argv[2], saved.Message.c_str());
      return 1;
    }
    std::fwrite(saved.Text.data(), 1, saved.Text.size(), stdout);
    return 0;
  }
  bool strict = false;
  int first = 1;
  // The flag counts only as the first argument; anything after it, even a second flag, is taken as
  // a file name.
  if (argc > 1 && std::strcmp(argv[1], "--strict") == 0) {
    strict = true;
    first = 2;
  }
  if (first >= argc) return Usage();
  PrepareFormCheck();
  // Each file is checked and reported on its own line on standard output, and a file that fails
  // does not stop the rest; any failure makes the exit code 1.
  int failed = 0;
  for (int i = first; i < argc; ++i) {
    std::string text;
    if (!ReadText(argv[i], text)) {
      std::printf("%s: cannot open file\n", argv[i]);
      ++failed;
      continue;
    }
    const FormCheckResult r = CheckTextForm(text, strict);
    std::printf("%s: %s\n", argv[i], r.Message.c_str());
    if (!r.Ok) ++failed;
  }
  return failed ? 1 : 0;
}
