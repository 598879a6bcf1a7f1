/*
 * Writes and reads whole files in binary mode, so no newline translation touches the bytes.
 */
#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
