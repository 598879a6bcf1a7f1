// makehostdb [--articles N] [--seed S] DATABASE
// Makes the sample host database with the embedded engine and saves the
// host's statements beside it: DATABASE.articulos.sql (mode 0) and
// DATABASE.generico.sql (mode 1).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "tools/makehostdb/HostDbMaker.h"

int main(int argc, char** argv) {
  HostDbOptions options;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option is read only when a value follows it. A trailing "--articles" goes on to the
    // branches below and ends in the usage message.
    if ((arg == "--articles" || arg == "--seed") && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      // strtol must consume the whole argument: "12x" stops at 'x' and is refused. Negative values
      // and values above 10000000 are refused too, so the casts below cannot overflow.
      if (*end != '\0' || value < 0 || value > 10000000) {
        std::fprintf(stderr, "makehostdb: %s needs a number\n", arg.c_str());
        return 2;
      }
      if (arg == "--articles")
        options.articles = static_cast<int>(value);
      else
        options.seed = static_cast<unsigned>(value);
    } else if (path.empty() && !arg.empty() && arg[0] != '-') {
      // The first bare argument becomes the database path.
      path = arg;
    } else {
      // A second path, or an unknown option, clears the path, so the check below prints the usage
      // message.
      path.clear();
      break;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: makehostdb [--articles N] [--seed S] DATABASE\n");
    return 2;
  }
  try {
    MakeHostDatabase(path, options);
    // The statement files are written only after the database is made, so a failed creation writes
    // neither .sql file.
    std::ofstream(path + ".articulos.sql") << HostArticleStatement() << "\n";
    std::ofstream(path + ".generico.sql") << HostGenericStatement() << "\n";
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makehostdb: %s\n", e.what());
    return 1;
  }
  std::printf("%s: %d articles\n%s.articulos.sql: host statement of the article labels (mode 0)\n"
              "%s.generico.sql: host statement of the generic labels (mode 1)\n",
              path.c_str(), options.articles, path.c_str(), path.c_str());
  return 0;
}
