// pellucorhost [--sub-folder TEXT] [--close-when-shown] DATABASE MODE SQL|@FILE
//
// Loads libPellucor.so (beside this program, or the file PELLUCOR_LIBRARY
// names) and opens the label window on DATABASE with the host statement SQL
// (or the statement in FILE) and MODE (1 generic labels, else article
// labels), through the three-argument ExecuteEtiquetas, or the four-argument
// one when a sub-folder is given. With --close-when-shown the window is
// closed as soon as it is on screen, after its list of formats is printed,
// so that the call can run without anybody at the screen.

#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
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

// The window's caption and the rows of its list, then its close box.
void CloseWhenShown(int triesLeft = 4000) {
  QTimer::singleShot(5, qApp, [triesLeft] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
      if (triesLeft > 0) CloseWhenShown(triesLeft - 1);
      return;
    }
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

int Usage() {
  std::fprintf(stderr,
               "usage: pellucorhost [--sub-folder TEXT] [--close-when-shown] DATABASE MODE SQL|@FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> subFolder;
  bool closeWhenShown = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sub-folder" && i + 1 < argc)
      subFolder = argv[++i];
    else if (arg == "--close-when-shown")
      closeWhenShown = true;
    else
      break;
  }
  if (argc - i != 3) return Usage();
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
  try {
    const bool result = subFolder ? execute4(databaseName.c_str(), statement.c_str(), static_cast<int>(mode),
                                             ansiSubFolder.constData())
                                  : execute3(databaseName.c_str(), statement.c_str(), static_cast<int>(mode));
    std::printf("ExecuteEtiquetas returned %s\n", result ? "true" : "false");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellucorhost: the label window could not be opened: %s\n", e.what());
    return 1;
  }
  // The library keeps objects of the process; it is not unloaded.
  return 0;
}
