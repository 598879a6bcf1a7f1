#include <gtest/gtest.h>

#include "platform/automation/AutomationStatus.h"
#include "platform/rtl/CodePage.h"

namespace {

struct MessageCase {
  HRESULT hr;
  const char16_t* call;
  const char* file;
  int line;
  const char16_t* expected;
};

// The two texts of a failed checked call, byte for byte: with the system's
// message, and in hex and decimal when the status has none.
TEST(CheckedCall, MessageTexts) {
  const MessageCase cases[] = {
      {E_INVALIDARG, u"FReport->get_Areas(&areas)", "adapter/uFKESTRAVA.cpp", 120,
       u"'FReport->get_Areas(&areas)': The parameter is incorrect. @ adapter/uFKESTRAVA.cpp/120"},
      {E_FAIL, u"x", "a.cpp", 1, u"'x': Unspecified error @ a.cpp/1"},
      {E_OUTOFMEMORY, u"y", "b.cpp", 2,
       u"'y': Not enough memory resources are available to complete this operation. @ b.cpp/2"},
      {E_NOTIMPL, u"z", "c.cpp", 3, u"'z': Not implemented @ c.cpp/3"},
      {DISP_E_BADINDEX, u"areas->Item(9, &area)", "d.cpp", 44, u"'areas->Item(9, &area)': Invalid index. @ d.cpp/44"},
      {DISP_E_TYPEMISMATCH, u"t", "e.cpp", 5, u"'t': Type mismatch. @ e.cpp/5"},
      {HRESULT_FILE_NOT_FOUND, u"app->OpenReport(f, 1, &r)", "f.cpp", 6,
       u"'app->OpenReport(f, 1, &r)': The system cannot find the file specified. @ f.cpp/6"},
      {HRESULT_FILE_CORRUPT, u"o", "g.cpp", 7, u"'o': The file or directory is corrupted and unreadable. @ g.cpp/7"},
      // No system message: hex without leading zeros in capitals, then signed decimal.
      {CRERR_UNKNOWN_FIELD, u"fields->GetItemByName(L\"VERIFACTU_GUID\", &f)", "h.cpp", 88,
       u"(fields->GetItemByName(L\"VERIFACTU_GUID\", &f)) Error: 80047001 (-2147192831) @ h.cpp/88"},
      {static_cast<HRESULT>(0x8000000Au), u"w", "i.cpp", 9, u"(w) Error: 8000000A (-2147483638) @ i.cpp/9"},
      {-1, u"v", "j.cpp", 10, u"(v) Error: FFFFFFFF (-1) @ j.cpp/10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c.hr));
    EXPECT_EQ(CheckedCallMessage(c.hr, c.call, c.file, c.line), c.expected);
  }
}

HRESULT Give(HRESULT hr) { return hr; }

TEST(CheckedCall, MacroRaisesWithCallTextFileAndLineOnlyOnFailure) {
  EXPECT_EQ(OLECHECK(Give(S_OK)), S_OK);
  EXPECT_EQ(OLECHECK(Give(S_FALSE)), S_FALSE);
  SetLastErrorDescription(u"the server's own words");
  const int line = __LINE__ + 2;
  try {
    OLECHECK(Give(DISP_E_BADINDEX));
    FAIL() << "no error raised";
  } catch (const EOleSysError& e) {
    // The source file as the project names it, whatever folder it was built in.
    EXPECT_EQ(e.Message, u"'Give(DISP_E_BADINDEX)': Invalid index. @ tests/automation/CheckedCallTest.cpp/" +
                             Utf8ToUnicode(std::to_string(line)));
    EXPECT_EQ(e.ErrorCode, DISP_E_BADINDEX);
    EXPECT_EQ(e.Description, u"the server's own words");
  }
}

TEST(CheckedCall, FailureIsAnExceptionOfTheSystem) {
  EXPECT_THROW(OLECHECK(Give(E_FAIL)), Exception);
}

}  // namespace
