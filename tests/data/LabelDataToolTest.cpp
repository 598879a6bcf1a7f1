// The labeldata tool prints the label data set as CSV, or the error.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "tests/support/FirebirdTestDb.h"

namespace {

struct Result {
  int status = -1;
  std::string out;
};

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Result RunTool(const std::string& args) {
  const char* bin = std::getenv("PROJECT_BINARY_DIR");
  const std::string tool = std::string(bin ? bin : ".") + "/labeldata";
  Result r;
  FILE* p = popen((ShellQuote(tool) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(LabelDataTool, PrintsTheGenericLabelsAsCsvOrTheError) {
  const char* bin = std::getenv("PROJECT_BINARY_DIR");
  if (!bin || !std::filesystem::exists(std::string(bin) + "/labeldata")) GTEST_SKIP() << "labeldata not built";
  FirebirdTestDb db({"create table t (codigo varchar(10), nombre varchar(30), numbultos integer)",
                     "insert into t values ('A1', 'Jersey, talla \"M\"', 2)",
                     "insert into t values ('B2', 'Camión', null)"});
  const Result ok = RunTool(ShellQuote(db.Path().string()) + " 1 " +
                        ShellQuote("select codigo, nombre, numbultos from t order by codigo"));
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(ok.out,
            "CODIGO,NOMBRE,NUMBULTOS\n"
            "A1,\"Jersey, talla \"\"M\"\"\",2\n"
            "A1,\"Jersey, talla \"\"M\"\"\",2\n"
            "B2,Camión,\n");

  const Result bad = RunTool(ShellQuote(db.Path().string()) + " 1 " + ShellQuote("select * from nada"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out.rfind("Error: ", 0), 0u) << bad.out;
  EXPECT_NE(bad.out.find("NADA"), std::string::npos) << bad.out;

  const Result usage = RunTool("only-one-argument");
  EXPECT_EQ(usage.status, 2);
}

}  // namespace
