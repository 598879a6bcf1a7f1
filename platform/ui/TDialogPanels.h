#pragma once
// The header and the footer that the label module's windows share: a white
// header 55 pixels high with a 32 x 32 picture and the window's title in
// "Arial Black" of 20 pixels, in the windows' blue, and a footer 41 pixels
// high for the buttons. Built here once, so that every window shows the same.

#include <QColor>
#include <QFont>

class QFrame;
class QLabel;
class QPixmap;
class QString;
class QWidget;

class TDialogPanels {
 public:
  static constexpr int kHeaderHeight = 55;
  static constexpr int kFooterHeight = 41;

  struct THeader {
    QFrame* Panel = nullptr;
    QLabel* Image = nullptr;
    QLabel* Title = nullptr;
  };

  // The blue of the titles and captions (red 49, green 106, blue 197).
  static QColor TitleColor();
  // "Arial Black", 20 pixels, in its black weight.
  static QFont TitleFont();

  // Across the top of `form`, as wide as the form is now; the names are the
  // form file's names of the panel, the picture and the title.
  static THeader BuildHeader(QWidget* form, const char* panelName, const char* imageName,
                             const char* titleName, const QString& title, const QPixmap& picture);
  // The same with the dialogs' names (pCabecera, Image2, Titulo), into their fields.
  static void BuildHeader(QWidget* form, const QString& title, const QPixmap& picture, QFrame*& panel,
                          QLabel*& image, QLabel*& titleLabel);
  // Across the bottom of `form`, as wide as the form is now.
  static QFrame* BuildFooter(QWidget* form, const char* name);
};
