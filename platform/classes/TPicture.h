#pragma once
// A picture as a form file holds it: the graphic's class name ("TBitmap",
// "TJPEGImage", ...) and the graphic's own stream (for a bitmap: a 4-byte
// little-endian length and the BMP file). Decoding is left to who draws it.

#include <string>

#include "platform/classes/TPersistent.h"

class TPicture : public TPersistent {
 public:
  const char* ClassName() const override { return "TPicture"; }

  bool Empty() const { return graphicClass_.empty(); }
  void Clear();
  const std::string& GraphicClass() const { return graphicClass_; }
  const std::string& GraphicData() const { return graphicData_; }
  void SetGraphic(std::string graphicClass, std::string graphicData);

  // The bytes of the file itself (BMP, JPEG, PNG ...), without the length
  // prefix that a bitmap's stream carries.
  std::string ImageBytes() const;
  // A picture made from image file bytes; BMP data becomes a TBitmap, other
  // formats keep their own class name.
  void LoadFromImageBytes(const std::string& bytes);

  // The "Data" block of a form file: class name as a short string, then the
  // graphic's stream. Throws EReadError on a malformed block.
  std::string Data() const;
  void SetData(const std::string& data);

 private:
  std::string graphicClass_;
  std::string graphicData_;
};
