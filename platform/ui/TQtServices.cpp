/*
 * Implements the application services' dialogs with Qt widgets: a message box and file, font and
 * printer dialogs. Each dialog takes a request struct and writes the user's choices back into it.
 * Text passes between UnicodeString and QString as UTF-16 through Q and U. File dialogs turn the
 * class library's "description|patterns" filter into Qt's name-filter syntax and add the chosen
 * type's extension to names typed without one. Each dialog runs modally with the active window as
 * parent.
 */
#include "platform/ui/TQtServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

QString Q(const UnicodeString& text) {
  // Both sides are UTF-16, so code units are copied as they are.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

UnicodeString U(const QString& text) {
  return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

// Maps a modal result to the Qt button shown for it; the result itself is stored on the button, so
// mrAll and mrYesToAll both show as Yes to All but each comes back as its own result.
QMessageBox::StandardButton StandardButton(int result) {
  switch (result) {
    case mrOk:
      return QMessageBox::Ok;
    case mrCancel:
      return QMessageBox::Cancel;
    case mrAbort:
      return QMessageBox::Abort;
    case mrRetry:
      return QMessageBox::Retry;
    case mrIgnore:
      return QMessageBox::Ignore;
    case mrYes:
      return QMessageBox::Yes;
    case mrNo:
      return QMessageBox::No;
    case mrAll:
      return QMessageBox::YesToAll;  // Qt has no plain "All"
    case mrNoToAll:
      return QMessageBox::NoToAll;
    case mrYesToAll:
      return QMessageBox::YesToAll;
    case mrClose:
      return QMessageBox::Close;
    default:
      // Unknown results give NoButton.
      return QMessageBox::NoButton;
  }
}

QMessageBox::Icon Icon(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::Error:
      return QMessageBox::Critical;
    case TMsgIcon::Question:
      return QMessageBox::Question;
    case TMsgIcon::Warning:
      return QMessageBox::Warning;
    case TMsgIcon::Information:
      return QMessageBox::Information;
    case TMsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The class library's file dialog adds to a name typed without an extension
// the extension of the file type chosen, and the default one only when that
// type names no single extension ("*.*").
class TFileDialog : public QFileDialog {
 public:
  TFileDialog(QWidget* parent, const TFileDialogRequest& request)
      : QFileDialog(parent, Q(request.Title), Q(request.InitialDir), QtFileFilter(request.Filter)),
        patterns_(FilterPatterns(request.Filter)),
        defaultExt_(Q(request.DefaultExt)) {}

  // The suffix is picked at the moment of acceptance, from the file type selected then.
  void accept() override {
    // Positions in patterns_ match the order of the name filters, since both come from the same
    // filter string, description and pattern pairs alike.
    const qsizetype chosen = nameFilters().indexOf(selectedNameFilter());
    const QString ext = chosen >= 0 && chosen < patterns_.size() ? Extension(patterns_[chosen]) : QString();
    // Example: with type "*.txt;*.asc", a typed "notes" becomes "notes.txt"; with "*.*" the
    // default extension is used instead.
    setDefaultSuffix(ext.isEmpty() ? defaultExt_ : ext);
    QFileDialog::accept();
  }

 private:
  // The patterns of each file type: "Text|*.txt;*.asc|All|*.*" gives "*.txt;*.asc" and "*.*".
  static QStringList FilterPatterns(const UnicodeString& filter) {
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList patterns;
    // Even positions hold descriptions and are skipped; a trailing description with no patterns
    // adds nothing.
    for (qsizetype i = 1; i < parts.size(); i += 2) patterns << parts[i];
    return patterns;
  }

  // "txt" of "*.txt;*.asc"; empty when the first pattern names no one extension.
  static QString Extension(const QString& patterns) {
    const QString first = patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QStringLiteral("*."))) return {};
    const QString ext = first.mid(2);
    // Patterns such as "*.t?t" or "*.*" give no extension.
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?'))) return {};
    return ext;
  }

  QStringList patterns_;
  QString defaultExt_;
};

}  // namespace

QString QtFileFilter(const UnicodeString& filter) {
  // Example: "Text|*.txt;*.asc|All|*.*" becomes "Text (*.txt *.asc);;All (*.*)", since Qt
  // separates patterns with spaces within a filter and filters with ";;".
  QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList result;
  // A trailing description without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that shows its patterns already ("Informes (*.qrp)") is
    // what Qt reads them from; written twice, the dialog would show them twice.
    QString shown = parts[i].trimmed();
    if (shown.endsWith(QLatin1Char(')'))) {
      const qsizetype open = shown.lastIndexOf(QLatin1Char('('));
      const QString inside = shown.mid(open + 1, shown.size() - open - 2);
      // Both sides are compared with whitespace collapsed, so "Informes ( *.qrp )" also matches
      // "*.qrp".
      if (open >= 0 && inside.simplified() == patterns.simplified()) {
        result << shown;
        continue;
      }
    }
    result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return result.join(QStringLiteral(";;"));
}

int TQtServices::MessageBox(const TMessageBoxRequest& request) {
  QMessageBox box(Icon(request.Icon), Q(request.Caption), Q(request.Text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  for (int result : request.Buttons) {
    // Buttons are added in the order the request gives; a button equal to DefaultButton becomes
    // the default.
    QAbstractButton* button = box.addButton(StandardButton(result));
    button->setProperty("modalResult", result);
    if (result == request.DefaultButton) box.setDefaultButton(qobject_cast<QPushButton*>(button));
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // The property returns the class library's result, not Qt's button code.
  if (clicked) return clicked->property("modalResult").toInt();
  // Closed without a button: Cancel when there is one, else the only button.
  for (int result : request.Buttons)
    if (result == mrCancel) return mrCancel;
  // Example: buttons {mrOk} closed from the title bar give mrOk; {mrYes, mrNo} give mrCancel,
  // although neither button is Cancel.
  return request.Buttons.size() == 1 ? request.Buttons.front() : mrCancel;
}

bool TQtServices::FileDialog(TFileDialogRequest& request) {
  TFileDialog dialog(QApplication::activeWindow(), request);
  dialog.setAcceptMode(request.Kind == TFileDialogRequest::TKind::Save ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
  // Only an Open request with FileMustExist requires an existing file; a save accepts any name.
  dialog.setFileMode(request.Kind == TFileDialogRequest::TKind::Open && request.FileMustExist
                         ? QFileDialog::ExistingFile
                         : QFileDialog::AnyFile);
  if (!request.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters = dialog.nameFilters();
  // FilterIndex is 1-based, and an out-of-range value leaves Qt's default filter selected.
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  if (!request.FileName.empty()) dialog.selectFile(Q(request.FileName));
  // When the dialog is cancelled or nothing is selected, the request is left untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  request.FileName = U(dialog.selectedFiles().front());
  qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  // The chosen filter is written back 1-based.
  if (chosen >= 0) request.FilterIndex = static_cast<int>(chosen) + 1;
  return true;
}

bool TQtServices::FontDialog(TFontDialogRequest& request) {
  QFont initial(Q(request.Name), request.Size);
  initial.setBold(request.Bold);
  initial.setItalic(request.Italic);
  initial.setUnderline(request.Underline);
  initial.setStrikeOut(request.StrikeOut);
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
  if (!ok) return false;
  request.Name = U(chosen.family());
  // pointSize is -1 for a font sized in pixels, and the requested size is then kept.
  request.Size = chosen.pointSize() > 0 ? chosen.pointSize() : request.Size;
  request.Bold = chosen.bold();
  request.Italic = chosen.italic();
  request.Underline = chosen.underline();
  request.StrikeOut = chosen.strikeOut();
  return true;
}

bool TQtServices::PrinterDialog(TPrinterDialogRequest& request) {
  // A dialog of our own: the printers include the PDF printer of the report
  // engine, which Qt's print dialog does not know.
  QDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("PrinterDialog"));
  dialog.setWindowTitle(request.Title.empty() ? QStringLiteral("Imprimir") : Q(request.Title));
  auto* layout = new QFormLayout(&dialog);
  auto* printers = new QComboBox(&dialog);
  printers->setObjectName(QStringLiteral("Impresora"));
  for (const UnicodeString& name : request.Printers) printers->addItem(Q(name));
  // An index outside the printer list leaves the combo box's own selection.
  if (request.PrinterIndex >= 0 && request.PrinterIndex < printers->count())
    printers->setCurrentIndex(request.PrinterIndex);
  layout->addRow(QStringLiteral("Impresora"), printers);
  // As a print to a file shows its file: where the PDF printer writes.
  auto* file = new QLineEdit(Q(request.OutputFile), &dialog);
  file->setObjectName(QStringLiteral("Fichero"));
  file->setReadOnly(true);
  // The field is made wide enough to show the whole path.
  file->setMinimumWidth(file->fontMetrics().horizontalAdvance(file->text()) + 16);
  file->setCursorPosition(0);
  layout->addRow(QStringLiteral("Fichero"), file);
  const auto showFile = [layout, file, &request](int index) {
    // The file row is shown only while the PDF printer's index is selected and a path exists, and
    // it is updated on each change of printer.
    layout->setRowVisible(file, index == request.FilePrinterIndex && !request.OutputFile.empty());
  };
  showFile(printers->currentIndex());
  QObject::connect(printers, &QComboBox::currentIndexChanged, &dialog, showFile);
  auto* copies = new QSpinBox(&dialog);
  copies->setRange(1, 9999);
  // A copy count below 1 starts at 1; the box allows 1 to 9999.
  copies->setValue(request.Copies > 0 ? request.Copies : 1);
  layout->addRow(QStringLiteral("Copias"), copies);
  auto* collate = new QCheckBox(QStringLiteral("Intercalar"), &dialog);
  collate->setChecked(request.Collate);
  layout->addRow(collate);
  auto* all = new QRadioButton(QStringLiteral("Todo"), &dialog);
  auto* range = new QRadioButton(QStringLiteral("Páginas"), &dialog);
  (request.PageRange ? range : all)->setChecked(true);
  auto* from = new QSpinBox(&dialog);
  auto* to = new QSpinBox(&dialog);
  // A MaxPage of 0 or less leaves the page boxes unbounded above; otherwise their upper end is at
  // least MinPage.
  const int lastPage =
      request.MaxPage > 0 ? std::max(request.MinPage, request.MaxPage) : std::numeric_limits<int>::max();
  for (QSpinBox* box : {from, to}) box->setRange(request.MinPage, lastPage);
  // setValue clamps into the range, so a FromPage of 0 with a MinPage of 1 shows 1.
  from->setValue(request.FromPage);
  to->setValue(request.ToPage);
  layout->addRow(all);
  layout->addRow(range);
  layout->addRow(QStringLiteral("Desde"), from);
  layout->addRow(QStringLiteral("Hasta"), to);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  // On cancel the request is left as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  request.PrinterIndex = printers->currentIndex();
  request.Copies = copies->value();
  request.Collate = collate->isChecked();
  request.PageRange = range->isChecked();
  request.FromPage = from->value();
  // From and To are written back even when the whole report was chosen.
  request.ToPage = to->value();
  return true;
}
