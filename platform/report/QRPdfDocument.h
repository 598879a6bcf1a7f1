#pragma once
// A PDF file written page by page: each page is drawn when it comes, so the
// pages need not be kept until the end. The file is written beside its name
// and put in its place by Finish; a document that fails or is dropped before
// Finish leaves no file behind.

#include <QPainter>
#include <filesystem>
#include <memory>

#include "platform/report/QRPage.h"
#include "platform/report/QRPageRenderer.h"
#include "platform/rtl/UnicodeString.h"

class QPdfWriter;

class QRPdfDocument {
 public:
  explicit QRPdfDocument(std::filesystem::path path, const UnicodeString& title = {});
  ~QRPdfDocument();
  QRPdfDocument(const QRPdfDocument&) = delete;
  QRPdfDocument& operator=(const QRPdfDocument&) = delete;

  // Draws the page as the document's next page. Raises EFCreateError when the
  // file cannot be written.
  void AddPage(const QRPage& page);
  int PageCount() const { return pageCount_; }
  // Ends the document (a blank A4 page when none came: a PDF needs one) and
  // puts it in place. Raises EFCreateError when it cannot.
  void Finish();

  const std::filesystem::path& Path() const { return path_; }
  // The name the document is written under until Finish.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

  // Qt's PDF engine reads each page's content into a buffer of 10 MB (some
  // 16 MiB as allocated) and compresses it into another, whatever the page
  // holds. With the allocator's usual thresholds the heap grows by those
  // 32 MiB and is cut back again at every page; the page faults and the
  // flushes of the cores' translation buffers that this costs are most of
  // the engine's time on a virtual machine (2 ms of a blank page). This
  // keeps them in the heap for the rest of the process; a document calls
  // it, and so does printing, which goes through the same engine.
  static void KeepPageBuffersInHeap();

 private:
  [[noreturn]] void Fail();

  std::filesystem::path path_;
  std::filesystem::path temp_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  QRPageRenderer::FontCache fonts_;
  Mm width_;
  Mm height_;
  int pageCount_ = 0;
  bool finished_ = false;
};
