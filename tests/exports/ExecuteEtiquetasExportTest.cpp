// The host's side of ExecuteEtiquetas: libPellucor.so loaded at run time,
// both entry points bound by their exported names and called on a real
// database; the label window they open is closed as a user would close it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/exports/support/PellucorHost.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/support/TempDir.h"
#include "tests/ui/support/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kThreeArguments = "@ExecuteEtiquetas$qpbt1i";
constexpr const char* kFourArguments = "@ExecuteEtiquetas$qpbt1ipc";

using Execute3 = bool (*)(const char16_t*, const char16_t*, int);
using Execute4 = bool (*)(const char16_t*, const char16_t*, int, const char*);
using EntryPoint = int (*)(void*, unsigned long, void*);

// The shell folders of the library: set before it first looks them up.
const PellucorFolders folders;

// What the host saw of the window it opened.
struct Shown {
  bool shown = false;
  std::string title;
  std::vector<std::string> formats;
};

// Closes the next modal window with its close box, noting what it showed.
void CloseNextWindow(Shown& seen, int triesLeft = 2000) {
  QTimer::singleShot(5, qApp, [&seen, triesLeft] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      if (triesLeft > 0) CloseNextWindow(seen, triesLeft - 1);
      return;
    }
    seen.shown = true;
    seen.title = modal->windowTitle().toStdString();
    if (auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("LVEtiquetas")))
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        seen.formats.push_back(list->topLevelItem(i)->text(0).toStdString());
    modal->close();
  });
}

// A catalogue naming one format (whose file need not exist: it is listed all the same).
void WriteCatalogue(const fs::path& folder, const std::string& format) {
  fs::create_directories(folder);
  std::ofstream(folder / "etiquetas.ini", std::ios::binary) << "[EtiquetasArt]\r\n"
                                                            << format << "=EtqArt_" << format << ".dfm\r\n";
}

class ExecuteEtiquetasExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QtTestApp();
    lib = ::dlopen(PellucorLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    execute3 = reinterpret_cast<Execute3>(::dlsym(lib, kThreeArguments));
    execute4 = reinterpret_cast<Execute4>(::dlsym(lib, kFourArguments));
  }
  // The library stays loaded: the class library's objects live as long as the process.

  FirebirdTestDb db{{"create table filas (nombre varchar(40), numbultos integer)",
                     "insert into filas values ('Uno', 2)", "insert into filas values ('Dos', 1)"}};
  std::u16string name = db.Path().u16string();
  const char16_t* sql = u"select nombre, numbultos from filas";

  static inline void* lib = nullptr;
  static inline Execute3 execute3 = nullptr;
  static inline Execute4 execute4 = nullptr;
};

TEST_F(ExecuteEtiquetasExport, BothEntryPointsAreBoundByTheirExportedNames) {
  ASSERT_NE(execute3, nullptr) << ::dlerror();
  ASSERT_NE(execute4, nullptr) << ::dlerror();
  // The stand-ins the library is linked under are gone.
  EXPECT_EQ(::dlsym(lib, "_ExecuteEtiquetas$klfcjh"), nullptr);
  EXPECT_EQ(::dlsym(lib, "_ExecuteEtiquetas$qjmdpgzh"), nullptr);

  const std::string command = "nm -D --defined-only '" + PellucorLibraryPath() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) listing.append(buf, n);
  ASSERT_EQ(::pclose(pipe), 0);
  for (const char* exported : {kThreeArguments, kFourArguments})
    EXPECT_NE(listing.find(std::string(" T ") + exported + "\n"), std::string::npos) << exported;

  auto entry = reinterpret_cast<EntryPoint>(::dlsym(lib, "DllEntryPoint"));
  ASSERT_NE(entry, nullptr);
  for (unsigned long reason : {0ul, 1ul, 2ul, 3ul}) EXPECT_EQ(entry(nullptr, reason, nullptr), 1) << reason;
}

// One sequence, since the sub-folder stays set for the life of the process.
TEST_F(ExecuteEtiquetasExport, WindowOpensInTheLabelsFolderOfTheLastSubFolderAndReturnsFalse) {
  ASSERT_NE(execute3, nullptr);
  ASSERT_NE(execute4, nullptr);
  WriteCatalogue(folders.Machine(), "Comun");
  WriteCatalogue(folders.Machine() / "Tienda" / "Etiquetas", "Tienda");
  WriteCatalogue(folders.root / "machineSuelta" / "Etiquetas", "Suelta");
  WriteCatalogue(folders.Machine() / "Etiquetas", "Sin");

  struct Case {
    const char* what;
    bool four;
    const char* subFolder;
    const char* listed;
    fs::path machineFolder;  // created below the all-users folder
    fs::path userFolder;     // and below the user's
  };
  const Case cases[] = {
      {"three arguments first: the all-users folder itself", false, nullptr, "Comun", {}, {}},
      {"a sub-folder with its separator", true, "\\Tienda", "Tienda",
       folders.Machine() / "Tienda" / "Etiquetas", folders.User() / "Tienda" / "Etiquetas"},
      {"three arguments afterwards keep it", false, nullptr, "Tienda", {}, {}},
      {"no separator: glued to the folder's name", true, "Suelta", "Suelta",
       folders.root / "machineSuelta" / "Etiquetas", folders.root / "userSuelta" / "Etiquetas"},
      {"null", true, nullptr, "Sin", folders.Machine() / "Etiquetas", folders.User() / "Etiquetas"},
      {"empty", true, "", "Sin", folders.Machine() / "Etiquetas", folders.User() / "Etiquetas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.userFolder.empty()) fs::remove_all(c.userFolder);
    Shown seen;
    CloseNextWindow(seen);
    const bool result = c.four ? execute4(name.c_str(), sql, 1, c.subFolder) : execute3(name.c_str(), sql, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Etiquetas");
    EXPECT_EQ(seen.formats, std::vector<std::string>{c.listed});
    if (!c.machineFolder.empty()) {
      EXPECT_TRUE(fs::is_directory(c.machineFolder)) << c.machineFolder;
    }
    if (!c.userFolder.empty()) {
      EXPECT_TRUE(fs::is_directory(c.userFolder)) << c.userFolder;
    }
    // While no sub-folder was ever set, no folder is made.
    if (&c == &cases[0]) {
      EXPECT_TRUE(fs::is_empty(folders.User()));
    }
  }
}

TEST_F(ExecuteEtiquetasExport, ErrorsWhileTheWindowIsBuiltReachTheHostAndNothingIsShown) {
  ASSERT_NE(execute3, nullptr);
  struct Case {
    const char* what;
    std::u16string database;
    const char16_t* sql;
    int mode;
  };
  const Case cases[] = {
      {"database that cannot be opened", u"/no/such/folder/host.fdb", u"select * from filas", 1},
      {"statement the database refuses", name, u"select * from no_such_table", 1},
      {"article labels from a table without their columns", name, u"select * from filas", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message;
    try {
      execute3(c.database.c_str(), c.sql, c.mode);
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace
