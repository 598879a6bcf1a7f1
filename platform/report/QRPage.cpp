/*
 * Collects pointers to the page's text items in drawing order; they stay valid only while Items is
 * not changed.
 */
#include "platform/report/QRPage.h"

std::vector<const QRTextItem*> QRPage::Texts() const {
  std::vector<const QRTextItem*> out;
  for (const QRPageItem& item : Items) {
    if (const auto* t = std::get_if<QRTextItem>(&item)) out.push_back(t);
  }
  return out;
}
