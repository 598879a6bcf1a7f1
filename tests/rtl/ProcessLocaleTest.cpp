#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// The process-wide settings come from the environment's locale the first
// time they are asked for; this program asks nothing before.
TEST(ProcessLocale, FirstUseReadsTheEnvironment) {
  ::setenv("LC_ALL", "es_ES.UTF-8", 1);
  EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
  EXPECT_EQ(FormatSettings().ShortDateFormat, u"dd/mm/yyyy");
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5), u"1.234,50");
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(FormatSettings().DecimalSeparator, u',');  // read once, kept
}

}  // namespace
