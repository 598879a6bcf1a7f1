// libFuzzer target: texts read as numbers and dates under Spanish or
// invariant regional settings. The raising and the Try forms of every
// conversion agree; what reads is formatted and read back the same, and
// FloatToStr's text of any double reads back as that double's text; masks of
// any kind format without a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

namespace {

// The raising form gives the Try form's value exactly when the Try form succeeds.
template <typename T, typename Raise, typename Try>
void Agree(const String& text, Raise raise, Try tryForm, const char* what) {
  T tried{};
  const bool ok = tryForm(text, tried);
  bool raised = false;
  T value{};
  try {
    value = raise(text);
  } catch (const EConvertError&) {
    raised = true;
  }
  Check(ok != raised, what);
  if (ok) Check(value == tried || (value != value && tried != tried), what);
}

void CheckFloatText(double value, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return;
  const String text = FloatToStr(value, fs);
  double back = 0;
  Check(TryStrToFloat(text, back, fs), "FloatToStr's text reads as a number");
  Check(FloatToStr(back, fs) == text, "FloatToStr's text reads back as the same text");
  Check(std::fabs(back - value) <= std::fabs(value) * 1e-14, "FloatToStr's text reads back as the number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const TFormatSettings spanish = TFormatSettings::Spanish();
  static const TFormatSettings invariant = TFormatSettings::Invariant();
  const TFormatSettings& fs = (data[0] & 1) ? spanish : invariant;
  const String text = AnsiToUnicode(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  Agree<double>(
      text, [&](const String& t) { return StrToFloat(t, fs); },
      [&](const String& t, double& v) { return TryStrToFloat(t, v, fs); },
      "StrToFloat and TryStrToFloat agree");
  Agree<int>(
      text, [](const String& t) { return StrToInt(t); },
      [](const String& t, int& v) { return TryStrToInt(t, v); }, "StrToInt and TryStrToInt agree");
  Agree<std::int64_t>(
      text, [](const String& t) { return StrToInt64(t); },
      [](const String& t, std::int64_t& v) { return TryStrToInt64(t, v); },
      "StrToInt64 and TryStrToInt64 agree");
  Agree<TDateTime>(
      text, [&](const String& t) { return StrToDate(t, fs); },
      [&](const String& t, TDateTime& v) { return TryStrToDate(t, v, fs); },
      "StrToDate and TryStrToDate agree");
  Agree<TDateTime>(
      text, [&](const String& t) { return StrToTime(t, fs); },
      [&](const String& t, TDateTime& v) { return TryStrToTime(t, v, fs); },
      "StrToTime and TryStrToTime agree");
  Agree<TDateTime>(
      text, [&](const String& t) { return StrToDateTime(t, fs); },
      [&](const String& t, TDateTime& v) { return TryStrToDateTime(t, v, fs); },
      "StrToDateTime and TryStrToDateTime agree");

  double number = 0;
  if (TryStrToFloat(text, number, fs)) CheckFloatText(number, fs);
  std::int64_t whole = 0;
  if (TryStrToInt64(text, whole)) Check(StrToInt64(IntToStr(whole)) == whole, "IntToStr reads back");
  TDateTime when = 0;
  if (TryStrToDateTime(text, when, fs)) {
    TDateTime back = 0;
    Check(TryStrToDateTime(FormatDateTime(u"dd/mm/yyyy hh:nn:ss,zzz", when, spanish), back, spanish) &&
              std::fabs(back - when) < 1e-8,
          "a date and time that reads is formatted and read back");
  }
  TDateTime day = 0;
  if (TryStrToDate(text, day, fs)) {
    TDateTime back = 0;
    Check(TryStrToDate(DateToStr(day, fs), back, fs) && back == day, "DateToStr reads back");
  }

  // The input's bytes as a double, and as masks.
  if (size >= 9) {
    double raw = 0;
    std::memcpy(&raw, data + 1, sizeof raw);
    CheckFloatText(raw, fs);
    Check(FormatFloat(text, raw, fs).size() < 100000, "a number mask gives a text of bounded length");
    if (std::isfinite(raw) && std::fabs(raw) < 3e6)
      Check(FormatDateTime(text, raw, fs).size() < 100000, "a date mask gives a text of bounded length");
  }
  return 0;
}
