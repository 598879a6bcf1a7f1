// The user's and the machine's folders: our variables first, then the XDG
// rules (a relative XDG_* value counts for nothing), then the defaults below
// the home folder; without a home folder the user's folders cannot be had.
#include "platform/rtl/ShellFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Every case sets or unsets each of these, so nothing from the test's own environment reaches
// ShellFolders.
const char* const kVariables[] = {"HOME",
                                  "XDG_DATA_HOME",
                                  "XDG_CONFIG_HOME",
                                  "PELLUCOR_APPDATA",
                                  "PELLUCOR_COMMON_APPDATA",
                                  "PELLUCOR_DOCUMENTS",
                                  "PELLUCOR_COMMON_DOCUMENTS"};

// "@" in a text stands for the test's temporary folder.
std::string In(const std::filesystem::path& root, std::string text) {
  const std::string folder = root.string();
  // The search resumes after the inserted folder, so an '@' within the folder's own path is not
  // replaced again.
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
    text.replace(at, 1, folder);
  return text;
}

TEST(ShellFolders, OurVariablesThenTheXdgRulesThenTheHomeFolder) {
  // What a home folder of its own gives, where a case says nothing else.
  struct Folders {
    // Each default starts with '@' so that In can place it under the case's temporary folder;
    // commonDocuments has no default and stays empty.
    std::string appData = "@/home/.local/share";
    std::string commonAppData = "/var/lib";
    std::string documents = "@/home/Documents";
    std::string commonDocuments;
    std::string config = "@/home/.config";
  };
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;  // every other variable unset
    std::optional<std::string> userDirs;     // the user-dirs.dirs in the configuration folder
    Folders expected;
  };
  // Several cases share this line. In the relative XDG case the file is still found in
  // @/home/.config, because the relative XDG_CONFIG_HOME counts for nothing.
  const std::string documentos = "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
  const std::map<std::string, std::string> home = {{"HOME", "@/home"}};
  // Each case lists only what differs from the Folders defaults. With no HOME, appData and
  // documents are expected empty while config still comes from XDG_CONFIG_HOME.
  const Case cases[] = {
      {"a home folder alone", home, std::nullopt, {}},
      {"the XDG folders",
       {{"HOME", "@/home"}, {"XDG_DATA_HOME", "@/data"}, {"XDG_CONFIG_HOME", "@/config"}},
       "# xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n" + documentos,
       {.appData = "@/data", .documents = "@/home/Documentos", .config = "@/config"}},
      {"relative XDG folders count for nothing",
       {{"HOME", "@/home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}},
       documentos,
       {.documents = "@/home/Documentos"}},
      {"an absolute documents folder", home, "XDG_DOCUMENTS_DIR=\"@/docs\"\n", {.documents = "@/docs"}},
      {"a relative documents folder counts for nothing", home, "XDG_DOCUMENTS_DIR=\"Documentos\"\n", {}},
      {"our variables win, without their trailing separators",
       {{"HOME", "@/home"},
        {"XDG_DATA_HOME", "@/data"},
        {"PELLUCOR_APPDATA", "@/user/"},
        {"PELLUCOR_COMMON_APPDATA", "@/machine//"},
        {"PELLUCOR_DOCUMENTS", "@/docs"},
        {"PELLUCOR_COMMON_DOCUMENTS", "@/all-docs"}},
       documentos,
       {.appData = "@/user",
        .commonAppData = "@/machine",
        .documents = "@/docs",
        .commonDocuments = "@/all-docs"}},
      {"empty variables count as unset",
       {{"HOME", "@/home"}, {"PELLUCOR_APPDATA", ""}, {"PELLUCOR_DOCUMENTS", ""}, {"XDG_CONFIG_HOME", ""}},
       std::nullopt,
       {}},
      {"no home folder",
       {{"XDG_CONFIG_HOME", "@/config"}},
       documentos,
       {.appData = "", .documents = "", .config = "@/config"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new temporary folder per case keeps one case's user-dirs.dirs from being read by the next.
    TempDir root;
    std::map<std::string, std::optional<ScopedEnv>> env;
    for (const char* name : kVariables) {
      const auto it = c.env.find(name);
      if (it != c.env.end()) {
        env[name].emplace(name, In(root.Path(), it->second));
      } else {
        // The variable still gets a ScopedEnv, then unsetenv removes it, so the case sees it unset
        // rather than empty.
        env[name].emplace(name, "");
        unsetenv(name);
      }
    }
    if (c.userDirs) {
      // user-dirs.dirs goes into the expected configuration folder, with '@' replaced in both its
      // path and its text. '$HOME' is left as it is for ShellFolders to expand.
      std::filesystem::create_directories(In(root.Path(), c.expected.config));
      std::ofstream(In(root.Path(), c.expected.config) + "/user-dirs.dirs") << In(root.Path(), *c.userDirs);
    }
    // Expected values pass through In too; an empty one stays empty, since In changes only '@'.
    EXPECT_EQ(ShellFolders::AppData(), In(root.Path(), c.expected.appData));
    EXPECT_EQ(ShellFolders::CommonAppData(), In(root.Path(), c.expected.commonAppData));
    EXPECT_EQ(ShellFolders::Documents(), In(root.Path(), c.expected.documents));
    EXPECT_EQ(ShellFolders::CommonDocuments(), In(root.Path(), c.expected.commonDocuments));
    EXPECT_EQ(ShellFolders::ConfigHome(), In(root.Path(), c.expected.config));
  }
}

}  // namespace
