// pellucorhost [--sub-folder TEXT] [--close-when-shown | --print ROW COLUMN] DATABASE MODE SQL|@FILE
//
// Loads libPellucor.so (beside this program, or the file PELLUCOR_LIBRARY
// names) and opens the label window on DATABASE with the host statement SQL
// (or the statement in FILE) and MODE (1 generic labels, else article
// labels), through the three-argument ExecuteEtiquetas, or the four-argument
// one when a sub-folder is given. With --close-when-shown the window is
// closed as soon as it is on screen, after its list of formats is printed,
// so that the call can run without anybody at the screen. With --print the
// program does what a user does to print the selected (default) format: it
// presses "&Imprimir", answers the start-cell dialog with ROW and COLUMN and
// the printer dialog with the PDF printer, then closes the window. Any other
// dialog (an error box) is printed, closed and makes the exit status 1.

#include <dlfcn.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

using Execute3 = bool (*)(const char16_t*, const char16_t*, int);
using Execute4 = bool (*)(const char16_t*, const char16_t*, int, const char*);

std::string LibraryPath() {
  if (const char* path = std::getenv("PELLUCOR_LIBRARY"); path != nullptr && *path != '\0') return path;
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./pellucorhost");
  return dir.substr(0, dir.rfind('/') + 1) + "libPellucor.so";
}

constexpr char16_t kPdfPrinter[] = u"PDF (Pellucor)";

// Calls `then` with the label window once it is the modal window on screen.
void WhenShown(std::function<void(QWidget*)> then, int triesLeft = 4000) {
  QTimer::singleShot(5, qApp, [then = std::move(then), triesLeft]() mutable {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
      if (triesLeft > 0) WhenShown(std::move(then), triesLeft - 1);
      return;
    }
    then(window);
  });
}

// The window's caption and the rows of its list, then its close box.
void CloseWhenShown() {
  WhenShown([](QWidget* window) {
    std::printf("window \"%s\" shown\n", window->windowTitle().toUtf8().constData());
    if (auto* list = window->findChild<QTreeWidget*>(QStringLiteral("LVEtiquetas"))) {
      std::printf("formats: %d\n", list->topLevelItemCount());
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
        std::printf("  %s\n", cells.join(QStringLiteral(" | ")).toUtf8().constData());
      }
    }
    std::fflush(stdout);
    window->close();
  });
}

struct PrintRequest {
  int row = 1;
  int column = 1;
};

bool failed = false;

// One answer to the modal dialog on top of the label window, if there is one:
// the start cell, the PDF printer, or a box that is printed and closed.
void AnswerDialog(QWidget* window, const PrintRequest& request) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog == nullptr || dialog == window) return;
  if (dialog->objectName() == QLatin1String("FSeleccionaFC")) {
    dialog->findChild<QLineEdit*>(QStringLiteral("EFila"))->setText(QString::number(request.row));
    dialog->findChild<QLineEdit*>(QStringLiteral("EColumna"))->setText(QString::number(request.column));
    dialog->findChild<QAbstractButton*>(QStringLiteral("btAceptar"))->click();
  } else if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("Impresora"))) {
    printers->setCurrentIndex(printers->findText(QString::fromUtf16(kPdfPrinter)));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  } else {
    const auto* box = qobject_cast<QMessageBox*>(dialog);
    std::fprintf(stderr, "pellucorhost: \"%s\": %s\n", dialog->windowTitle().toUtf8().constData(),
                 box != nullptr ? box->text().toUtf8().constData() : "(a dialog)");
    failed = true;
    dialog->close();
  }
}

// Answers dialogs for as long as `running` is true.
void KeepAnswering(QWidget* window, PrintRequest request, std::shared_ptr<bool> running) {
  QTimer::singleShot(2, qApp, [window, request, running] {
    if (!*running) return;
    AnswerDialog(window, request);
    KeepAnswering(window, request, running);
  });
}

// "&Imprimir" on the selected format, as a user presses it, then the close box.
void PrintWhenShown(PrintRequest request) {
  WhenShown([request](QWidget* window) {
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("LVEtiquetas"));
    auto* print = window->findChild<QAbstractButton*>(QStringLiteral("btImprimir"));
    if (list == nullptr || print == nullptr || list->selectedItems().isEmpty() || !print->isEnabled()) {
      std::fprintf(stderr, "pellucorhost: no format is selected, nothing to print\n");
      failed = true;
    } else {
      std::printf("printing \"%s\" from row %d, column %d to %s\n",
                  list->selectedItems().front()->text(0).toUtf8().constData(), request.row, request.column,
                  QString::fromUtf16(kPdfPrinter).toUtf8().constData());
      std::fflush(stdout);
      auto running = std::make_shared<bool>(true);
      KeepAnswering(window, request, running);
      print->click();  // returns once the run is over
      *running = false;
    }
    window->close();
  });
}

int Usage() {
  std::fprintf(stderr,
               "usage: pellucorhost [--sub-folder TEXT] [--close-when-shown | --print ROW COLUMN] "
               "DATABASE MODE SQL|@FILE\n");
  return 2;
}

bool ReadNumber(const char* text, int& value) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 0 || n > 1000) return false;
  value = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> subFolder;
  bool closeWhenShown = false;
  std::optional<PrintRequest> print;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sub-folder" && i + 1 < argc) {
      subFolder = argv[++i];
    } else if (arg == "--close-when-shown") {
      closeWhenShown = true;
    } else if (arg == "--print" && i + 2 < argc) {
      print.emplace();
      if (!ReadNumber(argv[i + 1], print->row) || !ReadNumber(argv[i + 2], print->column)) return Usage();
      i += 2;
    } else {
      break;
    }
  }
  if (argc - i != 3 || (closeWhenShown && print)) return Usage();
  const std::string database = argv[i];
  char* end = nullptr;
  const long mode = std::strtol(argv[i + 1], &end, 10);
  if (*end != '\0') return Usage();
  std::string sql = argv[i + 2];
  if (!sql.empty() && sql[0] == '@') {
    std::ifstream in(sql.substr(1), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "pellucorhost: cannot read %s\n", sql.c_str() + 1);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    sql = text.str();
  }

  QApplication app(argc, argv);
  const std::string library = LibraryPath();
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "pellucorhost: %s\n", ::dlerror());
    return 1;
  }
  auto execute3 = reinterpret_cast<Execute3>(::dlsym(handle, "@ExecuteEtiquetas$qpbt1i"));
  auto execute4 = reinterpret_cast<Execute4>(::dlsym(handle, "@ExecuteEtiquetas$qpbt1ipc"));
  if (execute3 == nullptr || execute4 == nullptr) {
    std::fprintf(stderr, "pellucorhost: %s does not export ExecuteEtiquetas\n", library.c_str());
    return 1;
  }
  // The host's texts are UTF-16; this program takes them as UTF-8.
  const std::u16string databaseName = QString::fromUtf8(database.c_str()).toStdU16String();
  const std::u16string statement = QString::fromUtf8(sql.c_str()).toStdU16String();
  const QByteArray ansiSubFolder =
      subFolder ? QString::fromUtf8(subFolder->c_str()).toLatin1() : QByteArray();
  if (closeWhenShown) CloseWhenShown();
  if (print) PrintWhenShown(*print);
  try {
    const bool result = subFolder ? execute4(databaseName.c_str(), statement.c_str(), static_cast<int>(mode),
                                             ansiSubFolder.constData())
                                  : execute3(databaseName.c_str(), statement.c_str(), static_cast<int>(mode));
    std::printf("ExecuteEtiquetas returned %s\n", result ? "true" : "false");
    if (failed) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellucorhost: the label window could not be opened: %s\n", e.what());
    return 1;
  }
  // The library keeps objects of the process; it is not unloaded.
  return 0;
}
