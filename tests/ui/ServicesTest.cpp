/*
 * Tests TQtServices, which shows platform-neutral requests as Qt modal dialogs and writes the
 * user's choices back into the request. Each service call blocks in the dialog's own event loop.
 * Before the call, a test queues a lambda with `WhenModal`, and that lambda inspects the dialog,
 * changes it and closes it, which lets the call return. The last test instead checks that a
 * TKeyDownHook on a form sees each key once and can swallow it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TKeyDownHook.h"
#include "platform/ui/TQtServices.h"
#include "tests/support/TempDir.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Runs `act` on the modal window once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  // A queued call runs only once an event loop processes events, which is the loop the modal
  // dialog starts, so by then `activeModalWidget` is that dialog. A direct call would run before
  // the dialog exists.
  QMetaObject::invokeMethod(
      qApp, [act = std::move(act)] { act(QApplication::activeModalWidget()); }, Qt::QueuedConnection);
}

class QtServices : public testing::Test {
 protected:
  void SetUp() override { QtTestApp(); }
  TQtServices services;
};

TEST_F(QtServices, MessageBoxShowsTheRequestAndReturnsTheButtonPressed) {
  // The flags ask for Yes and No buttons, the exclamation icon and the second button as default;
  // the expectations below check each one as Qt shows it.
  TMessageBoxRequest request =
      MessageBoxRequest(u"¿Corregir?", u"Aviso", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QString defaultText;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    // A box with no default button yields an empty text here.
    defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
    // Clicking Yes ends the box's loop, and `MessageBox` returns mrYes.
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(services.MessageBox(request), mrYes);
  EXPECT_EQ(caption, QStringLiteral("Aviso"));
  EXPECT_EQ(text, QStringLiteral("¿Corregir?"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(defaultText,
            QMessageBox(QMessageBox::NoIcon, "", "", QMessageBox::No).button(QMessageBox::No)->text());
}

TEST_F(QtServices, AClosedBoxIsCancelOrItsOnlyButton) {
  // Closing the window presses no button. The result is mrCancel when a Cancel button exists, and
  // the only button's result (mrOk) otherwise.
  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(services.MessageBox(MessageBoxRequest(u"x", u"c", MB_OKCANCEL)), mrCancel);
  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(services.MessageBox(MessageBoxRequest(u"x", u"c", MB_OK)), mrOk);
}

TEST_F(QtServices, PrinterDialogGivesTheChoices) {
  TPrinterDialogRequest request;
  request.Printers = {u"PDF", u"Oficina"};
  request.MaxPage = 9;
  request.ToPage = 9;
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Index 1 of the printer list is the second printer, and the first spin box holds the copies.
    dialog->findChild<QComboBox*>()->setCurrentIndex(1);
    dialog->findChildren<QSpinBox*>().at(0)->setValue(3);
    dialog->accept();
  });
  EXPECT_TRUE(services.PrinterDialog(request));
  EXPECT_EQ(request.PrinterIndex, 1);
  EXPECT_EQ(request.Copies, 3);
  // Rejecting returns false; the request keeps its earlier values, which are not checked again.
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(services.PrinterDialog(request));
}

// "Páginas" offers up to the last page when their number is known, and
// without an upper limit when it is not (0).
TEST_F(QtServices, PrinterDialogPageRangeReachesEveryPageItKnows) {
  struct Case {
    int maxPage;
    int asked;  // typed into "Hasta"
    int toPage;
  };
  // Trace: with 32 known pages, asking for page 40 gives 32. With MaxPage 0 the limit is lifted,
  // so 5000 comes back unchanged.
  const Case cases[] = {{32, 3, 3}, {32, 40, 32}, {0, 3, 3}, {0, 5000, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxPage) + " " + std::to_string(c.asked));
    TPrinterDialogRequest request;
    request.Printers = {u"PDF"};
    request.MaxPage = c.maxPage;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      // The range option is found by its visible text.
      for (QRadioButton* option : dialog->findChildren<QRadioButton*>())
        if (option->text() == QStringLiteral("Páginas")) option->setChecked(true);
      // Spin boxes are taken by position: 0 is the copies, 1 is "Desde" and 2 is "Hasta".
      const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
      boxes.at(1)->setValue(2);
      boxes.at(2)->setValue(c.asked);
      dialog->accept();
    });
    ASSERT_TRUE(services.PrinterDialog(request));
    EXPECT_TRUE(request.PageRange);
    EXPECT_EQ(request.FromPage, 2);
    EXPECT_EQ(request.ToPage, c.toPage);
  }
}

TEST_F(QtServices, SaveDialogGivesThePathAndTheFilterChosen) {
  TempDir dir;
  TFileDialogRequest request;
  request.Kind = TFileDialogRequest::TKind::Save;
  request.Title = u"Guardar informe";
  request.InitialDir = FromQString(QString::fromStdString(dir.Path().string()));
  // Filters are description|pattern pairs, shown as "Informes (*.qrp)" and "Texto (*.txt)";
  // FilterIndex counts from 1, so 2 opens on "Texto".
  request.Filter = u"Informes|*.qrp|Texto|*.txt";
  request.FilterIndex = 2;
  request.DefaultExt = u"txt";
  QStringList filters;
  QString shownFilter, title;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    shownFilter = dialog->selectedNameFilter();
    dialog->selectFile(QStringLiteral("listado"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  ASSERT_TRUE(services.FileDialog(request));
  EXPECT_EQ(title, QStringLiteral("Guardar informe"));
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Informes (*.qrp)"), QStringLiteral("Texto (*.txt)")}));
  EXPECT_EQ(shownFilter, QStringLiteral("Texto (*.txt)"));
  // The typed name "listado" is joined to InitialDir and gets the chosen type's extension.
  EXPECT_EQ(ToQString(request.FileName), QString::fromStdString((dir.Path() / "listado.txt").string()));
  EXPECT_EQ(request.FilterIndex, 2);
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(services.FileDialog(request));
}

// A name typed without an extension gets the extension of the file type
// chosen, and the default one only when the type names no single extension.
TEST_F(QtServices, SaveDialogAddsTheExtensionOfTheTypeChosen) {
  TempDir dir;
  struct Case {
    int filterIndex;
    const char* typed;
    const char* chosen;
  };
  // Trace: types 1 and 2 give their own extensions. Type 3 (*.*) and type 4 (*.q*) name no single
  // extension, so DefaultExt qrp is added. A name that already has an extension keeps it, even
  // when another type is chosen.
  const Case cases[] = {
      {1, "listado", "listado.qrp"},      {2, "listado", "listado.txt"},
      {3, "listado", "listado.qrp"},      {4, "listado", "listado.qrp"},
      {2, "listado.qrp", "listado.qrp"},  {1, "notas.txt", "notas.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filterIndex) + " " + c.typed);
    TFileDialogRequest request;
    request.Kind = TFileDialogRequest::TKind::Save;
    request.InitialDir = FromQString(QString::fromStdString(dir.Path().string()));
    request.Filter = u"Informes (*.qrp)|*.qrp|Fichero Ascii (*.txt)|*.txt|Todos|*.*|Varios|*.q*";
    request.DefaultExt = u"qrp";
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      // FilterIndex counts from 1, while `nameFilters` counts from 0.
      dialog->selectNameFilter(dialog->nameFilters().at(c.filterIndex - 1));
      dialog->selectFile(QString::fromUtf8(c.typed));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(services.FileDialog(request));
    EXPECT_EQ(ToQString(request.FileName), QString::fromStdString((dir.Path() / c.chosen).string()));
    // FilterIndex comes back as the type the user chose, not the one the request opened on.
    EXPECT_EQ(request.FilterIndex, c.filterIndex);
  }
}

TEST_F(QtServices, KeyDownHookSwallowsOnlyWhatTheHandlerClears) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  std::vector<WORD> seen;
  // The hook sits on the form while the focus is in `edit`, so every key it sees is on its way to
  // the edit.
  new TKeyDownHook(
      &form,
      [&](QObject*, WORD& key, TShiftState) {
        seen.push_back(key);
        // Setting the key to 0 swallows it: the edit never gets it, so only '6' reaches the text.
        if (key == '5') key = 0;
      },
      true);
  ShowActive(&form);
  edit->setFocus();
  SendKeyToFocus('5');
  SendKeyToFocus('6');
  EXPECT_EQ(seen, (std::vector<WORD>{'5', '6'}));  // each key once, though it passes the form too
  EXPECT_EQ(edit->text(), QStringLiteral("6"));
}

}  // namespace
