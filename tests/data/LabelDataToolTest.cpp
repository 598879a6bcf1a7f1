// The labeldata tool prints the label data set as CSV, or the error.

#include <gtest/gtest.h>

#include <string>

#include "tests/data/support/RunProgram.h"
#include "tests/support/FirebirdTestDb.h"

namespace {

// Runs the built tool with a database path, mode 1 and a statement. The output has a header of
// upper-case column names. A value holding a comma or quotes is quoted with its quotes doubled,
// and a null is written as nothing. The A1 row, whose numbultos is 2, appears twice, and B2, whose
// numbultos is null, appears once.
TEST(LabelDataTool, PrintsTheGenericLabelsAsCsvOrTheError) {
  if (!ProgramBuilt("labeldata")) GTEST_SKIP() << "labeldata not built";
  FirebirdTestDb db({"create table t (codigo varchar(10), nombre varchar(30), numbultos integer)",
                     "insert into t values ('A1', 'Jersey, talla \"M\"', 2)",
                     "insert into t values ('B2', 'Camión', null)"});
  const ProgramRun ok =
      RunProgram("labeldata", ShellQuote(db.Path().string()) + " 1 " +
                                  ShellQuote("select codigo, nombre, numbultos from t order by codigo"));
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(ok.out,
            "CODIGO,NOMBRE,NUMBULTOS\n"
            "A1,\"Jersey, talla \"\"M\"\"\",2\n"
            "A1,\"Jersey, talla \"\"M\"\"\",2\n"
            "B2,Camión,\n");

  // An unknown table gives exit status 1 and output that starts with "Error: " and names the table
  // in upper case.
  const ProgramRun bad =
      RunProgram("labeldata", ShellQuote(db.Path().string()) + " 1 " + ShellQuote("select * from nada"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out.rfind("Error: ", 0), 0u) << bad.out;
  EXPECT_NE(bad.out.find("NADA"), std::string::npos) << bad.out;

  // A single argument is a usage error, with exit status 2.
  const ProgramRun usage = RunProgram("labeldata", "only-one-argument");
  EXPECT_EQ(usage.status, 2);
}

}  // namespace
