/*
 * Defines the file helpers declared beside RecordingView: whole files read and written as raw
 * bytes, and UTF-16 text turned into UTF-8.
 */
#include "RecordingView.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/rtl/CodePage.h"

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Checked after writing, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string U8(const String& text) { return UnicodeToUtf8(text); }
