// libFuzzer target: the text form reader must reject bad input with an error,
// never crash or read out of bounds; what it accepts must survive the round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "tools/formcheck/FormCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (PrepareFormCheck(), true);
  (void)ready;
  const FormCheckResult r = CheckTextForm(std::string_view(reinterpret_cast<const char*>(data), size));
  // A file we could read must come back the same after writing: anything
  // else is a fault of the writer or reader.
  Check(!r.WriteBackFailed, "a text form file that was read writes back and reads back the same");
  return 0;
}
