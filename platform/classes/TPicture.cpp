/*
 * Holds a picture as a graphic class name and raw stream bytes, and converts between that pair,
 * the form file's Data block and the bare image file bytes. An empty class name goes with empty
 * data, because SetGraphic and Clear both keep it so.
 */
#include "platform/classes/TPicture.h"

#include "platform/classes/EReadError.h"

void TPicture::Clear() {
  graphicClass_.clear();
  graphicData_.clear();
}

void TPicture::SetGraphic(std::string graphicClass, std::string graphicData) {
  graphicClass_ = std::move(graphicClass);
  graphicData_ = std::move(graphicData);
  if (graphicClass_.empty()) graphicData_.clear();
}

std::string TPicture::ImageBytes() const {
  // Bitmaps (and icons, metafiles) carry their size in front of the file.
  if (graphicClass_ == "TBitmap" && graphicData_.size() >= 4) {
    const auto* p = reinterpret_cast<const unsigned char*>(graphicData_.data());
    // The length prefix is little-endian: first bytes 16, 0, 0, 0 give n = 16. substr clamps when
    // fewer bytes follow.
    const std::size_t n = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::size_t>(p[3]) << 24);
    return graphicData_.substr(4, n);
  }
  return graphicData_;
}

void TPicture::LoadFromImageBytes(const std::string& bytes) {
  // The prefix holds the BMP size with the low byte first, the form that ImageBytes reads back.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    std::string data(4, '\0');
    const std::size_t n = bytes.size();
    for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    SetGraphic("TBitmap", data + bytes);
  } else if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
             static_cast<unsigned char>(bytes[1]) == 0xD8) {
    SetGraphic("TJPEGImage", bytes);
  } else if (bytes.size() >= 8 && bytes.compare(1, 3, "PNG") == 0) {
    SetGraphic("TPngImage", bytes);
  } else {
    // Bytes of any other format leave the picture empty.
    Clear();
  }
}

std::string TPicture::Data() const {
  if (graphicClass_.empty()) return {};
  std::string out;
  // The class name is written as a one-byte length followed by its characters.
  out += static_cast<char>(graphicClass_.size());
  out += graphicClass_;
  out += graphicData_;
  return out;
}

void TPicture::SetData(const std::string& data) {
  if (data.empty()) {
    Clear();
    return;
  }
  const auto n = static_cast<unsigned char>(data[0]);
  // A zero length, or a block shorter than the name it announces, is refused. The bytes after the
  // name form the stream and may be empty.
  if (n == 0 || data.size() < 1u + n) throw EReadError("Invalid picture data");
  SetGraphic(data.substr(1, n), data.substr(1u + n));
}
