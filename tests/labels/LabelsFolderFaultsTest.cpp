// The labels folder is shared by every user of the machine: what another user,
// or a fault, puts there must neither turn the label window's writes against
// the user at it nor hang or exhaust the window. The other user is real (a
// process of its own user, tests/support/OtherUser.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <filesystem>
#include <functional>
#include <string>

#include "labels/EtiquetasLIB.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TAction.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OtherUser.h"

namespace fs = std::filesystem;

namespace {

const LabelSandbox sandbox;

std::u16string U(const std::string& utf8) {
  return Utf8ToUnicode(utf8);
}

class LabelsFolderFaults : public ::testing::Test, public LabelWindowTest {
 protected:
  void SetUp() override {
    folder_ = LabelSandbox::LabelsFolder();
    for (const fs::directory_entry& e : fs::directory_iterator(folder_)) fs::remove_all(e.path());
  }

  // The labels folder as the users of a machine share it: every one writes it.
  void ShareTheFolder() {
    // The folders above it, up to the sandbox's root, can be passed through.
    for (fs::path p = folder_.parent_path();; p = p.parent_path()) {
      ::chmod(p.c_str(), 0755);
      if (p == sandbox.root.Path() || p == p.root_path()) break;
    }
    fs::permissions(folder_, fs::perms::all);
  }

  static std::vector<std::u16string> Row(TFEtiquetasLIB& window, int row) {
    std::vector<std::u16string> texts;
    for (int column = 0; column < 5; ++column) texts.push_back(window.RowText(row, column));
    return texts;
  }

  TFormatSettingsScope spanish_{TFormatSettings::Spanish()};
  fs::path folder_;
};

// What no format file is: listed as a format whose file cannot be read, at
// once, with no message; printing it shows the file error and reads nothing.
TEST_F(LabelsFolderFaults, EntriesThatAreNoFormatFilesAreListedAsUnreadable) {
  AddFormat("Buena", SheetFormat(u"Buena", 3, 70, 37));
  ASSERT_EQ(::mkfifo((folder_ / "EtqArt_Tubo.dfm").c_str(), 0644), 0);
  Catalogue().WriteFormat("Tubo", "EtqArt_Tubo.dfm");
  Catalogue().WriteFormat("Cero", "/dev/zero");
  WriteBytes(folder_ / "EtqArt_Enorme.dfm", "");
  fs::resize_file(folder_ / "EtqArt_Enorme.dfm", std::uintmax_t{1} << 32);  // sparse
  Catalogue().WriteFormat("Enorme", "EtqArt_Enorme.dfm");
  Catalogue().SetDefaultFormat("Tubo");

  // A list that blocks or grows without end ends the program instead of holding CI.
  ::alarm(120);
  auto window = MakeWindow();
  window->show();
  ::alarm(0);
  ASSERT_EQ(window->RowCount(), 4);
  EXPECT_EQ(Row(*window, 0), (std::vector<std::u16string>{u"Buena", u"3 x 8", u"70,00 mm", u"37,00 mm",
                                                          u"A4 (210 x 297 mm)"}));
  // The values of a new format, as for a file that is missing.
  for (int row = 1; row < 4; ++row)
    EXPECT_EQ(Row(*window, row), (std::vector<std::u16string>{window->RowText(row, 0), u"3 x 8", u"0,00 mm",
                                                              u"0,00 mm", u"A4 (210 x 297 mm)"}));
  EXPECT_TRUE(services.MessageBoxes.empty()) << UnicodeToUtf8(services.MessageBoxes.front().Text);

  const struct {
    int row;
    std::string path;
    const char16_t* reason;
  } prints[] = {{1, (folder_ / "EtqArt_Tubo.dfm").string(), u"Not a regular file"},
                {2, "/dev/zero", u"Not a regular file"},
                {3, (folder_ / "EtqArt_Enorme.dfm").string(), u"File too large"}};
  for (const auto& p : prints) {
    SCOPED_TRACE(p.path);
    services.ClearRecords();
    window->SelectRow(p.row);
    ::alarm(60);
    window->acEtiquetaImprimir->Execute();
    ::alarm(0);
    ASSERT_EQ(services.MessageBoxes.size(), 1u);
    EXPECT_EQ(services.MessageBoxes[0].Text, u"Cannot open file \"" + U(p.path) + u"\". " + p.reason);
    EXPECT_EQ(services.MessageBoxes[0].Caption, u"Error");
    EXPECT_TRUE(services.PrinterDialogs.empty());
  }
  window->hide();
  EXPECT_EQ(fs::status(folder_ / "EtqArt_Tubo.dfm").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::file_size(folder_ / "EtqArt_Enorme.dfm"), std::uintmax_t{1} << 32);
}

// Another user's link in the catalogue's place or in a format file's place:
// the writes of the user at the window are refused with the file error, and
// neither the link nor the file it names changes.
TEST_F(LabelsFolderFaults, ALinkThatAnotherUserPlantsIsNeverWrittenThrough) {
  if (const std::string why = OtherUser::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  ShareTheFolder();
  // The user's own files elsewhere: a catalogue, and a file any program of
  // the user's would be harmed to see rewritten.
  const fs::path own = sandbox.root / "own";
  fs::create_directories(own);
  AddFormat("Buena", SheetFormat(u"Buena", 3, 70, 37));
  fs::rename(folder_ / "etiquetas.ini", own / "etiquetas.ini");
  WriteBytes(own / ".profile", "PATH=/usr/bin\n");
  const std::string catalogue = ReadBytes(own / "etiquetas.ini");
  const fs::path ini = folder_ / "etiquetas.ini";
  const fs::path format = folder_ / "EtqArt_Nueva.dfm";
  ASSERT_EQ(OtherUser::Run([&] {
              return ::symlink((own / "etiquetas.ini").c_str(), ini.c_str()) == 0 &&
                     ::symlink((own / ".profile").c_str(), format.c_str()) == 0;
            }),
            "");
  struct stat link {};
  ASSERT_EQ(::lstat(ini.c_str(), &link), 0);
  ASSERT_EQ(link.st_uid, OtherUser::Uid());

  auto window = MakeWindow();
  window->RefreshFormatList();
  ASSERT_EQ(window->RowCount(), 1);
  window->SelectRow(0);
  services.ClearRecords();
  window->cbPredeterminado->click();  // stores the default format: a write of the catalogue
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, u"Unable to write to " + U(ini.string()));
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Error");

  // The format in the window saved under the name the other user took.
  try {
    window->SaveFormatFile("EtqArt_Nueva.dfm");
    ADD_FAILURE() << "the format was saved";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message,
              u"Cannot create file \"" + U(format.string()) + u"\". Too many levels of symbolic links");
  }

  EXPECT_EQ(ReadBytes(own / "etiquetas.ini"), catalogue);
  EXPECT_EQ(ReadBytes(own / ".profile"), "PATH=/usr/bin\n");
  EXPECT_EQ(fs::read_symlink(ini), own / "etiquetas.ini");
  EXPECT_EQ(fs::read_symlink(format), own / ".profile");
  for (const fs::directory_entry& e : fs::directory_iterator(folder_))
    EXPECT_TRUE(e.path() == ini || e.path() == format || e.path().filename() == "EtqArt_Buena.dfm" ||
                e.path().filename() == "etiquetas.ini.lock")
        << "left in the labels folder: " << e.path();
}

}  // namespace
