/*
 * Maps a stored colour to its RGB value: a system colour (sign bit set) looks up the table by its
 * low byte, clNone and clDefault give white, and any other value keeps its low 24 bits.
 */
#include "platform/classes/TColor.h"

namespace {
// Standard desktop values of the system colours, by index.
constexpr std::uint32_t kSystem[] = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464,
                                     0x000000, 0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933,
                                     0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF,
                                     0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9,
                                     0xF2E4D7, 0xFF9933, 0xF0F0F0};
}  // namespace

std::uint32_t ColorToRGB(TColor color) {
  const auto u = static_cast<std::uint32_t>(color);
  if (u & 0x80000000u) {
    const std::uint32_t index = u & 0xFFu;
    // Only the low byte indexes, so clBtnFace (0x8000000F) reads entry 15; an index past the table
    // gives 0.
    return index < sizeof kSystem / sizeof kSystem[0] ? kSystem[index] : 0;
  }
  // Needed for clDefault: masked alone it would give 0, not white.
  if (color == colors::clNone || color == colors::clDefault) return 0xFFFFFF;
  return u & 0xFFFFFFu;
}
