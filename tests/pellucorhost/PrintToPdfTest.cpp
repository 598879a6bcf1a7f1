// A print as a user makes it, in a process of its own: the host program loads
// libPellucor.so, opens the label window on a Firebird database, presses
// "&Imprimir" on the sample article format, chooses a start cell and the PDF
// printer; the PDF is then read back as a reader and a scanner would.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = std::getenv("PROJECT_SOURCE_DIR");
const fs::path kBinary = std::getenv("PROJECT_BINARY_DIR");
const fs::path kFormat = kSource / "tools" / "pellucorhost" / "formats" / "EtqArt_Articulos 70x37.dfm";

// Runs a program to its end; its output in `out`. The exit status, -1 when it did not run.
int RunProgram(const QString& program, const QStringList& args, std::string* out = nullptr,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(120000)) return -1;
  if (out != nullptr) *out = p.readAll().toStdString();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool Have(const char* program) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// The articles, in the order the host's statement gives them.
std::vector<HostArticle> Articles() {
  const char* names[] = {"Lápiz de grafito edición única bolsa 1,5 kg", "Suflé de queso",
                         "Café molido natural", "Piña en almíbar lata 120 g",
                         "Jamón ibérico de bellota gran reserva 1 kg"};
  std::vector<HostArticle> articles;
  for (int i = 1; i <= 30; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "ART-%06d", i);
    std::string ean = "84123450" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
    ean += static_cast<char>('0' + Ean13CheckDigit(ean));
    articles.push_back(HostArticle{code, names[(i - 1) % 5], code, i == 1 ? 1046.6 : 2.5 * i, ean});
  }
  return articles;
}

struct Word {
  double x, y;  // centre, millimetres from the page's top left corner
  std::string text;
};

std::vector<Word> WordsOfPage(const fs::path& pdf, int page) {
  std::string html;
  RunProgram("pdftotext",
             {"-bbox", "-f", QString::number(page), "-l", QString::number(page),
              QString::fromStdString(pdf.string()), "-"},
             &html);
  std::vector<Word> words;
  const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
  const double mmPerPoint = 25.4 / 72;
  for (const auto& m : word.globalMatch(QString::fromStdString(html))) {
    words.push_back(Word{(m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 * mmPerPoint,
                         (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * mmPerPoint,
                         m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")).toStdString()});
  }
  return words;
}

TEST(PrintToPdf, LabelsFromTheStartCellWithTheirTextsAndBarCodes) {
  for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm", "zbarimg"})
    if (!Have(tool)) GTEST_SKIP() << "needs poppler-utils and zbar-tools";
  TempDir dir;
  const std::vector<HostArticle> articles = Articles();
  MakeArticleDatabase((dir / "host.fdb").string(), articles);
  const fs::path labels = dir / "machine" / "Prueba" / "Etiquetas";
  fs::create_directories(labels);
  fs::copy_file(kFormat, labels / kFormat.filename());
  std::ofstream(labels / "etiquetas.ini", std::ios::binary)
      << "[EtiquetasArt]\r\nArticulos 70x37=EtqArt_Articulos 70x37.dfm\r\n\r\n[defaults]\r\n"
         "EtiquetaArt=Articulos 70x37\r\n";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("LC_ALL", "es_ES.UTF-8");
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR"})
    env.insert(name, QString::fromStdString(dir.Path().string()));
  env.insert("PELLUCOR_APPDATA", QString::fromStdString((dir / "user").string()));
  env.insert("PELLUCOR_COMMON_APPDATA", QString::fromStdString((dir / "machine").string()));
  env.insert("PELLUCOR_DOCUMENTS", QString::fromStdString((dir / "documents").string()));
  env.insert("PELLUCOR_PDF_DIR", QString::fromStdString((dir / "pdf").string()));

  // Row 2 of column 3: 8 + 1 blank labels first, so 7 of the 30 fit on the first sheet.
  std::string out;
  ASSERT_EQ(RunProgram(QString::fromStdString((kBinary / "pellucorhost").string()),
                       {"--sub-folder", "\\Prueba", "--print", "2", "3",
                        QString::fromStdString((dir / "host.fdb").string()), "0",
                        QString::fromStdString(HostOneLabelPerRowStatement(100))},
                       &out, env),
            0)
      << out;
  ASSERT_TRUE(fs::is_directory(dir / "pdf")) << out;
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(dir / "pdf")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u) << out;
  const fs::path pdf = pdfs[0];
  EXPECT_EQ(pdf.extension(), ".pdf");

  std::string info;
  RunProgram("pdfinfo", {QString::fromStdString(pdf.string())}, &info);
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;

  // Every word of the first sheet stands in column 3, rows 2 to 8.
  const std::vector<Word> words = WordsOfPage(pdf, 1);
  ASSERT_FALSE(words.empty());
  std::string text;
  for (const Word& w : words) {
    EXPECT_GE(w.x, 140) << w.text;
    EXPECT_GE(w.y, 37.5) << w.text;
    text += w.text + " ";
  }
  auto first = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "ART-000001"; });
  ASSERT_NE(first, words.end()) << text;
  EXPECT_LT(first->y, 37.5 + 37) << "the first label is not in row 2";
  // Names as they were typed (a ligature would hide "fi"), amounts as the hooks format them.
  for (const char* expected :
       {"Lápiz de grafito edición única bolsa 1,5 kg", "1.046,60 €", "5,00 €", "ART-000007"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in: " << text;
  EXPECT_EQ(text.find("ART-000008"), std::string::npos) << text;
  EXPECT_EQ(text.find("\xEF\xAC"), std::string::npos) << "a ligature (U+FB0x) in: " << text;

  // The bar codes of the first sheet scan back to the codes of its labels.
  ASSERT_EQ(RunProgram("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1",
                                    QString::fromStdString(pdf.string()),
                                    QString::fromStdString((dir / "page1").string())}),
            0);
  std::string scanned;
  RunProgram("zbarimg",
             {"-q", "-Sdisable", "-Sean13.enable", QString::fromStdString((dir / "page1.png").string())},
             &scanned);
  std::set<std::string> codes;
  for (const QString& line : QString::fromStdString(scanned).split('\n', Qt::SkipEmptyParts))
    if (line.startsWith("EAN-13:")) codes.insert(line.mid(7).toStdString());
  std::set<std::string> expected;
  for (size_t i = 0; i < 7; ++i) expected.insert(articles[i].ean);
  EXPECT_EQ(codes, expected) << scanned;
}

}  // namespace
