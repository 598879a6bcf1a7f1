// Writes the sample invoice reports and the sample data source.
//
//   makereports <folder> [copies]      reports of every kind and formatos.txt
//   makereports --datasource <folder>  TORVANE_CR_DSN.json
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/rtl/Exception.h"
#include "tools/makereports/SampleReports.h"

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--datasource") {
      SampleReports::WriteDataSource(argv[2]);
      return 0;
    }
    if (argc == 2 || argc == 3) {
      const int copies = argc == 3 ? std::atoi(argv[2]) : 1;
      if (copies < 1 || copies > 100000) {
        std::fprintf(stderr, "makereports: copies must be 1..100000\n");
        return 2;
      }
      const auto list = SampleReports::WriteSampleSet(argv[1], copies);
      std::printf("%s\n", list.string().c_str());
      return 0;
    }
    std::fprintf(stderr, "usage: makereports <folder> [copies]\n       makereports --datasource <folder>\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makereports: %s\n", e.what());
    return 1;
  }
}
