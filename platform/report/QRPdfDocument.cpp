#include "platform/report/QRPdfDocument.h"

#include <QPdfWriter>
#include <QString>
#include <cstdlib>
#include <system_error>

#include "platform/report/QRPageOutput.h"
#include "platform/rtl/Exception.h"

namespace {

// Device pixels per inch of the PDF: fine enough that no position is rounded visibly.
constexpr int kResolution = 1200;

}  // namespace

std::filesystem::path QRPdfDocument::TemporaryPath(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".part";
  return temp;
}

void QRPdfDocument::KeepPageBuffersInHeap() {
  // glibc's allocator serves blocks at or above its mmap threshold with mmap
  // and, when such a block is freed, raises the threshold to its size (up to
  // 32 MiB) and the heap's trim threshold to twice that. A block just under
  // the cap, freed untouched, costs one mapping; the page buffers (16 MiB
  // each) then come from the heap and their 32 MiB stay below the trim
  // threshold, so the heap is neither cut back nor grown again at each page.
  constexpr std::size_t kJustUnderTheCap = 31u << 20;
  void* volatile block = std::malloc(kJustUnderTheCap);
  std::free(block);
}

QRPdfDocument::QRPdfDocument(std::filesystem::path path, const UnicodeString& title)
    : path_(std::move(path)),
      temp_(TemporaryPath(path_)),
      writer_(std::make_unique<QPdfWriter>(QString::fromStdString(temp_.string()))) {
  KeepPageBuffersInHeap();
  // One set-up for the whole document; a page layout is set again only when
  // a page's size differs from the one before.
  writer_->setResolution(kResolution);
  writer_->setCreator(QStringLiteral("Pellucor"));
  writer_->setTitle(QString::fromStdU16String(title));
}

QRPdfDocument::~QRPdfDocument() {
  if (finished_) return;
  if (painter_.isActive()) painter_.end();
  writer_.reset();
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
}

void QRPdfDocument::Fail() {
  if (painter_.isActive()) painter_.end();
  writer_.reset();
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
  throw EFCreateError(u"Cannot create file \"" + QString::fromStdString(path_.string()).toStdU16String() +
                      u"\"");
}

void QRPdfDocument::AddPage(const QRPage& page) {
  if (writer_ == nullptr || finished_) Fail();
  if (pageCount_ == 0) {
    writer_->setPageLayout(QRPageOutput::PageLayout(page));
    if (!painter_.begin(writer_.get())) Fail();
  } else {
    if (page.Width != width_ || page.Height != height_)
      writer_->setPageLayout(QRPageOutput::PageLayout(page));
    if (!writer_->newPage()) Fail();
  }
  width_ = page.Width;
  height_ = page.Height;
  ++pageCount_;
  QRPageRenderer::Draw(painter_, page, kResolution / kMmPerInch, {}, &fonts_);
}

void QRPdfDocument::Finish() {
  if (pageCount_ == 0) AddPage(QRPage{});
  if (!painter_.end()) Fail();
  writer_.reset();
  std::error_code ec;
  if (!std::filesystem::exists(temp_, ec)) Fail();
  std::filesystem::rename(temp_, path_, ec);
  if (ec) Fail();
  finished_ = true;
}
