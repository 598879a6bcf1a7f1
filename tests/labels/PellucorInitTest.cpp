// The classes a label format file may name are registered once, in their order,
// and a file naming any other class fails to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "labels/PellucorInit.h"
#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"

TEST(PellucorInit, RegistersTheFormatClassesOnceInOrder) {
  RegisterLabelFormatClasses();  // already run at load; again changes nothing
  // Every class of the table, each once, in the order it first comes: none
  // of them left out for want of its description.
  std::vector<std::string> expected;
  for (const char* name : kLabelFormatClasses)
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
  // The label report form's class joins when its unit is part of the build.
  if (!FindClassInfo("TFImpresionEtiquetas")) std::erase(expected, "TFImpresionEtiquetas");
  EXPECT_EQ(RegisteredClasses(), expected);
}

TEST(PellucorInit, OtherClassesAreRefused) {
  RegisterLabelFormatClasses();
  TStreamedForm form(nullptr);
  try {
    TFormStreamer::ReadComponentFromText("object F: TStreamedForm\n  object Button1: TButton\n  end\nend\n",
                                         form);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Line, 2);
  }
  // The component classes of the class library itself are not in the list either.
  EXPECT_EQ(FindClass("TStreamedForm"), nullptr);
}
