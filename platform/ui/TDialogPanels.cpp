/*
 * Builds the shared header and footer frames as children of a form, placed by fixed geometry at
 * the form's current size. BuildHeader makes a white panel holding a picture label and a title
 * label. The overload with output references uses the dialogs' object names and hands the three
 * widgets back through them.
 */
#include "platform/ui/TDialogPanels.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace {

// A raised, styled frame as wide as the form at this moment; a later resize of the form does not
// widen it.
QFrame* Panel(QWidget* form, const char* name, int top, int height) {
  auto* panel = new QFrame(form);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setGeometry(0, top, form->width(), height);
  return panel;
}

}  // namespace

QColor TDialogPanels::TitleColor() {
  return QColor(49, 106, 197);
}

QFont TDialogPanels::TitleFont() {
  QFont font(QStringLiteral("Arial Black"));
  font.setPixelSize(20);
  // Where the face itself is not installed, the heaviest weight of the
  // stand-in keeps the title's look.
  font.setWeight(QFont::Black);
  return font;
}

TDialogPanels::THeader TDialogPanels::BuildHeader(QWidget* form, const char* panelName, const char* imageName,
                                                  const char* titleName, const QString& title,
                                                  const QPixmap& picture) {
  THeader header;
  header.Panel = Panel(form, panelName, 0, kHeaderHeight);
  // Without background filling, the white Window colour set in the palette would not be painted.
  header.Panel->setAutoFillBackground(true);
  QPalette background = header.Panel->palette();
  background.setColor(QPalette::Window, Qt::white);
  header.Panel->setPalette(background);

  header.Image = new QLabel(header.Panel);
  header.Image->setObjectName(QString::fromLatin1(imageName));
  // The picture sits 11 pixels below the top and 12 above the bottom of the 55-pixel header.
  header.Image->setGeometry(8, 11, 32, 32);
  header.Image->setPixmap(picture);

  header.Title = new QLabel(title, header.Panel);
  header.Title->setObjectName(QString::fromLatin1(titleName));
  header.Title->setFont(TitleFont());
  QPalette text = header.Title->palette();
  text.setColor(QPalette::WindowText, TitleColor());
  header.Title->setPalette(text);
  // As wide as the panel leaves: the narrowest window needs it for its title.
  header.Title->setGeometry(48, 12, form->width() - 50, 30);
  return header;
}

void TDialogPanels::BuildHeader(QWidget* form, const QString& title, const QPixmap& picture, QFrame*& panel,
                                QLabel*& image, QLabel*& titleLabel) {
  const THeader header = BuildHeader(form, "pCabecera", "Image2", "Titulo", title, picture);
  panel = header.Panel;
  image = header.Image;
  titleLabel = header.Title;
}

QFrame* TDialogPanels::BuildFooter(QWidget* form, const char* name) {
  // The top is the form's height minus 41: a 300-pixel form gets a footer from 259 to 300, so the
  // form needs its final height before the call.
  return Panel(form, name, form->height() - kFooterHeight, kFooterHeight);
}
